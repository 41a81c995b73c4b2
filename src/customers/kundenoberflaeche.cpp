/*
 * Shows the program's message boxes over a given window and makes that window's focused bound
 * control store its typed text. info and frage pass the window's outer frame rectangle to
 * Meldung_Info and Meldung_Frage. eingabeUebernehmen walks up from the focus widget to the first
 * bound control it finds.
 */
#include "customers/kundenoberflaeche.h"

#include "oberflaeche/meldungen.h"

namespace kav::kunden {

void info(const QWidget* fenster, const QString& text)
{
    // frameGeometry includes the window frame, so the box is placed against the outer rectangle.
    // fenster must not be null.
    const QRect r = fenster->frameGeometry();
    Meldung_Info(r.x(), r.y(), r.width(), r.height(), text);
}

bool frage(const QWidget* fenster, Meldungsart art, const QString& text)
{
    const QRect r = fenster->frameGeometry();
    return Meldung_Frage(r.x(), r.y(), r.width(), r.height(), art, text);
}

void eingabeUebernehmen(const QWidget* fenster)
{
    // A combo box or date edit has the focus in its inner line edit.
    for (QWidget* w = fenster->focusWidget(); w && w != fenster; w = w->parentWidget()) {
        ui::Bindung* b = nullptr;
        if (auto* e = qobject_cast<ui::DBEdit*>(w))
            b = &e->bindung();
        else if (auto* m = qobject_cast<ui::DBMemo*>(w))
            b = &m->bindung();
        else if (auto* c = qobject_cast<ui::DBComboBox*>(w))
            b = &c->bindung();
        else if (auto* d = qobject_cast<ui::DBDateEdit*>(w))
            b = &d->bindung();
        // Only the nearest bound ancestor stores its text. The walk stops at the window itself, so
        // focus outside any bound control stores nothing.
        if (b) {
            b->speichernWennGeaendert();
            return;
        }
    }
}

} // namespace kav::kunden
