#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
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

// Where a window whose outer frame would be `rahmen` opens so that its title bar (the frame's
// top `titel` pixels, close button included) can be reached on `flaechen`, the screens'
// available areas: unchanged while the whole title bar lies on them; otherwise moved onto
// the area it overlaps most (else the nearest) just far enough, and no larger than that area.
QRect erreichbarerRahmen(const QRect& rahmen, int titel, const QList<QRect>& flaechen);

// The screens' available areas (without task bars and panels).
QList<QRect> verfuegbareFlaechen();

// Puts a top-level window's outer frame at a place and, where given, to an outer size.
// The frame is known only once the window manager has framed the shown window: until then
// it counts as none, so the window is placed and sized once more when the frame appears
// (a toolkit resize in between would otherwise put the client area, not the frame, at the
// place). Without a window manager the frame stays none and the first setting is final.
// Once framed, the window opens where its title bar can be reached (erreichbarerRahmen).
class FensterRahmenZiel : public QObject {
public:
    explicit FensterRahmenZiel(QWidget* fenster);  // a child of the window

    // `aussen`: the outer size; a 0 keeps that dimension, an empty size the whole size.
    void setzen(QPoint ecke, QSize aussen = QSize(0, 0));

    // The outer frame as the user last saw it while the window was shown (before any
    // showing: as last set). Once hidden, the window manager may unframe the window and the
    // toolkit then reports the client area's place; those moves are not taken.
    QRect gesehen() const { return m_gesehen; }

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    QRect ziel() const;
    void anwenden();
    void pruefen();

    QWidget* m_fenster;
    std::optional<QPoint> m_ecke;  // pending until the frame is known
    QSize m_aussen;
    QMargins m_rahmen;  // the frame the place and size were last set for
    QRect m_gesehen;
    bool m_gerahmt = false;      // a window manager has framed the window
    bool m_angestossen = false;  // this showing asked the window manager for the frame's place
    bool m_wendetAn = false;     // anwenden() is moving the window itself
    int m_versuche = 0;  // placed again after the window manager moved it while mapping
};

} // namespace kav
