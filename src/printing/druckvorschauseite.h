#pragma once

#include <QPageLayout>
#include <QScrollArea>
#include <functional>

class QPainter;
class QPrinter;

// The page view of the print preview: one recorded page, drawn in 0.01 mm, shown on a
// white sheet at a zoom in percent, and printed as it is shown.
class TPrintPreview : public QScrollArea {
    Q_OBJECT
public:
    enum ZoomStates { zsZoomOther, zsZoomToWidth, zsZoomToHeight, zsZoomToFit };
    // Draws the page; the painter is in 0.01 mm from the paper's corner, dpi sizes fonts.
    using Seite = std::function<void(QPainter& painter, int dpi)>;

    explicit TPrintPreview(QWidget* parent = nullptr);

    static constexpr int ZoomMin = 10;
    static constexpr int ZoomMax = 1000;
    static constexpr int ZoomStep = 10;

    int Zoom() const { return m_zoom; }
    void SetZoom(int prozent);  // clamped to the limits; state zsZoomOther
    ZoomStates ZoomState() const { return m_state; }
    void SetZoomState(ZoomStates state);

    // The whole paper in 0.01 mm.
    QRect PageBounds() const;
    const QPageLayout& Seitenformat() const { return m_layout; }
    void SetSeitenformat(const QPageLayout& layout);

    void SetPrinterOptions(QPrinter& drucker) const;   // the printer takes the preview's paper
    void GetPrinterOptions(const QPrinter& drucker);    // the preview takes the printer's
    bool GleichesPapier(const QPrinter& drucker) const;

    void SetSeite(Seite seite);
    int TotalPages() const { return m_seite ? 1 : 0; }
    // Prints pages von..bis (clamped to 1..TotalPages) as one job named `name`. A queue of
    // the print system gets the page as PDF straight from here, so its refusal is heard;
    // a file is written through the printer.
    void PrintPages(QPrinter& drucker, int von, int bis, const QString& name) const;

    // The page view at the current zoom, for tests.
    QWidget* Blatt() const { return widget(); }
    void maleSeite(QPainter& painter, int dpi) const;

signals:
    void ZoomChange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QByteArray alsPdf(const QString& titel) const;
    double seitePixel(double einheiten) const;
    int passendeZoom(ZoomStates state) const;
    void anpassen();

    QPageLayout m_layout;
    Seite m_seite;
    int m_zoom = 100;
    ZoomStates m_state = zsZoomOther;
};
