#pragma once

#include <QColor>
#include <QFont>
#include <QPushButton>
#include <QWidget>

// Appearance shared by the windows: gradient panels, flat command buttons, fonts.
namespace kav::ui {

// "Tahoma", "Segoe UI" and "Arial" as this system has them, at a size in pixels.
QFont schrift(int pixel, bool fett = false);

// A panel painted with a linear gradient; horizontal runs left to right.
class GradientPanel : public QWidget {
    Q_OBJECT
public:
    GradientPanel(QColor von, QColor bis, Qt::Orientation richtung, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_von;
    QColor m_bis;
    Qt::Orientation m_richtung;
};

// A flat command button that never takes the focus, so a command sees the text being
// typed in the focused control. A caption too wide for one line breaks at its blanks
// onto the next, so it keeps its size where the button is tall enough.
class FlacherKnopf : public QPushButton {
    Q_OBJECT
public:
    FlacherKnopf(const QString& text, QWidget* parent);
    // Where the caption is drawn, lines centred.
    QRect beschriftungsflaeche() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

QPushButton* flacherKnopf(const QString& text, QWidget* parent, QColor hintergrund = QColor(100, 149, 237),
                          QColor schriftfarbe = Qt::white, int schriftpixel = 16);

inline const QColor kKornblumenblau{100, 149, 237};
inline const QColor kGold{255, 215, 0};

} // namespace kav::ui
