#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

class QWidget;

namespace kav {

// Whether the program can read and set where its windows lie: not on native Wayland, where
// a client is never told. There a window's size is its client area's, without the
// decoration the toolkit draws.
bool orteLesbar();

// The frame the window manager has put around a shown top-level window; none while the
// window is hidden, not framed yet, where there is no window manager, or on native Wayland.
QMargins fensterRahmen(const QWidget* fenster);

// The frame the window manager will put around a top-level window when it maps it, asked
// before showing; none where no window manager answers (no X11, offscreen, none running).
std::optional<QMargins> angekuendigterRahmen(QWidget* fenster);

// Before the program shows its first window: asks the window manager once whether it
// announces frames before it manages a window, so that placing the first dialog need not
// wait out one that does not. Nothing off X11 or once asked.
void rahmenAnkuendigungErfragen();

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

// A shown window's client area as the X server has it, whether a window manager frames it
// or not; none off X11 or while it is not on the screen.
std::optional<QRect> xInnen(QWidget* fenster);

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

// How much of a borderless window's header must show for a hand to grab it: this many
// pixels of its height (and 100 of its width).
inline constexpr int kKopfGriff = 20;

// Where a window whose outer frame would be `rahmen` opens so that it can be reached on
// `flaechen`, the screens' available areas. It is dragged by the strip along its top `kopf`
// pixels (a title bar, close button included, or a borderless window's header); it can be
// grabbed while `griff` pixels of that strip's height (0: all of it) and at least 100 pixels
// of its width (all of a narrower one) lie on them. Then it stays where it is, unless it is
// larger than the area it mostly lies on (else the nearest): then it takes that area's size
// at most and lies wholly on it. One that cannot be grabbed is moved onto that area just far
// enough for such a part of the strip to lie on it, across and down each on its own.
QRect erreichbarerRahmen(const QRect& rahmen, int kopf, const QList<QRect>& flaechen, int griff = 0);

// Where a box whose outer frame would be `rahmen` appears: there, where it lies wholly on
// `flaechen`; else moved just far enough to lie wholly on the area the window it belongs to
// (`eigner`; an empty one: the box itself) mostly lies on, else the nearest; a box larger
// than that area with its top-left corner on it.
QRect freiliegenderRahmen(const QRect& rahmen, const QRect& eigner, const QList<QRect>& flaechen);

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

    // Where a frame of the given place and size goes instead (a box over its window); the
    // size is the window's own then.
    using Regel = std::function<QRect(const QRect&)>;
    void setRegel(Regel regel) { m_regel = std::move(regel); }

    // `aussen`: the outer size; a 0 keeps that dimension, an empty size the whole size.
    void setzen(QPoint ecke, QSize aussen = QSize(0, 0));

    // The outer frame as the user sees it while the window is shown, else as last seen
    // (before any showing: as last set). Once hidden, the window manager may unframe the
    // window and the toolkit then reports the client area's place; those moves are not taken.
    QRect gesehen();

    // From the window's setVisible, before it is shown: its layout gives it its minimum size
    // now, not once the window system's window exists.
    void vorDemZeigen();

    // For a window that sizes itself in its own showEvent (a message box), from there: placed
    // once more for that size, before the window manager maps it.
    void nachGroesse();

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    QRect rahmenZiel() const;
    void platzieren();
    void pruefen();
    bool gesehenLesen();

    QWidget* m_fenster;
    Regel m_regel;
    QRect m_ziel;       // the frame for the next placing; a 0 dimension: as laid out
    QMargins m_rahmen;          // the frame the window was last placed for
    QRect m_gesehen;
    bool m_platziert = false;  // this showing is placed: moves and resizes are the window's own
    bool m_pruefen = false;    // ... and not yet seen mapped
    bool m_gerahmt = false;    // a window manager has framed the window, with this frame:
    QMargins m_gerahmtMit;
    // A window manager that announces no frames (weston) puts the frame where the client area
    // was asked to go, the client area this far inside: the place seen is the client area's
    // less this.
    QPoint m_versatz;
};

} // namespace kav
