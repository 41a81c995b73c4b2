#include "oberflaeche/zeilenfeld.h"

#include "oberflaeche/anwendung.h"
#include "settings/textcodec.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace kav::ui {

Zeilenfeld::Zeilenfeld(QWidget* parent) : QLineEdit(parent) {}

void Zeilenfeld::einfuegen(const QString& zeile) { insert(zeile); }

void Zeilenfeld::einfuegenAus(QClipboard::Mode ablage)
{
    if (isReadOnly())
        return;
    const QString text = QGuiApplication::clipboard()->text(ablage);
    if (text.isEmpty() && !hasSelectedText())
        return;  // as Qt's paste: an empty clipboard takes nothing away
    einfuegen(kav::text::pastedLine(text));
}

void Zeilenfeld::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste) && !isReadOnly()) {
        // Ctrl+Shift+Insert, where it pastes at all (KDE's keys), takes the X11 selection.
        const bool auswahl = e->key() == Qt::Key_Insert && e->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
            && QGuiApplication::clipboard()->supportsSelection();
        einfuegenAus(auswahl ? QClipboard::Selection : QClipboard::Clipboard);
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void Zeilenfeld::mouseReleaseEvent(QMouseEvent* e)
{
    // The X11 selection, pasted by the middle button; Qt's press has put the cursor there.
    if (e->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        einfuegenAus(QClipboard::Selection);
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void Zeilenfeld::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menue = createStandardContextMenu();
    menue->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's paste goes the way of Ctrl+V. Qt names the entry with its own text.
    const QString einfuegenText = QLineEdit::tr("&Paste");
    for (QAction* a : menue->actions()) {
        if (a->text().section(QLatin1Char('\t'), 0, 0) != einfuegenText)
            continue;
        disconnect(a, &QAction::triggered, this, nullptr);
        kav::geschuetztVerbinden(a, &QAction::triggered, this, [this] { einfuegenAus(QClipboard::Clipboard); });
    }
    menue->popup(e->globalPos());
}

void Zeilenfeld::dropEvent(QDropEvent* e)
{
    const QMimeData* daten = e->mimeData();
    const QString text = daten && daten->hasText() ? daten->text() : QString();
    const QString zeile = kav::text::pastedLine(text);
    if (zeile == text) {
        QLineEdit::dropEvent(e);
        return;
    }
    // Qt's drop puts the text where the pointer is and selects it: it is given the one line.
    QMimeData einzeilig;
    einzeilig.setText(zeile);
    QDropEvent ersatz(e->position(), e->possibleActions(), &einzeilig, e->buttons(), e->modifiers(), e->type());
    ersatz.setDropAction(e->dropAction());
    ersatz.setAccepted(e->isAccepted());
    QLineEdit::dropEvent(&ersatz);
    e->setDropAction(ersatz.dropAction());
    e->setAccepted(ersatz.isAccepted());
}

void Zeilenfeld::inputMethodEvent(QInputMethodEvent* e)
{
    const QString zeile = kav::text::pastedLine(e->commitString());
    if (zeile == e->commitString()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    QInputMethodEvent ersatz(e->preeditString(), e->attributes());
    ersatz.setCommitString(zeile, e->replacementStart(), e->replacementLength());
    QLineEdit::inputMethodEvent(&ersatz);
    e->setAccepted(ersatz.isAccepted());
}

} // namespace kav::ui
