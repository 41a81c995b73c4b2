#include "oberflaeche/fensterrahmen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace kav {

bool orteLesbar()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QMargins fensterRahmen(const QWidget* fenster)
{
    if (!fenster->isVisible() || !orteLesbar())
        return {};
    const QRect aussen = fenster->frameGeometry();
    const QRect innen = fenster->geometry();
    return {innen.left() - aussen.left(), innen.top() - aussen.top(), aussen.right() - innen.right(),
            aussen.bottom() - innen.bottom()};
}

namespace {

// The frame the window manager last put around a window of the program.
QMargins zuletztGerahmt;

// The frame a window is about to get, where no window manager announces it: as the
// toolkit's platform knows it (the offscreen one draws its own). None on native Wayland:
// the decoration the toolkit draws there is known only once shown, so a size counted with
// it would grow by it at every run.
QMargins bekannterRahmen(const QWidget* fenster)
{
    return fenster->windowHandle() && orteLesbar() ? fenster->windowHandle()->frameMargins() : QMargins();
}

// The window's outer frame to `aussen`, for a frame `rahmen`. `innen`: its client area goes
// where the frame then ends at `aussen` (a window manager frames the client area where it
// is put); else the toolkit places the frame it knows.
void legen(QWidget* fenster, const QRect& aussen, const QMargins& rahmen, bool innen)
{
    if (innen) {
        fenster->setGeometry(aussen - rahmen);
        return;
    }
    fenster->resize((aussen - rahmen).size());
    fenster->move(aussen.topLeft());
}

} // namespace

std::optional<QRect> gezeigterRahmen(QWidget* fenster)
{
    const std::optional<Gerahmt> x = gerahmt(fenster, false);
    if (!x)
        return std::nullopt;
    return x->innen + x->rahmen;
}

void randlosNachlegen(QWidget* fenster, QPoint ecke)
{
    const std::optional<Gerahmt> x = gerahmt(fenster, true);
    if (x && x->innen.topLeft() != ecke)
        innenSetzen(fenster, QRect(ecke, x->innen.size()));
}

namespace {

// The area a window mostly lies on; off every area, the one nearest its corner.
QRect flaecheVon(const QRect& fenster, const QList<QRect>& flaechen)
{
    const auto ueberlappung = [&fenster](const QRect& f) {
        const QRect s = fenster.intersected(f);
        return qint64(s.width()) * s.height();
    };
    const auto abstand = [&fenster](const QRect& f) {
        const QPoint p = fenster.topLeft();
        const int dx = std::max({f.left() - p.x(), 0, p.x() - f.right()});
        const int dy = std::max({f.top() - p.y(), 0, p.y() - f.bottom()});
        return qint64(dx) * dx + qint64(dy) * dy;
    };
    QRect ziel = flaechen.first();
    for (const QRect& f : flaechen) {
        const qint64 a = ueberlappung(f), b = ueberlappung(ziel);
        if (a > b || (a == 0 && b == 0 && abstand(f) < abstand(ziel)))
            ziel = f;
    }
    return ziel;
}

// `anfang` moved just far enough into [von, bis]; to `von` where that range is empty.
int eingerueckt(int anfang, int von, int bis)
{
    return bis < von ? von : std::clamp(anfang, von, bis);
}

} // namespace

QRect erreichbarerRahmen(const QRect& rahmen, int kopf, const QList<QRect>& flaechen, int griff)
{
    if (kopf <= 0 || flaechen.isEmpty())
        return rahmen;
    griff = griff > 0 ? std::min(griff, kopf) : kopf;
    const QRect ziel = flaecheVon(rahmen, flaechen);

    // Grabbed where enough of the strip's height lies on an area over enough of its width.
    const int breite = std::min(100, rahmen.width());
    const QRect leiste(rahmen.topLeft(), QSize(rahmen.width(), kopf));
    int greifbar = 0;
    for (const QRect& f : flaechen) {
        const QRect s = leiste.intersected(f);
        if (s.height() >= griff)
            greifbar += s.width();
    }
    const bool erreichbar = greifbar >= breite;
    const bool passt = rahmen.width() <= ziel.width() && rahmen.height() <= ziel.height();
    if (erreichbar && passt)
        return rahmen;

    QRect r(rahmen.topLeft(), rahmen.size().boundedTo(ziel.size()));
    if (!passt) {
        // Too large: wholly on the area.
        r.moveLeft(eingerueckt(r.left(), ziel.left(), ziel.right() + 1 - r.width()));
        r.moveTop(eingerueckt(r.top(), ziel.top(), ziel.bottom() + 1 - r.height()));
        return r;
    }
    r.moveLeft(eingerueckt(r.left(), ziel.left() - r.width() + breite, ziel.right() + 1 - breite));
    r.moveTop(eingerueckt(r.top(), ziel.top() - (kopf - griff), ziel.bottom() + 1 - griff));
    return r;
}

QRect freiliegenderRahmen(const QRect& rahmen, const QRect& eigner, const QList<QRect>& flaechen)
{
    QRegion frei;
    for (const QRect& f : flaechen)
        frei += f;
    if (flaechen.isEmpty() || QRegion(rahmen).subtracted(frei).isEmpty())
        return rahmen;
    const QRect ziel = flaecheVon(eigner.isEmpty() ? rahmen : eigner, flaechen);
    QRect r = rahmen;
    r.moveLeft(eingerueckt(r.left(), ziel.left(), ziel.right() + 1 - r.width()));
    r.moveTop(eingerueckt(r.top(), ziel.top(), ziel.bottom() + 1 - r.height()));
    return r;
}

namespace {

// The frame's title bar: its top where that is more than a border; none without a window
// manager or with a plain border.
int titelHoehe(const QMargins& rahmen)
{
    return rahmen.top() > rahmen.bottom() ? rahmen.top() : 0;
}

} // namespace

QList<QRect> verfuegbareFlaechen()
{
    QList<QRect> flaechen;
    for (const QScreen* s : QGuiApplication::screens())
        flaechen << s->availableGeometry();
    return flaechen;
}

FensterRahmenZiel::FensterRahmenZiel(QWidget* fenster) : QObject(fenster), m_fenster(fenster)
{
    fenster->installEventFilter(this);
    // The dialogs are made before the main window is shown.
    rahmenAnkuendigungErfragen();
}

void FensterRahmenZiel::setzen(QPoint ecke, QSize aussen)
{
    m_ziel = QRect(ecke, aussen);
    if (m_fenster->isVisible()) {
        // On X11 the frame as the window manager announced it: the toolkit's own guess from the
        // windows around the client area counts weston's shadow in.
        if (!aufX11())
            m_rahmen = fensterRahmen(m_fenster);
        else if (const std::optional<Gerahmt> x = gerahmt(m_fenster, false))
            m_rahmen = x->rahmen;
        platzieren();
        return;
    }
    // A hidden window takes the place now, for the frame it had when last shown (none
    // before), and is placed for its real frame when shown. On X11 its client area, not its
    // frame: the toolkit would keep positioning a window moved before it exists by its
    // frame, and window managers differ in placing by the frame.
    m_gesehen = rahmenZiel();
    legen(m_fenster, m_gesehen, m_rahmen, aufX11());
}

QRect FensterRahmenZiel::rahmenZiel() const
{
    const QMargins& rahmen = m_rahmen;
    const QSize angelegt = m_fenster->size().grownBy(rahmen);
    if (m_regel)
        return m_regel(QRect(m_ziel.topLeft(), angelegt));
    QRect ziel(m_ziel.topLeft(), QSize(m_ziel.width() > 0 ? m_ziel.width() : angelegt.width(),
                                       m_ziel.height() > 0 ? m_ziel.height() : angelegt.height()));
    // The window keeps within its minimum and maximum: where it can be reached is judged
    // for the size it takes, and once more where the free area is smaller than its minimum.
    const auto begrenzt = [this, &rahmen](QSize aussen) {
        return aussen.shrunkBy(rahmen)
            .expandedTo(m_fenster->minimumSize())
            .boundedTo(m_fenster->maximumSize())
            .grownBy(rahmen);
    };
    // Only a title bar counts; without one nothing is corrected.
    const int titel = titelHoehe(rahmen);
    const QList<QRect> flaechen = verfuegbareFlaechen();
    ziel.setSize(begrenzt(ziel.size()));
    ziel = erreichbarerRahmen(ziel, titel, flaechen);
    ziel.setSize(begrenzt(ziel.size()));
    ziel.moveTopLeft(erreichbarerRahmen(ziel, titel, flaechen).topLeft());
    return ziel;
}

void FensterRahmenZiel::platzieren()
{
    m_gesehen = rahmenZiel();
    legen(m_fenster, m_gesehen, m_rahmen, aufX11());
}

bool FensterRahmenZiel::eventFilter(QObject* objekt, QEvent* event)
{
    if (objekt != m_fenster)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Shown by the program, not yet mapped: placed once, for the frame it will get.
        if (!event->spontaneous()) {
            // Unannounced on X11 (fluxbox answers only for windows it manages): the frame it
            // had when last shown, else the one the window manager last gave a window of the
            // program, else none until it is mapped.
            if (const std::optional<QMargins> angekuendigt = angekuendigterRahmen(m_fenster))
                m_rahmen = *angekuendigt;
            else if (aufX11())
                m_rahmen = m_gerahmt ? m_gerahmtMit : zuletztGerahmt;
            else
                m_rahmen = bekannterRahmen(m_fenster);
            platzieren();
            m_platziert = true;
            m_pruefen = true;
        }
        break;
    case QEvent::ShowToParent:
        // The window manager has been asked to map the window.
        if (m_pruefen)
            pruefen();
        break;
    case QEvent::Close:
        // Still on the screen: where the user sees it.
        if (m_platziert && m_fenster->isVisible())
            gesehenLesen();
        break;
    case QEvent::Hide:
        if (!event->spontaneous()) {
            m_platziert = false;
            m_pruefen = false;
            m_ziel = m_gesehen;
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // The window manager's and the user's moves and resizes while shown, as the X server
        // has them: the toolkit's own view lags behind a window manager's quick moves.
        if (m_platziert && m_fenster->isVisible() && !gesehenLesen()) {
            const QMargins rahmen = aufX11() ? QMargins() : fensterRahmen(m_fenster);
            m_gesehen = m_fenster->geometry().translated(-m_versatz) + (rahmen.isNull() ? m_rahmen : rahmen);
        }
        break;
    default:
        break;
    }
    return false;
}

QRect FensterRahmenZiel::gesehen()
{
    if (m_platziert && m_fenster->isVisible())
        gesehenLesen();
    return m_gesehen;
}

void FensterRahmenZiel::vorDemZeigen()
{
    // Showing makes the window system's window before it lays the window out: widened to its
    // minimum only then, the window asks to be resized while not yet mapped, and weston (on
    // Xwayland) moves such a window to a corner and maps it there when it handled that request
    // first. Laid out now, the window is made at the size it is shown with, where it was put.
    if (m_fenster->isVisible())
        return;
    // Polished as showing would polish it after making the window.
    m_fenster->ensurePolished();
    if (QLayout* l = m_fenster->layout())
        l->activate();
}

void FensterRahmenZiel::nachGroesse()
{
    if (m_pruefen)
        platzieren();
}

bool FensterRahmenZiel::gesehenLesen()
{
    if (const std::optional<QRect> r = gezeigterRahmen(m_fenster)) {
        m_gesehen = *r;
        return true;
    }
    // No frame announced: the client area where the X server has it, for the toolkit is not
    // told when such a window manager moves the frame.
    if (const std::optional<QRect> innen = xInnen(m_fenster)) {
        m_gesehen = innen->translated(-m_versatz) + m_rahmen;
        return true;
    }
    return false;
}

void FensterRahmenZiel::pruefen()
{
    // Once the window manager has mapped the window, as the X server has it: where the frame
    // is not at the place (the window manager did not announce the frame, or moved the
    // window itself as it mapped it), the window is put there once more, now for the frame
    // it has. Window managers keep to a place asked for after the mapping.
    m_pruefen = false;
    const std::optional<Gerahmt> x = gerahmt(m_fenster, true);
    if (!x) {
        // A window manager without frame extents put the frame at the place and the client
        // area inside it; none: where it was put.
        if (const std::optional<QRect> innen = xInnen(m_fenster))
            m_versatz = innen->topLeft() - (m_gesehen - m_rahmen).topLeft();
        return;
    }
    m_versatz = QPoint();
    m_gerahmt = true;
    m_gerahmtMit = x->rahmen;
    if (titelHoehe(x->rahmen) > 0)
        zuletztGerahmt = x->rahmen;
    m_rahmen = x->rahmen;
    const QRect ziel = rahmenZiel();
    m_gesehen = ziel;
    if (x->innen + x->rahmen != ziel)
        innenSetzen(m_fenster, ziel - m_rahmen);
}

} // namespace kav
