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

// The frame the window manager will put around a top-level window when it maps it, asked
// before showing; none where no window manager answers (no X11, offscreen, none running).
std::optional<QMargins> angekuendigterRahmen(QWidget* fenster);

// The program's windows live on an X server.
bool aufX11();

// A shown window as the X server has it while a window manager manages it: its client
// area and the frame around it; none off X11 or without a window manager. `warten`: just
// after it was mapped, until the window manager has put it on the screen (a second at most).
struct Gerahmt {
    QRect innen;
    QMargins rahmen;
};
std::optional<Gerahmt> gerahmt(QWidget* fenster, bool warten);

// A shown window's outer frame as the X server has it: the toolkit may not have heard yet of
// the last move the window manager or the program made there. None where `gerahmt` has none.
std::optional<QRect> gezeigterRahmen(QWidget* fenster);

// Asks the window manager to put a shown window's client area at `innen`, straight through
// to the X server (the toolkit may not know yet where the window is); nothing off X11.
void innenSetzen(QWidget* fenster, const QRect& innen);

// Right after a borderless window was asked to be shown with its top-left at `ecke`: where
// the window manager put it elsewhere as it mapped it (xfwm4 pulls it wholly onto the
// screen), it is put there once more. The toolkit learns of it from the X server.
void randlosNachlegen(QWidget* fenster, QPoint ecke);

// From a top-level window's showEvent, after the toolkit's own sizing there: the window
// appears with its frame's top-left, not its client area's, at `ecke`.
void rahmenEckeSetzen(QWidget* fenster, QPoint ecke);

// Where a window whose outer frame would be `rahmen` opens so that it can be reached on
// `flaechen`, the screens' available areas. Its title bar (the frame's top `titel` pixels,
// close button included) can be grabbed while the bar's full height and at least 100 pixels
// of its width (all of a narrower one) lie on them; then the window stays where it is,
// unless it is larger than the area it mostly lies on (else the nearest): then it takes
// that area's size at most and lies wholly on it. A title bar that cannot be grabbed comes
// wholly onto that area, moved just far enough.
QRect erreichbarerRahmen(const QRect& rahmen, int titel, const QList<QRect>& flaechen);

// The screens' available areas (without task bars and panels).
QList<QRect> verfuegbareFlaechen();

// Puts a top-level window's outer frame at a place and, where given, to an outer size, and
// at every later showing back where the user last saw it (erreichbarerRahmen decides where
// it opens). Each showing places the window before the window manager maps it, for the
// frame the window manager announces (fluxbox announces none: the frame it had when last
// shown). Right after the mapping the X server is asked once where the frame is: where the
// window manager did not put it at the place (a frame not announced, a dialog forced wholly
// onto the screen by openbox and xfwm4, a modal one moved by icewm), it is put there once
// more, which every window manager keeps to. Without a window manager the frame counts as
// the toolkit knows it.
class FensterRahmenZiel : public QObject {
public:
    // A child of the window, which has a window manager's frame (not a borderless one: that
    // draws its own title bar and is placed by its owner).
    explicit FensterRahmenZiel(QWidget* fenster);

    // `aussen`: the outer size; a 0 keeps that dimension, an empty size the whole size.
    void setzen(QPoint ecke, QSize aussen = QSize(0, 0));

    // The outer frame as the user sees it while the window is shown, else as last seen
    // (before any showing: as last set). Once hidden, the window manager may unframe the
    // window and the toolkit then reports the client area's place; those moves are not taken.
    QRect gesehen();

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    QRect rahmenZiel() const;
    void platzieren();
    void pruefen();
    bool gesehenLesen();

    QWidget* m_fenster;
    QRect m_ziel;       // the frame for the next placing; a 0 dimension: as laid out
    QMargins m_rahmen;          // the frame the window was last placed for
    QRect m_gesehen;
    bool m_platziert = false;  // this showing is placed: moves and resizes are the window's own
    bool m_pruefen = false;    // ... and not yet seen mapped
    bool m_gerahmt = false;    // a window manager has framed the window, with this frame:
    QMargins m_gerahmtMit;
};

} // namespace kav
