/*
 * Tests the data-bound edit, memo, combo box, date edit and grid model against a customer dataset
 * and an order dataset loaded by Laden. Each test builds its own Laden and a Fenster window whose
 * controls are bound to the two data sources. It then drives them the way a user would, with focus
 * changes, mouse clicks, keystrokes, Tab and the clipboard. Afterwards it checks the dataset
 * state, the Modified flag and the stored field values. In the tests that check error messages, a
 * ScriptedBoxes is created before the window and records each message box shown, so the test can
 * count them and read their text.
 */
#include "database/helper_laden.h"
#include "oberflaeche/dbcontrols.h"
#include "testsupport/scriptedboxes.h"

#include <QApplication>
#include <QClipboard>
#include <QToolButton>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using kav::db::DatasetState;
using kavtest::Laden;

namespace {

// A window with bound controls on the customer's and the order's data sources, and a
// plain edit to move the focus to.
struct Fenster {
    // The layout is installed on w and adopts every control added to it, so w owns the widgets and
    // they are destroyed with the Fenster.
    QWidget w;
    kav::ui::DBEdit* name = new kav::ui::DBEdit;
    kav::ui::DBEdit* sphr = new kav::ui::DBEdit;
    kav::ui::DBMemo* bemerkung = new kav::ui::DBMemo;
    kav::ui::DBComboBox* brillenart = new kav::ui::DBComboBox;
    kav::ui::DBDateEdit* datum = new kav::ui::DBDateEdit;
    kav::ui::DBEdit* pdr = new kav::ui::DBEdit;  // a number edit as the order dialog has them
    // Unbound and left out of control(), so verlasse() can move the focus out of a bound control
    // onto something that stores nothing.
    QLineEdit* anderes = new QLineEdit;

    // Binds name to the customer source and every other control to the order source, then shows
    // the window and waits until it is active, because focus and key events are only delivered to
    // an active window.
    explicit Fenster(TDaba& daba)
    {
        auto* lay = new QVBoxLayout(&w);
        for (QWidget* c : std::initializer_list<QWidget*>{name, sphr, bemerkung, brillenart, datum, pdr, anderes})
            lay->addWidget(c);
        name->setDataSource(&daba.kunden_datasource);
        name->setDataField("NAME");
        sphr->setDataSource(&daba.auftrag_datasource);
        sphr->setDataField("SPHR");
        bemerkung->setDataSource(&daba.auftrag_datasource);
        bemerkung->setDataField("BEMERKUNG");
        brillenart->setDataSource(&daba.auftrag_datasource);
        brillenart->setDataField("BRILLENART");
        // The list holds exactly two entries; comboBoxStoresTheTextAsTyped checks that a typed
        // text is not added, so the count stays 2.
        brillenart->addItems({"Einstärken", "Gleitsicht"});
        datum->setDataSource(&daba.auftrag_datasource);
        datum->setDataField("AUFTRAGDATUM");
        pdr->setDataSource(&daba.auftrag_datasource);
        pdr->setDataField("NPDR");
        // With this validator a typed or pasted dot becomes the decimal comma, as
        // aDotIsTheDecimalSeparator expects.
        pdr->setValidator(new kav::ui::ZahlValidator(pdr));
        // Without this, Tab would insert a tab character into the memo instead of leaving it, and
        // tab() would wait in vain for the focus to move.
        bemerkung->setTabChangesFocus(true);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    // Focus changes can arrive through the event loop, so QTRY_VERIFY keeps polling until the
    // control really has the focus.
    void betrete(QWidget* c)
    {
        c->setFocus();
        QTRY_VERIFY(c->hasFocus());
    }
    void verlasse() { betrete(anderes); }
    // As the user does it: a click into the control, and Tab to leave it.
    void anklicken(QWidget* c)
    {
        // An editable combo box takes the click in its line edit, near the left edge and halfway
        // down, while the wait checks the combo box itself.
        QWidget* ziel = c;
        if (auto* box = qobject_cast<QComboBox*>(c))
            ziel = box->lineEdit();
        QTest::mouseClick(ziel, Qt::LeftButton, {}, QPoint(6, ziel->height() / 2));
        QTRY_VERIFY(c->hasFocus());
    }
    // Sends Tab to whatever holds the focus and waits until the focus has moved; if the control
    // keeps the focus, the wait fails the test.
    void tab()
    {
        QWidget* vorher = QApplication::focusWidget();
        QTest::keyClick(vorher, Qt::Key_Tab);
        QTRY_VERIFY(QApplication::focusWidget() != vorher);
    }
    // Accepts either "class name:FIELD" or just the field name and returns the first match in the
    // fixed order listed, or nullptr if none matches; for example "BRILLENART" yields brillenart.
    QWidget* control(const QString& name)
    {
        for (QWidget* c : std::initializer_list<QWidget*>{this->name, sphr, bemerkung, brillenart, datum, pdr})
            if (c->metaObject()->className() + QString(":") + controlFeld(c) == name || controlFeld(c) == name)
                return c;
        return nullptr;
    }
    static QString controlFeld(QWidget* c)
    {
        // Only bound controls implement GebundenesControl, so a plain widget yields an empty field
        // name.
        if (auto* g = dynamic_cast<kav::ui::GebundenesControl*>(c))
            return g->bindung().dataField();
        return {};
    }
};

} // namespace

class TstDbcontrols : public QObject {
    Q_OBJECT
private slots:
    // A German locale makes the expected display a decimal comma and dates as dd.MM.yyyy.
    void initTestCase() { kavtest::useGermanLocale(); }

    // Customer 1 shows order 10 with SPHR formatted to two decimals, so 1.1 appears as "1,10",
    // right-aligned. Customer 3 has no order, so the order controls go empty and the date is null.
    void controlsShowTheCurrentRecord()
    {
        Laden l;
        l.sql("UPDATE AUFTRAGTAB SET SPHR = 1.1, AUFTRAGDATUM = '2024-03-05', BEMERKUNG = 'Zeile 1' WHERE ANR = 10");
        Fenster f(l.daba);
        QVERIFY(l.k().Locate("KNR", 1));
        QCOMPARE(f.name->text(), QString("Bauer"));
        QCOMPARE(f.name->maxLength(), 30);
        QCOMPARE(f.sphr->text(), QString("1,10"));
        QCOMPARE(f.sphr->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(f.bemerkung->toPlainText(), QString("Zeile 1"));
        QCOMPARE(f.datum->date(), QDate(2024, 3, 5));
        QVERIFY(l.k().Locate("KNR", 3));
        QCOMPARE(f.name->text(), QString("Zimmer"));
        QCOMPARE(f.sphr->text(), QString());
        QVERIFY(f.datum->istNull());
    }

    // The order dataset must stay in Browse after focus enters and leaves each order control; the
    // class name is the failure message, so it names the control that started an edit.
    void passingThroughChangesNothing()
    {
        Laden l;
        Fenster f(l.daba);
        for (QWidget* c : std::initializer_list<QWidget*>{f.name, f.sphr, f.bemerkung, f.brillenart, f.datum}) {
            f.betrete(c);
            f.verlasse();
            QVERIFY2(l.a().State() == DatasetState::Browse, c->metaObject()->className());
        }
        QCOMPARE(l.k().State(), DatasetState::Browse);
        QVERIFY(!l.k().Modified());
    }

    // Entering and leaving, or typing and taking it back, is no change: the record is not
    // modified, so no save question and no "save first" refusal follows.
    void onlyARealChangeModifies_data()
    {
        // Each row names the control by its field and gives the keys to press in it.
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("tasten");  // "^" selects all, "<" is Backspace
        QTest::newRow("edit, passing") << "NAME" << "";
        QTest::newRow("edit, typed and taken back") << "NAME" << "x<";
        // Retyping "1,1" over the shown "1,10" gives the stored value 1.1 again, so nothing counts
        // as a change.
        QTest::newRow("number, same value retyped") << "SPHR" << "^1,1";
        QTest::newRow("memo, typed and taken back") << "BEMERKUNG" << "x<";
        QTest::newRow("combo box, text in its list") << "BRILLENART" << "";
        QTest::newRow("combo box, retyped") << "BRILLENART" << "^Gleitsicht";
        QTest::newRow("date, passing") << "AUFTRAGDATUM" << "";
        // "5.3.2024" is a different spelling of the stored 2024-03-05, so it is the same date and
        // no change.
        QTest::newRow("date, same date retyped") << "AUFTRAGDATUM" << "^5.3.2024";
    }
    void onlyARealChangeModifies()
    {
        QFETCH(QString, feld);
        QFETCH(QString, tasten);
        Laden l;
        // The values are committed and the dataset refreshed so that they count as the stored
        // state, not as pending edits.
        l.sql("UPDATE AUFTRAGTAB SET SPHR = 1.1, AUFTRAGDATUM = '2024-03-05', BEMERKUNG = 'Etui', "
              "BRILLENART = 'Gleitsicht' WHERE ANR = 10");
        l.daba.daba_connect.Commit();
        l.a().Refresh();
        kavtest::ScriptedBoxes boxen;
        Fenster f(l.daba);
        QVERIFY(l.k().Locate("KNR", 1));
        QVERIFY(l.a().Locate("ANR", 10));
        QWidget* c = f.control(feld);
        QVERIFY(c);
        f.anklicken(c);
        // Interprets the key string: "^" is Ctrl+A, "<" is Backspace, and every other character is
        // typed as it stands.
        for (QChar t : tasten) {
            if (t == '^')
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            else if (t == '<')
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
            else
                QTest::keyClicks(QApplication::focusWidget(), QString(t));
        }
        f.tab();
        QVERIFY(!l.a().Modified());
        QVERIFY(!l.k().Modified());
        // No message box was shown, neither a save question nor an error.
        QVERIFY(boxen.boxes().isEmpty());
        QCOMPARE(l.a().FieldByName("BRILLENART").AsString(), QString("Gleitsicht"));
        QCOMPARE(l.a().FieldByName("AUFTRAGDATUM").AsDate(), QDate(2024, 3, 5));
    }

    // The combo box keeps the typed spelling; the list's spelling is no correction.
    void comboBoxStoresTheTextAsTyped_data()
    {
        QTest::addColumn<QString>("getippt");
        QTest::newRow("lower case") << "gleitsicht";
        QTest::newRow("upper case") << "GLEITSICHT";
        QTest::newRow("as listed") << "Gleitsicht";
    }
    // The field receives exactly the typed spelling, even when only the case differs from a list
    // entry such as "Gleitsicht".
    void comboBoxStoresTheTextAsTyped()
    {
        QFETCH(QString, getippt);
        Laden l;
        Fenster f(l.daba);
        QVERIFY(l.k().Locate("KNR", 1));
        f.anklicken(f.brillenart);
        QTest::keyClicks(f.brillenart, getippt);
        f.tab();
        QCOMPARE(l.a().FieldByName("BRILLENART").AsString(), getippt);
        QCOMPARE(f.brillenart->currentText(), getippt);
        QCOMPARE(f.brillenart->count(), 2);
    }

    // On a decimal-comma locale a dot is the decimal separator too, typed or pasted.
    void aDotIsTheDecimalSeparator_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<bool>("einfuegen");
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("wert");
        QTest::newRow("typed sphere") << "1.25" << false << "1,25" << 1.25f;
        QTest::newRow("typed PD") << "32.5" << false << "32,5" << 32.5f;
        QTest::newRow("pasted") << "-0.75" << true << "-0,75" << -0.75f;
        QTest::newRow("comma as before") << "31,5" << false << "31,5" << 31.5f;
    }
    // Exact float comparison works here because 1.25, 32.5, -0.75 and 31.5 are all exactly
    // representable in binary.
    void aDotIsTheDecimalSeparator()
    {
        QFETCH(QString, eingabe);
        QFETCH(bool, einfuegen);
        QFETCH(QString, text);
        QFETCH(float, wert);
        Laden l;
        Fenster f(l.daba);
        QVERIFY(l.k().Locate("KNR", 1));
        f.anklicken(f.pdr);
        if (einfuegen) {
            // Pasting goes through the system clipboard and Ctrl+V, so the validator also sees a
            // text inserted in one piece.
            QApplication::clipboard()->setText(eingabe);
            QTest::keyClick(f.pdr, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(f.pdr, eingabe);
        }
        QCOMPARE(f.pdr->text(), text);
        f.tab();
        QCOMPARE(l.a().FieldByName("NPDR").AsFloat(), wert);
    }

    // A date typed in full is stored as typed; a text that is no date is refused and
    // stays as typed, and nothing is stored.
    void aTypedDateIsTakenAsTyped_data()
    {
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QDate>("datum");  // invalid: refused
        QTest::newRow("dd.MM.yyyy") << "07.10.2023" << QDate(2023, 10, 7);
        QTest::newRow("d.M.yyyy") << "7.3.2023" << QDate(2023, 3, 7);
        QTest::newRow("mixed") << "17.3.2023" << QDate(2023, 3, 17);
        // 31 February does not exist; the following rows show that month 13, a two-digit year and
        // a missing year are refused as well.
        QTest::newRow("no such day") << "31.02.2023" << QDate();
        QTest::newRow("month 13") << "07.13.2023" << QDate();
        QTest::newRow("two-digit year") << "7.3.23" << QDate();
        QTest::newRow("no year") << "07.10." << QDate();
    }
    // A valid entry is stored and shown again in the dd.MM.yyyy format, so "7.3.2023" reappears as
    // "07.03.2023". An invalid one raises a single box, leaves the typed text, keeps the old
    // 2023-10-05 and makes Post throw kav::Fehler.
    void aTypedDateIsTakenAsTyped()
    {
        QFETCH(QString, getippt);
        QFETCH(QDate, datum);
        Laden l;
        l.sql("UPDATE AUFTRAGTAB SET AUFTRAGDATUM = '2023-10-05' WHERE ANR = 10");
        l.daba.daba_connect.Commit();
        l.a().Refresh();
        kavtest::ScriptedBoxes boxen;
        Fenster f(l.daba);
        QVERIFY(l.k().Locate("KNR", 1));
        QVERIFY(l.a().Locate("ANR", 10));
        QCOMPARE(f.datum->text(), QString("05.10.2023"));
        f.anklicken(f.datum);
        QTest::keyClick(f.datum, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.datum, getippt);
        // Before leaving, the control shows the raw keystrokes and does not reformat them while
        // typing.
        QCOMPARE(f.datum->text(), getippt);
        f.tab();
        if (datum.isValid()) {
            QVERIFY(boxen.boxes().isEmpty());
            QCOMPARE(l.a().FieldByName("AUFTRAGDATUM").AsDate(), datum);
            QCOMPARE(f.datum->text(), datum.toString("dd.MM.yyyy"));
        } else {
            QCOMPARE(boxen.boxes().size(), 1);
            QCOMPARE(boxen.last().text.trimmed(), "„" + getippt + "“ ist kein gültiges Datum.");
            QCOMPARE(f.datum->text(), getippt);
            QCOMPARE(l.a().FieldByName("AUFTRAGDATUM").AsDate(), QDate(2023, 10, 5));
            QVERIFY_THROWS_EXCEPTION(kav::Fehler, l.a().Post());
        }
    }

    // The calendar popup opened by "Kalenderknopf" has a "Heute" button that sets today's date and
    // closes it, and a "Loeschen" button that empties the date; each value reaches the column when
    // the focus leaves.
    void theCalendarKeepsTodayAndClear()
    {
        Laden l;
        Fenster f(l.daba);
        QVERIFY(l.k().Locate("KNR", 1));
        f.anklicken(f.datum);
        auto* knopf = f.datum->findChild<QToolButton*>("Kalenderknopf");
        QVERIFY(knopf);
        QTest::mouseClick(knopf, Qt::LeftButton);
        QWidget* fenster = f.datum->kalenderFenster();
        QTRY_VERIFY(fenster->isVisible());
        // The buttons lie below the month, none over its sixth week.
        auto* heute = fenster->findChild<QPushButton*>("Heute");
        auto* kalender = f.datum->calendarWidget();
        QVERIFY(heute->geometry().top() >= kalender->geometry().bottom());
        // A calendar at least as tall as its size hint has room for a sixth week row, which the
        // Heute button would otherwise cover.
        QVERIFY(kalender->height() >= kalender->sizeHint().height());
        QTest::mouseClick(heute, Qt::LeftButton);
        QTRY_VERIFY(!fenster->isVisible());
        QCOMPARE(f.datum->date(), QDate::currentDate());
        f.verlasse();
        QCOMPARE(l.a().FieldByName("AUFTRAGDATUM").AsDate(), QDate::currentDate());

        f.anklicken(f.datum);
        QTest::mouseClick(knopf, Qt::LeftButton);
        QTRY_VERIFY(fenster->isVisible());
        QTest::mouseClick(fenster->findChild<QPushButton*>("Loeschen"), Qt::LeftButton);
        QTRY_VERIFY(!fenster->isVisible());
        QVERIFY(f.datum->istNull());
        f.verlasse();
        QVERIFY(l.a().FieldByName("AUFTRAGDATUM").IsNull());
    }

    // Nothing that is not a finite single-precision number reaches the column.
    void numbersAreFinite_data()
    {
        QTest::addColumn<QString>("getippt");
        QTest::newRow("nan") << "nan";
        QTest::newRow("inf") << "inf";
        // 1e39 is above the largest single-precision value of about 3.4e38, so it cannot be stored
        // in a float column.
        QTest::newRow("beyond single") << "1e39";
        QTest::newRow("beyond single, negative") << "-1e39";
    }
    void numbersAreFinite()
    {
        QFETCH(QString, getippt);
        Laden l;
        kavtest::ScriptedBoxes boxen;
        Fenster f(l.daba);
        QVERIFY(l.k().Locate("KNR", 1));
        f.anklicken(f.sphr);
        QTest::keyClicks(f.sphr, getippt);
        f.tab();
        QCOMPARE(boxen.boxes().size(), 1);
        // The number message quotes the text with plain single quotes, while the date message uses
        // German quotation marks.
        QCOMPARE(boxen.last().text.trimmed(), "'" + getippt + "' ist kein gültiger Gleitkommawert.");
        QVERIFY(l.a().FieldByName("SPHR").IsNull());
        // Nor by any other way into the record.
        for (double x : {qQNaN(), qInf(), -qInf(), 1e39})
            QVERIFY_THROWS_EXCEPTION(kav::Fehler, l.a().FieldByName("SPHL").SetValue(x));
        QVERIFY(l.a().FieldByName("SPHL").IsNull());
    }

    // With no Locate the first customer, "Ärger", is current. Typing puts the dataset in Edit, but
    // the value reaches the field only when the focus leaves.
    void textReachesTheColumnWhenLeaving()
    {
        Laden l;
        Fenster f(l.daba);
        f.betrete(f.name);
        f.name->selectAll();
        QTest::keyClicks(f.name, "Ernst");
        QCOMPARE(l.k().State(), DatasetState::Edit);
        QVERIFY(!l.k().Modified());  // not stored while typing
        QCOMPARE(l.name(), QString("Ärger"));
        f.verlasse();
        QVERIFY(l.k().Modified());
        QCOMPARE(l.name(), QString("Ernst"));

        f.betrete(f.sphr);
        QTest::keyClicks(f.sphr, "-2,5");
        f.verlasse();
        QCOMPARE(l.a().FieldByName("SPHR").AsFloat(), -2.5f);
        // The stored -2.5 is formatted again with two decimals once the focus has left.
        QCOMPARE(f.sphr->text(), QString("-2,50"));  // shown again with its format
    }

    // Post, called while the memo still has the focus and holds unstored text, first takes that
    // text into the field, so the committed order 20 contains it.
    void postingStoresTheFocusedControlFirst()
    {
        Laden l;
        Fenster f(l.daba);
        f.betrete(f.bemerkung);
        QTest::keyClicks(f.bemerkung, "Etui");
        QVERIFY(f.bemerkung->hasFocus());
        l.a().Post();  // a command button that never takes the focus
        QCOMPARE(l.a().FieldByName("BEMERKUNG").AsString(), QString("Etui"));
        l.daba.daba_connect.Commit();
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE ANR = 20 AND BEMERKUNG = 'Etui'"), 1);
    }

    // Customer 3 has no order, so typing into the order's combo box starts an Insert. The typed
    // text survives that switch, and the new order gets KNR 3.
    void typingIntoAnOrderOfACustomerWithoutOrdersStartsOne()
    {
        Laden l;
        Fenster f(l.daba);
        QVERIFY(l.k().Locate("KNR", 3));
        f.betrete(f.brillenart);
        QTest::keyClicks(f.brillenart, "Lesebrille");
        QCOMPARE(l.a().State(), DatasetState::Insert);
        QCOMPARE(f.brillenart->currentText(), QString("Lesebrille"));  // the typed text survives
        f.verlasse();
        QCOMPARE(l.a().FieldByName("BRILLENART").AsString(), QString("Lesebrille"));
        QCOMPARE(l.a().FieldByName("KNR").AsInteger(), 3);
    }

    // An unparsable number raises one box that quotes the text. Post then throws again, and the
    // dataset stays in Edit, so the entry is not lost.
    void aBadNumberGoesToTheErrorBox()
    {
        Laden l;
        kavtest::ScriptedBoxes boxen;
        Fenster f(l.daba);
        f.betrete(f.sphr);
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
        // A disabled source empties the combo box and makes the edits read-only, so keystrokes
        // start no edit; enabling the source again lifts the read-only state.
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

    // setSpalten takes the columns and then the headers by position: "Nr." labels KNR, and NAME
    // and PLZ, given no header, show "Name" and "PLZ".
    void gridModelListsTheRows()
    {
        Laden l;
        kav::ui::DatasetModel m(&l.daba.kunden_datasource);
        m.setSpalten({"KNR", "NAME", "PLZ"}, {"Nr."});
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.columnCount(), 3);
        QCOMPARE(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Nr."));
        QCOMPARE(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Name"));
        QCOMPARE(m.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString("PLZ"));
        QCOMPARE(m.data(m.index(0, 1), Qt::DisplayRole).toString(), QString("Ärger"));
        QCOMPARE(m.data(m.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft);  // KNR is marked left-aligned
        QSignalSpy zeile(&m, &kav::ui::DatasetModel::aktuelleZeileGeaendert);
        // Choosing row 2 moves the customer dataset to its third record, "Zimmer", and emits
        // aktuelleZeileGeaendert exactly once with 2.
        m.zeileWaehlen(2);
        QCOMPARE(l.name(), QString("Zimmer"));
        QCOMPARE(zeile.count(), 1);
        QCOMPARE(zeile.last().at(0).toInt(), 2);
        // The pending inserted record appears as an extra row at the current position, so the
        // model has 4 rows and the current row is still 2.
        l.k().Insert();  // the pending new record shows at its place
        QCOMPARE(m.rowCount(), 4);
        QCOMPARE(m.aktuelleZeile(), 2);
        l.daba.kunden_datasource.setEnabled(false);
        QCOMPARE(m.rowCount(), 0);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot as a test; the
// moc include is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstDbcontrols)
#include "tst_dbcontrols.moc"
