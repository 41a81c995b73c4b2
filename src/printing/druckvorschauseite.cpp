/*
 * Holds one page as a drawing callback, and shows, zooms and prints it in page units of 0.01 mm.
 * BlattFlaeche, the scroll area's inner widget, is sized by anpassen to the paper at the current
 * zoom. It repaints by handing its painter to maleSeite, the same path PrintPages and alsPdf use
 * for a printer or a PDF, so screen and paper share one drawing. A fit zoom state is worked out
 * again from the viewport on every resize.
 */
#include "printing/druckvorschauseite.h"

#include "basis/fehler.h"
#include "printing/auftragsdokument.h"
#include "printing/drucksystem.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

namespace {

class BlattFlaeche : public QWidget {
public:
    explicit BlattFlaeche(TPrintPreview* vorschau) : QWidget(vorschau), m_vorschau(vorschau) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The page callback draws in 0.01 mm, so the painter is first scaled to the screen's dpi
        // and the zoom. anpassen sizes the sheet with the same factors, so the drawing fills it.
        kav::druck::aufEinheitenStellen(p, logicalDpiX(), m_vorschau->Zoom() / 100.0);
        m_vorschau->maleSeite(p, logicalDpiX());
    }

private:
    TPrintPreview* m_vorschau;
};

} // namespace

TPrintPreview::TPrintPreview(QWidget* parent)
    : QScrollArea(parent)
    , m_layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())
{
    setObjectName(QStringLiteral("PrintPreview"));
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    setWidget(new BlattFlaeche(this));
    anpassen();
}

QRect TPrintPreview::PageBounds() const
{
    const QRectF mm = m_layout.fullRect(QPageLayout::Millimeter);
    // Millimetres times 100, rounded: A4 gives 21000 by 29700.
    return QRect(0, 0, int(std::lround(mm.width() * 100)), int(std::lround(mm.height() * 100)));
}

void TPrintPreview::SetSeitenformat(const QPageLayout& layout)
{
    m_layout = layout;
    // Clearing the margins makes the PDF written from this layout paint from the paper's corner,
    // which is the origin the page callback draws from.
    m_layout.setMargins(QMarginsF());
    anpassen();
}

void TPrintPreview::SetPrinterOptions(QPrinter& drucker) const
{
    drucker.setPageSize(m_layout.pageSize());
    drucker.setPageOrientation(m_layout.orientation());
}

void TPrintPreview::GetPrinterOptions(const QPrinter& drucker)
{
    SetSeitenformat(drucker.pageLayout());
}

bool TPrintPreview::GleichesPapier(const QPrinter& drucker) const
{
    const QPageLayout l = drucker.pageLayout();
    // Sizes are compared by their dimensions, so a paper of equal size under another name still
    // counts as the same.
    return l.pageSize().isEquivalentTo(m_layout.pageSize()) && l.orientation() == m_layout.orientation();
}

void TPrintPreview::SetSeite(Seite seite)
{
    m_seite = std::move(seite);
    widget()->update();
}

void TPrintPreview::maleSeite(QPainter& painter, int dpi) const
{
    // Without a page nothing is drawn, and the preview shows a bare white sheet.
    if (m_seite)
        m_seite(painter, dpi);
}

void TPrintPreview::PrintPages(QPrinter& drucker, int von, int bis, const QString& name) const
{
    von = std::max(von, 1);
    bis = std::min(bis, TotalPages());
    if (von > bis)
        return;
    // A printer queue skips the painter path below entirely, and the job carries the preview's
    // paper, not the printer's.
    if (drucker.outputFormat() == QPrinter::NativeFormat) {
        kav::druck::Druckauftrag auftrag;
        auftrag.drucker = drucker.printerName();
        auftrag.name = name;
        auftrag.pdf = alsPdf(name);
        auftrag.papier = m_layout.pageSize();
        auftrag.kopien = drucker.copyCount();
        auftrag.optionen = kav::druck::auftragsOptionen(drucker);
        kav::druck::auftragSenden(auftrag);
        return;
    }
    // Full page puts the painter's origin at the paper's corner, matching the preview's
    // coordinates.
    drucker.setFullPage(true);
    drucker.setDocName(name);
    QPainter p;
    if (!p.begin(&drucker))
        throw kav::Fehler(QStringLiteral("Der Drucker kann nicht verwendet werden."));
    // One page only; the painter ends the job on every way out. The transform is this
    // job's own, whatever an earlier job on the printer left in its engine.
    p.resetTransform();
    kav::druck::aufEinheitenStellen(p, drucker.logicalDpiX());
    maleSeite(p, drucker.logicalDpiX());
    if (!p.end())
        throw kav::Fehler(QStringLiteral("Der Druck ist fehlgeschlagen."));
}

QByteArray TPrintPreview::alsPdf(const QString& titel) const
{
    QByteArray pdf;
    QBuffer puffer(&pdf);
    puffer.open(QIODevice::WriteOnly);
    QPdfWriter schreiber(&puffer);
    schreiber.setTitle(titel);
    // At 1200 dpi one unit of 0.01 mm is about 0.47 device pixels.
    schreiber.setResolution(1200);
    schreiber.setPageLayout(m_layout);
    QPainter p;
    if (!p.begin(&schreiber))
        throw kav::Fehler(QStringLiteral("Der Druck ist fehlgeschlagen."));
    kav::druck::aufEinheitenStellen(p, schreiber.resolution());
    maleSeite(p, schreiber.resolution());
    if (!p.end())
        throw kav::Fehler(QStringLiteral("Der Druck ist fehlgeschlagen."));
    return pdf;
}

double TPrintPreview::seitePixel(double einheiten) const
{
    // 2540 units of 0.01 mm make an inch: 21000 units at 96 dpi give about 794 pixels.
    return einheiten * logicalDpiX() / 2540.0;
}

int TPrintPreview::passendeZoom(ZoomStates state) const
{
    const QRect seite = PageBounds();
    const QSize platz = viewport()->size();
    // These are the percentages at which the page's width or height would fill the viewport. An
    // 800 px wide viewport over a 794 px A4 width gives 100.8, which the cast below truncates to
    // 100.
    const double breite = 100.0 * platz.width() / seitePixel(seite.width());
    const double hoehe = 100.0 * platz.height() / seitePixel(seite.height());
    double z = 100;
    if (state == zsZoomToWidth)
        z = breite;
    else if (state == zsZoomToHeight)
        z = hoehe;
    else if (state == zsZoomToFit)
        z = std::min(breite, hoehe);
    // The result always lies in ZoomMin..ZoomMax, however small or large the viewport.
    return std::clamp(int(z), ZoomMin, ZoomMax);
}

void TPrintPreview::SetZoom(int prozent)
{
    m_zoom = std::clamp(prozent, ZoomMin, ZoomMax);
    // A chosen percentage leaves any fit state, so later resizes keep it.
    m_state = zsZoomOther;
    anpassen();
    emit ZoomChange();
}

void TPrintPreview::SetZoomState(ZoomStates state)
{
    m_state = state;
    // zsZoomOther keeps the current percentage and only reapplies it.
    if (state != zsZoomOther)
        m_zoom = passendeZoom(state);
    anpassen();
    emit ZoomChange();
}

void TPrintPreview::anpassen()
{
    const QRect seite = PageBounds();
    const double z = m_zoom / 100.0;
    widget()->resize(int(seitePixel(seite.width()) * z), int(seitePixel(seite.height()) * z));
    widget()->update();
}

void TPrintPreview::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (m_state != zsZoomOther) {
        const int z = passendeZoom(m_state);
        // The signal goes out only when the fitted percentage changes, not on every resize.
        if (z != m_zoom) {
            m_zoom = z;
            anpassen();
            emit ZoomChange();
        }
    }
}
