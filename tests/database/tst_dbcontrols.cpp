/*
 * Checks that bound controls show the current record of their data source and store typed text
 * into the column only when the focus leaves or the dataset posts. It also checks that typing into
 * a customer without orders starts a new order, that a bad number goes to the error box, that a
 * switched-off source makes the controls empty and read-only, and that the grid model lists the
 * rows and follows the current one. Each test builds a fresh Laden fixture and a Fenster window on
 * its two data sources, then moves the focus with betrete and verlasse.
 */
#include "database/dbcontrols.h"
#include "helper_laden.h"
#include "testsupport/scriptedboxes.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using kav::db::DatasetState;
using kavtest::Laden;

namespace {

// A window with bound controls on the customer's and the order's data sources, and a
// plain edit to move the focus to.
struct Fenster {
    QWidget w;
    // The controls are created without a parent; adding them to w's layout reparents them, so w
    // deletes them when the window goes.
    kav::db::DBEdit* name = new kav::db::DBEdit;
    kav::db::DBEdit* sphr = new kav::db::DBEdit;
    kav::db::DBMemo* bemerkung = new kav::db::DBMemo;
    kav::db::DBComboBox* brillenart = new kav::db::DBComboBox;
    kav::db::DBDateEdit* datum = new kav::db::DBDateEdit;
    QLineEdit* anderes = new QLineEdit;

    explicit Fenster(TDaba& daba)
    {
        auto* lay = new QVBoxLayout(&w);
        for (QWidget* c : std::initializer_list<QWidget*>{name, sphr, bemerkung, brillenart, datum, anderes})
            lay->addWidget(c);
        name->setDataSource(&daba.kunden_datasource);
        name->setDataField("NAME");
        sphr->setDataSource(&daba.auftrag_datasource);
        sphr->setDataField("SPHR");
        bemerkung->setDataSource(&daba.auftrag_datasource);
        bemerkung->setDataField("BEMERKUNG");
        brillenart->setDataSource(&daba.auftrag_datasource);
        brillenart->setDataField("BRILLENART");
        brillenart->addItems({"Einstärken", "Gleitsicht"});
        datum->setDataSource(&daba.auftrag_datasource);
        datum->setDataField("AUFTRAGDATUM");
        w.show();
        // Keyboard focus and QTest::keyClicks only reach an active window, so every test depends
        // on this wait succeeding before any typing.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    void betrete(QWidget* c)
    {
        c->setFocus();
        // The focus change arrives through events, so it is polled; storing into the column hangs
        // on the focus-out really happening.
        QTRY_VERIFY(c->hasFocus());
    }
    // The plain edit has no binding, so moving the focus to it only gives the bound control that
    // was left its focus-out.
    void verlasse() { betrete(anderes); }
};

} // namespace

class TstDbcontrols : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kavtest::useGermanLocale(); }

    void controlsShowTheCurrentRecord()
    {
        Laden l;
        // The values are written before the window binds, so the controls must read them on first
        // display; customer 1's current order is expected to be order 10.
        l.sql("UPDATE AUFTRAGTAB SET SPHR = 1.1, AUFTRAGDATUM = '2024-03-05', BEMERKUNG = 'Zeile 1' WHERE ANR = 10");
        Fenster f(l.daba);
        QVERIFY(l.k().Locate("KNR", 1));
        QCOMPARE(f.name->text(), QString("Bauer"));
        QCOMPARE(f.name->maxLength(), 30);
        // 1.1 is shown with two decimals and a decimal comma, from the German locale set in
        // initTestCase.
        QCOMPARE(f.sphr->text(), QString("1,10"));
        QCOMPARE(f.sphr->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(f.bemerkung->toPlainText(), QString("Zeile 1"));
        QCOMPARE(f.datum->date(), QDate(2024, 3, 5));
        // Customer 3 has no order, so the order controls go empty and the date reports null
        // instead of keeping the previous value.
        QVERIFY(l.k().Locate("KNR", 3));
        QCOMPARE(f.name->text(), QString("Zimmer"));
        QCOMPARE(f.sphr->text(), QString());
        QVERIFY(f.datum->istNull());
    }

    void passingThroughChangesNothing()
    {
        Laden l;
        Fenster f(l.daba);
        for (QWidget* c : std::initializer_list<QWidget*>{f.name, f.sphr, f.bemerkung, f.brillenart, f.datum}) {
            f.betrete(c);
            f.verlasse();
            // Entering and leaving without typing must leave the order dataset in Browse; the
            // class name in the message tells which control failed.
            QVERIFY2(l.a().State() == DatasetState::Browse, c->metaObject()->className());
        }
        QCOMPARE(l.k().State(), DatasetState::Browse);
        QVERIFY(!l.k().Modified());
    }

    void textReachesTheColumnWhenLeaving()
    {
        Laden l;
        Fenster f(l.daba);
        f.betrete(f.name);
        // selectAll makes the typed name replace the whole current name rather than extend it.
        f.name->selectAll();
        QTest::keyClicks(f.name, "Ernst");
        QCOMPARE(l.k().State(), DatasetState::Edit);
        QVERIFY(!l.k().Modified());  // not stored while typing
        QCOMPARE(l.name(), QString("Ärger"));
        f.verlasse();
        QVERIFY(l.k().Modified());
        QCOMPARE(l.name(), QString("Ernst"));

        f.betrete(f.sphr);
        // The comma is read as the decimal separator under the German locale, giving -2.5.
        QTest::keyClicks(f.sphr, "-2,5");
        f.verlasse();
        QCOMPARE(l.a().FieldByName("SPHR").AsFloat(), -2.5f);
        QCOMPARE(f.sphr->text(), QString("-2,50"));  // shown again with its format
    }

    void postingStoresTheFocusedControlFirst()
    {
        Laden l;
        Fenster f(l.daba);
        // The memo still has the focus when Post is called, so Post itself must first write the
        // text still pending in the focused control.
        f.betrete(f.bemerkung);
        QTest::keyClicks(f.bemerkung, "Etui");
        QVERIFY(f.bemerkung->hasFocus());
        l.a().Post();  // a command button that never takes the focus
        QCOMPARE(l.a().FieldByName("BEMERKUNG").AsString(), QString("Etui"));
        // Counting through a separate query after Commit shows the text reached the database, not
        // just the dataset buffer.
        l.daba.daba_connect.Commit();
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE ANR = 20 AND BEMERKUNG = 'Etui'"), 1);
    }

    void typingIntoAnOrderOfACustomerWithoutOrdersStartsOne()
    {
        Laden l;
        Fenster f(l.daba);
        QVERIFY(l.k().Locate("KNR", 3));
        f.betrete(f.brillenart);
        // Customer 3 has no order, so the first keystroke puts the order dataset into Insert, and
        // the new record takes KNR 3 from the customer.
        QTest::keyClicks(f.brillenart, "Lesebrille");
        QCOMPARE(l.a().State(), DatasetState::Insert);
        QCOMPARE(f.brillenart->currentText(), QString("Lesebrille"));  // the typed text survives
        f.verlasse();
        QCOMPARE(l.a().FieldByName("BRILLENART").AsString(), QString("Lesebrille"));
        QCOMPARE(l.a().FieldByName("KNR").AsInteger(), 3);
    }

    void aBadNumberGoesToTheErrorBox()
    {
        Laden l;
        kavtest::ScriptedBoxes boxen;
        Fenster f(l.daba);
        f.betrete(f.sphr);
        // "x1" is no number: leaving shows exactly one box naming the input, and the text stays
        // pending, so Post throws and the dataset stays in Edit.
        QTest::keyClicks(f.sphr, "x1");
        f.verlasse();
        QCOMPARE(boxen.boxes().size(), 1);
        QVERIFY2(boxen.last().text.contains("x1"), qPrintable(boxen.last().text));
        QVERIFY_THROWS_EXCEPTION(kav::Fehler, l.a().Post());  // and again when posting
        QCOMPARE(l.a().State(), DatasetState::Edit);
    }

    void aSwitchedOffSourceShowsNothingAndTakesNoInput()
    {
        Laden l;
        Fenster f(l.daba);
        // Switching the source off empties the combo box and makes the edits read-only; keystrokes
        // then do not start editing, and switching it on again clears read-only.
        l.daba.auftrag_datasource.setEnabled(false);
        QCOMPARE(f.brillenart->currentText(), QString());
        QVERIFY(f.sphr->isReadOnly());
        QVERIFY(f.bemerkung->isReadOnly());
        f.betrete(f.sphr);
        QTest::keyClicks(f.sphr, "1");
        QCOMPARE(l.a().State(), DatasetState::Browse);
        l.daba.auftrag_datasource.setEnabled(true);
        QVERIFY(!f.sphr->isReadOnly());
    }

    void gridModelListsTheRows()
    {
        Laden l;
        kav::db::DatasetModel m(&l.daba.kunden_datasource);
        // The second list only names the leading columns; NAME and PLZ take their headers from
        // their fields, giving "Name" and "PLZ".
        m.setSpalten({"KNR", "NAME", "PLZ"}, {"Nr."});
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.columnCount(), 3);
        QCOMPARE(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Nr."));
        QCOMPARE(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Name"));
        QCOMPARE(m.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString("PLZ"));
        QCOMPARE(m.data(m.index(0, 1), Qt::DisplayRole).toString(), QString("Ärger"));
        QCOMPARE(m.data(m.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft);  // KNR is marked left-aligned
        QSignalSpy zeile(&m, &kav::db::DatasetModel::aktuelleZeileGeaendert);
        // Choosing row 2 moves the customer dataset to its third record and signals the new row
        // exactly once.
        m.zeileWaehlen(2);
        QCOMPARE(l.name(), QString("Zimmer"));
        QCOMPARE(zeile.count(), 1);
        QCOMPARE(zeile.last().at(0).toInt(), 2);
        l.k().Insert();  // the pending new record shows at its place
        QCOMPARE(m.rowCount(), 4);
        QCOMPARE(m.aktuelleZeile(), 2);
        // A switched-off source shows no rows at all, even with a record pending.
        l.daba.kunden_datasource.setEnabled(false);
        QCOMPARE(m.rowCount(), 0);
    }
};

QTEST_MAIN(TstDbcontrols)
#include "tst_dbcontrols.moc"
