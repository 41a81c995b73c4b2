#include "masterdata/eingabefeld.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

Eingabefeld::Eingabefeld(int grenze, bool nurZiffern, QWidget* parent)
    : Zeilenfeld(parent), m_grenze(grenze), m_nurZiffern(nurZiffern)
{
}

// QLineEdit's own maxLength would also cut what setText shows, so the limit is checked
// after each input instead: an input that grows the text past it is taken back whole.
template <typename F>
void Eingabefeld::begrenzt(F&& eingabe)
{
    const QString vorher = text();
    const int cursor = cursorPosition();
    eingabe();
    if (m_grenze > 0 && text().size() > m_grenze && text().size() > vorher.size()) {
        setText(vorher);
        setCursorPosition(cursor);
    }
}

void Eingabefeld::keyPressEvent(QKeyEvent* event)
{
    // Enter moves on to the next control (the program's Enter handling); it never reaches
    // the dialog, which would press its default button with it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    if (m_nurZiffern) {
        const QString zeichen = event->text();
        const bool druckbar = zeichen.size() == 1 && zeichen.at(0).isPrint();
        if (druckbar && (zeichen.at(0) < u'0' || zeichen.at(0) > u'9')) {
            event->accept();  // dropped, as if never typed
            return;
        }
    }
    begrenzt([&] { Zeilenfeld::keyPressEvent(event); });
}

void Eingabefeld::inputMethodEvent(QInputMethodEvent* event)
{
    begrenzt([&] { Zeilenfeld::inputMethodEvent(event); });
}

void Eingabefeld::dropEvent(QDropEvent* event)
{
    begrenzt([&] { Zeilenfeld::dropEvent(event); });
}

void Eingabefeld::einfuegen(const QString& zeile)
{
    // Every paste: Ctrl+V, the context menu's, the middle button's.
    begrenzt([&] { Zeilenfeld::einfuegen(zeile); });
}
