#include "shell/eingabetaste.h"

#include "oberflaeche/dbcontrols.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

TEingabeFilter::TEingabeFilter(QObject* parent) : QObject(parent) {}

bool TEingabeFilter::bewegtFokus(const QWidget* w)
{
    if (!w)
        return false;
    // A combo's own line edit counts as the combo.
    if (qobject_cast<const kav::ui::DBComboBox*>(w) || qobject_cast<const kav::ui::DBComboBox*>(w->parentWidget()))
        return false;
    return !qobject_cast<const QPlainTextEdit*>(w) && !qobject_cast<const QTextEdit*>(w)
        && !qobject_cast<const QAbstractButton*>(w);
}

bool TEingabeFilter::naechstesFeld(QWidget* w)
{
    QWidget* fenster = w->window();
    for (QWidget* x = w->nextInFocusChain(); x && x != w; x = x->nextInFocusChain()) {
        if (x->window() != fenster || x->focusProxy())
            continue;
        if (x->isEnabled() && x->isVisible() && (x->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            x->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

bool TEingabeFilter::eventFilter(QObject* objekt, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* taste = static_cast<QKeyEvent*>(event);
    if (taste->key() != Qt::Key_Return && taste->key() != Qt::Key_Enter)
        return false;
    // The press visits the focused control first and then its parents; act only on the
    // first delivery, or one Enter would jump several fields.
    auto* w = qobject_cast<QWidget*>(objekt);
    if (!w || w->window()->focusWidget() != w)
        return false;
    if (bewegtFokus(w))
        naechstesFeld(w);
    return false;
}
