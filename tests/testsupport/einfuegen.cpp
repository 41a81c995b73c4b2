/*
 * Test helpers that bring text into a focused line edit or editable combo box through real events,
 * as a user would. Depending on the Einfuegeweg, it puts the text on the clipboard and sends a key
 * chord or a context-menu click, sets the X11 selection and middle-clicks, runs a drag-and-drop
 * sequence, or commits the text through an input method. Each QVERIFY failure returns from the
 * helper it sits in.
 */
#include "testsupport/einfuegen.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

namespace kavtest {

void einfuegenAusDemMenue(QWidget* w)
{
    // The menu is asked for at (6,6) inside the widget, with the global position the popup needs.
    QContextMenuEvent ereignis(QContextMenuEvent::Mouse, QPoint(6, 6), w->mapToGlobal(QPoint(6, 6)));
    QApplication::sendEvent(w, &ereignis);
    QMenu* m = nullptr;
    // QTRY_VERIFY keeps the event loop running until a QMenu is the active popup or the timeout
    // ends.
    QTRY_VERIFY((m = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    // The entry that shows the paste shortcut.
    const QString kuerzel = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    QAction* einfuegen = nullptr;
    // Entries are matched by the shortcut text after the tab, not by their label, so translated
    // labels still match; with several matches the last one wins.
    for (QAction* a : m->actions())
        if (a->text().section(u'\t', 1) == kuerzel)
            einfuegen = a;
    QVERIFY(einfuegen && einfuegen->isEnabled());
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(einfuegen).center());
    QTRY_VERIFY(!m->isVisible());
}

namespace {

// Dragged in from another program: enter, move to the field's end, drop there.
void ablegen(QLineEdit* zeile, const QString& text)
{
    QMimeData daten;
    daten.setText(text);
    // Four pixels inside the right edge, for example x=196 in a 200-pixel-wide field, so the drop
    // lands after the existing text.
    const QPointF ende(zeile->width() - 4, zeile->height() / 2.0);
    QDragEnterEvent betreten(ende.toPoint(), Qt::CopyAction, &daten, Qt::LeftButton, {});
    QApplication::sendEvent(zeile, &betreten);
    QVERIFY(betreten.isAccepted());
    QDragMoveEvent bewegen(ende.toPoint(), Qt::CopyAction, &daten, Qt::LeftButton, {});
    QApplication::sendEvent(zeile, &bewegen);
    QVERIFY(bewegen.isAccepted());
    QDropEvent fallen(ende, Qt::CopyAction, &daten, Qt::LeftButton, {});
    QApplication::sendEvent(zeile, &fallen);
    QVERIFY(fallen.isAccepted());
}

} // namespace

void einfuegen(QWidget* feld, const QString& text, Einfuegeweg weg)
{
    QVERIFY(feld->hasFocus());
    auto* box = qobject_cast<QComboBox*>(feld);
    // Key and input-method events go to `feld`, but the middle click and the drop need the line
    // edit itself.
    QLineEdit* zeile = box ? box->lineEdit() : qobject_cast<QLineEdit*>(feld);
    QVERIFY(zeile);
    QClipboard* ablage = QApplication::clipboard();
    switch (weg) {
    case Einfuegeweg::StrgV:
        ablage->setText(text);
        QTest::keyClick(feld, Qt::Key_V, Qt::ControlModifier);
        break;
    case Einfuegeweg::UmschaltEinfg:
        ablage->setText(text);
        QTest::keyClick(feld, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Einfuegeweg::Menue:
        ablage->setText(text);
        einfuegenAusDemMenue(feld);
        break;
    case Einfuegeweg::Mittelklick: {
        if (!ablage->supportsSelection())
            QSKIP("no X11 selection on this platform");
        ablage->setText(text, QClipboard::Selection);
        // At the end of what the field holds, where the cursor stands.
        const QPoint ende(zeile->width() - 4, zeile->height() / 2);
        QTest::mouseClick(zeile, Qt::MiddleButton, {}, ende);
        break;
    }
    case Einfuegeweg::Ablegen:
        ablegen(zeile, text);
        break;
    case Einfuegeweg::Eingabemethode: {
        QInputMethodEvent ereignis;
        ereignis.setCommitString(text);
        QApplication::sendEvent(feld, &ereignis);
        break;
    }
    }
}

} // namespace kavtest
