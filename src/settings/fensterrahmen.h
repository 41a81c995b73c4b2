#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <optional>

class QWidget;

namespace kav {

// The frame the window manager has put around a shown top-level window; none while the
// window is hidden, not framed yet, or where there is no window manager.
QMargins fensterRahmen(const QWidget* fenster);

// From a top-level window's showEvent, after the toolkit's own sizing there: the window
// appears with its frame's top-left, not its client area's, at `ecke`.
void rahmenEckeSetzen(QWidget* fenster, QPoint ecke);

// Puts a top-level window's outer frame at a place and, where given, to an outer size.
// The frame is known only once the window manager has framed the shown window: until then
// it counts as none, so the window is placed and sized once more when the frame appears
// (a toolkit resize in between would otherwise put the client area, not the frame, at the
// place). Without a window manager the frame stays none and the first setting is final.
class FensterRahmenZiel : public QObject {
public:
    explicit FensterRahmenZiel(QWidget* fenster);  // a child of the window

    // `aussen`: the outer size; a 0 keeps that dimension, an empty size the whole size.
    void setzen(QPoint ecke, QSize aussen = QSize(0, 0));

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    void anwenden();

    QWidget* m_fenster;
    std::optional<QPoint> m_ecke;  // pending until the frame is known
    QSize m_aussen;
    QMargins m_rahmen;  // the frame the place and size were last set for
};

} // namespace kav
