#include "oberflaeche/fensterrahmen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace kav {

QMargins fensterRahmen(const QWidget* fenster)
{
    if (!fenster->isVisible())
        return {};
    const QRect aussen = fenster->frameGeometry();
    const QRect innen = fenster->geometry();
    return {innen.left() - aussen.left(), innen.top() - aussen.top(), aussen.right() - innen.right(),
            aussen.bottom() - innen.bottom()};
}

void rahmenEckeSetzen(QWidget* fenster, QPoint ecke)
{
    QWindow* fensterSystem = fenster->windowHandle();
    if (!fensterSystem)
        return;
    // The native window takes the widget's final size first: a size that differs at the
    // mapping would be set once more, placing the client area again.
    fensterSystem->resize(fenster->size());
    fensterSystem->setFramePosition(ecke);
}

QRect erreichbarerRahmen(const QRect& rahmen, int titel, const QList<QRect>& flaechen)
{
    if (titel <= 0 || flaechen.isEmpty())
        return rahmen;
    QRegion alle;
    for (const QRect& f : flaechen)
        alle += f;
    const QRect leiste(rahmen.topLeft(), QSize(rahmen.width(), titel));
    if ((QRegion(leiste) - alle).isEmpty())
        return rahmen;

    // The area the window mostly lies on; off every area, the one nearest its corner.
    const auto ueberlappung = [&rahmen](const QRect& f) {
        const QRect s = rahmen.intersected(f);
        return qint64(s.width()) * s.height();
    };
    const auto abstand = [&rahmen](const QRect& f) {
        const QPoint p = rahmen.topLeft();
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
    QRect r(rahmen.topLeft(), rahmen.size().boundedTo(ziel.size()));
    r.moveLeft(std::clamp(r.left(), ziel.left(), ziel.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), ziel.top(), ziel.bottom() - std::min(titel, ziel.height()) + 1));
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
}

void FensterRahmenZiel::setzen(QPoint ecke, QSize aussen)
{
    m_ecke = ecke;
    m_aussen = aussen;
    m_rahmen = fensterRahmen(m_fenster);
    m_angestossen = false;
    m_versuche = 0;
    anwenden();
}

QRect FensterRahmenZiel::ziel() const
{
    const QSize jetzt = m_fenster->size().grownBy(m_rahmen);
    return QRect(*m_ecke, QSize(m_aussen.width() > 0 ? m_aussen.width() : jetzt.width(),
                                m_aussen.height() > 0 ? m_aussen.height() : jetzt.height()));
}

void FensterRahmenZiel::anwenden()
{
    m_wendetAn = true;
    // Only a title bar counts; without one nothing is corrected.
    const int titel = titelHoehe(m_rahmen);
    const QList<QRect> flaechen = verfuegbareFlaechen();
    QRect ziel = erreichbarerRahmen(this->ziel(), titel, flaechen);
    const QSize innen = ziel.size().shrunkBy(m_rahmen);
    if (innen != m_fenster->size())
        m_fenster->resize(innen);
    // The toolkit keeps the size within the window's minimum and maximum: the frame goes to
    // the place for the size it took. A top-level window's position is its frame's top-left.
    ziel.setSize(m_fenster->size().grownBy(m_rahmen));
    ziel.moveTopLeft(erreichbarerRahmen(ziel, titel, flaechen).topLeft());
    m_fenster->move(ziel.topLeft());
    m_gesehen = ziel;
    m_wendetAn = false;
}

void FensterRahmenZiel::pruefen()
{
    const QMargins jetzt = fensterRahmen(m_fenster);
    if (jetzt.isNull()) {
        // Framed in an earlier showing, not yet again: some window managers frame a
        // shown-again window without moving it, and the toolkit then keeps the frame it
        // had once it was hidden. A request for the frame's place makes the window manager
        // answer with the window's real place, and the frame is known again.
        if (m_gerahmt && !m_angestossen && m_fenster->windowHandle()) {
            m_angestossen = true;
            m_fenster->windowHandle()->setFramePosition(m_gesehen.topLeft());
        }
        return;
    }
    m_gerahmt = true;
    if (jetzt != m_rahmen) {
        m_rahmen = jetzt;
        anwenden();
        return;
    }
    // Under a window manager (a frame with a title bar) a window has its place only once
    // it is on the screen. Some move a shown-again window once more as they map it: put
    // back, a few times at most, then the window stays where the window manager wants it.
    const bool fensterManager = titelHoehe(m_rahmen) > 0;
    if (fensterManager && (!m_fenster->windowHandle() || !m_fenster->windowHandle()->isExposed()))
        return;
    if (fensterManager && m_fenster->frameGeometry().topLeft() != m_gesehen.topLeft() && m_versuche < 3) {
        ++m_versuche;
        anwenden();
        return;
    }
    m_ecke.reset();
    m_gesehen = m_fenster->frameGeometry();
}

bool FensterRahmenZiel::eventFilter(QObject* objekt, QEvent* event)
{
    const QEvent::Type typ = event->type();
    if (objekt != m_fenster || m_wendetAn || !m_fenster->isVisible())
        return false;
    // A window system that frames at once knows the frame when the showing is done; a
    // window manager's framing arrives later as a move or resize of the shown window, or
    // without either, seen only when the framed window is painted or activated.
    if (m_ecke) {
        if (typ == QEvent::ShowToParent || typ == QEvent::Move || typ == QEvent::Resize || typ == QEvent::Paint
            || typ == QEvent::WindowActivate)
            pruefen();
        // Without a window manager no frame ever comes: the window is where it was put.
        if (!m_gerahmt && (typ == QEvent::Move || typ == QEvent::Resize))
            m_gesehen = m_fenster->frameGeometry();
        return false;
    }
    // The user's own moves and resizes while shown; none once hidden (see gesehen()), and
    // none while the window manager has not framed the window again.
    if ((typ == QEvent::Move || typ == QEvent::Resize) && (!m_gerahmt || !fensterRahmen(m_fenster).isNull()))
        m_gesehen = m_fenster->frameGeometry();
    return false;
}

} // namespace kav
