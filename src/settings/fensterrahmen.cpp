#include "settings/fensterrahmen.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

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

FensterRahmenZiel::FensterRahmenZiel(QWidget* fenster) : QObject(fenster), m_fenster(fenster)
{
    fenster->installEventFilter(this);
}

void FensterRahmenZiel::setzen(QPoint ecke, QSize aussen)
{
    m_ecke = ecke;
    m_aussen = aussen;
    m_rahmen = fensterRahmen(m_fenster);
    anwenden();
}

void FensterRahmenZiel::anwenden()
{
    const int breite = m_aussen.width() > 0 ? m_aussen.width() - m_rahmen.left() - m_rahmen.right() : m_fenster->width();
    const int hoehe = m_aussen.height() > 0 ? m_aussen.height() - m_rahmen.top() - m_rahmen.bottom() : m_fenster->height();
    if (QSize(breite, hoehe) != m_fenster->size())
        m_fenster->resize(breite, hoehe);
    // A top-level window's position is its frame's top-left.
    m_fenster->move(*m_ecke);
    if (!m_rahmen.isNull())
        m_ecke.reset();
}

bool FensterRahmenZiel::eventFilter(QObject* objekt, QEvent* event)
{
    // A window system that frames at once knows the frame when the showing is done; a
    // window manager's framing arrives later as a move or resize of the shown window.
    const QEvent::Type typ = event->type();
    if (objekt == m_fenster && m_ecke
        && (typ == QEvent::ShowToParent || typ == QEvent::Move || typ == QEvent::Resize)) {
        const QMargins jetzt = fensterRahmen(m_fenster);
        if (jetzt != m_rahmen) {
            m_rahmen = jetzt;
            anwenden();
        }
    }
    return false;
}

} // namespace kav
