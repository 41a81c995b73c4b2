/*
 * Tests the customer edit dialog against a test database through the Kundenfenster helper. The
 * helper opens the customer dialog and the customer list, records every message box shown and
 * answers the next one as told. Tests act through clicks, typed keys and direct handler calls.
 * They then check the dataset's state, the rows actually stored (f.gespeichert), the customer
 * number counter and its number range file. Several tests use a second connection to change rows
 * as another workstation would, between the dialog reading and saving. Tests involving orders also
 * create the order dialog, whose address they set in the global Dlg_AuftragEdit.
 */
#include "customers/auftragedit.h"
#include "helper_kundenfenster.h"
#include "oberflaeche/datensatzgrid.h"
#include "oberflaeche/meldungen.h"
#include "settings/picklist.h"
#include "testsupport/einfuegen.h"
#include "testsupport/testdb.h"

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QPlainTextEdit>

using kav::Antwort;
using kav::Meldungsart;
using kav::db::DatasetState;
using kavtest::Einfuegeweg;
using kavtest::Kundenfenster;

namespace {

// Grabs the grid's viewport as an image and reads one pixel 3 pixels inside the cell's right edge,
// at the cell's vertical centre. The tests use this to check the row's background colour.
QColor pixelInZeile(QTableView* grid, int zeile, int spalte)
{
    const QRect r = grid->visualRect(grid->model()->index(zeile, spalte));
    const QImage bild = grid->viewport()->grab().toImage();
    return bild.pixelColor(r.right() - 3, r.center().y());
}

// Focuses the editor, selects its whole content and types the text key by key, so the new text
// replaces the old one. The field is not left afterwards, which is how the tests produce a change
// "still being typed".
void tippe(kav::ui::DBEdit* e, const QString& text)
{
    Kundenfenster::betrete(e);
    e->selectAll();
    QTest::keyClicks(e, text);
}

// The shop's order dialog while a test runs.
struct Auftragsfenster {
    // The constructor sets the global Dlg_AuftragEdit to this dialog before FormCreate runs, and
    // the destructor clears it again. Copying is deleted because the global holds this object's
    // address.
    TDlg_AuftragEdit dlg;
    Auftragsfenster()
    {
        Dlg_AuftragEdit = &dlg;
        dlg.FormCreate();
    }
    ~Auftragsfenster() { Dlg_AuftragEdit = nullptr; }
    Auftragsfenster(const Auftragsfenster&) = delete;
    Auftragsfenster& operator=(const Auftragsfenster&) = delete;
};

} // namespace

class TstKundenedit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kavtest::useGermanLocale(); }

    // The expected numbers show the search from the counter. A counter of 0 or below starts at 1.
    // Numbers of existing customers are skipped (5, 6, 7 taken gives 8). Numbers still used in
    // orders of customers no longer present are skipped too (orders of 1 and 2, customer 4,
    // counter 1 gives 3).
    void newCustomerTakesTheNextFreeNumber_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<int>("zaehler");
        QTest::addColumn<int>("erwartet");
        QTest::newRow("empty shop, counter 1") << QStringList{} << 1 << 1;
        QTest::newRow("counter 0") << QStringList{} << 0 << 1;
        QTest::newRow("counter negative") << QStringList{} << -7 << 1;
        QTest::newRow("5, 6, 7 taken")
            << QStringList{"INSERT INTO KUNDENTAB (KNR, NAME) VALUES (5, 'A')",
                           "INSERT INTO KUNDENTAB (KNR, NAME) VALUES (6, 'B')",
                           "INSERT INTO KUNDENTAB (KNR, NAME) VALUES (7, 'C')"}
            << 5 << 8;
        QTest::newRow("orders of deleted customers 1 and 2")
            << QStringList{"INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (1, 1)",
                           "INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (2, 2)",
                           "INSERT INTO KUNDENTAB (KNR, NAME) VALUES (4, 'D')"}
            << 1 << 3;
    }
    void newCustomerTakesTheNextFreeNumber()
    {
        QFETCH(QStringList, sql);
        QFETCH(int, zaehler);
        QFETCH(int, erwartet);
        // With a statement list, the window opens on a database built from those statements, so an
        // empty list gives the empty shop of the first rows.
        Kundenfenster f(sql);
        GetNummernkreis()->Set_Kundennummer(zaehler);
        f.edit->BTN_NeuerKunde->click();
        QVERIFY(f.edit->neuerkunde);
        QCOMPARE(f.k().State(), DatasetState::Insert);
        QVERIFY(f.k().Modified());
        QCOMPARE(f.knr(), erwartet);
        QCOMPARE(f.edit->DBED_Kundennummer->text(), QString::number(erwartet));
        QCOMPARE(GetNummernkreis()->Get_Kundennummer(), erwartet);  // not yet advanced
        // The new record gets today's date, and its three flags hold 0 rather than NULL.
        QCOMPARE(f.k().FieldByName("AUFDATUM").AsDate(), QDate::currentDate());
        for (const char* feld : {"WERBUNGERLAUBT", "PRIVAT", "ZBEFREIT"}) {
            QVERIFY(!f.k().FieldByName(feld).IsNull());
            QCOMPARE(f.k().FieldByName(feld).AsInteger(), 0);
        }
        QVERIFY(f.boxen.boxes().isEmpty());
    }

    void numberTakenByAnotherWorkstationIsSkipped()
    {
        Kundenfenster f;
        // Stored and committed elsewhere after this window read its customers.
        {
            // A separate connection to the same database file. Leaving the block after Commit ends
            // it before the dialog looks for a number.
            kav::fb::Verbindung andere(QString(), f.laden.pfad, "SYSDBA", "x");
            andere.ausfuehren("INSERT INTO KUNDENTAB (KNR, NAME) VALUES (6, 'Nachbar')");
            andere.Commit();
        }
        // The window's data predates the other insert, yet the search sees it. Counter 4 stays at
        // 4 because 4 is free. Counter 5 skips the existing 5 and the other workstation's 6 to
        // reach 7.
        GetNummernkreis()->Set_Kundennummer(4);
        f.edit->Check_NextKundennummer();
        QCOMPARE(GetNummernkreis()->Get_Kundennummer(), 4);
        GetNummernkreis()->Set_Kundennummer(5);
        f.edit->Check_NextKundennummer();
        QCOMPARE(GetNummernkreis()->Get_Kundennummer(), 7);
    }

    // Both workstations gave out number 4; the other one stored its customer first.
    void aNumberTakenMeanwhileIsReplacedOnSave()
    {
        // Without a configured test server, the test returns at once and passes without checking
        // anything.
        if (kavtest::testServer().isEmpty())
            return;
        Kundenfenster f(Kundenfenster::laden_(), true);
        QVERIFY(QDir().mkpath(GetAppEnvironment()->Get_Datenbankpfad(1)));  // for the number range file
        GetNummernkreis()->Set_Kundennummer(4);
        Kundenfenster::aktiv(f.edit.get());
        f.edit->BTN_NeuerKunde->click();
        QCOMPARE(f.knr(), 4);
        tippe(f.edit->DBED_Name, "Neumann");
        {
            // The other connection takes 4, the number the dialog shows, and also 6, plus an order
            // of a customer 7 who does not exist. On save, 4 is taken, 5 is an existing customer,
            // 6 is taken and 7 still has an order, so the customer is stored as 8. The counter
            // then moves on to 9, and the number range file is written with that value.
            auto andere = f.laden.andere();
            andere->ausfuehren("INSERT INTO KUNDENTAB (KNR, NAME) VALUES (4, 'Nachbar')");
            andere->ausfuehren("INSERT INTO KUNDENTAB (KNR, NAME) VALUES (6, 'Nachbar')");
            andere->ausfuehren("INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (40, 7)");  // of a deleted customer
            andere->Commit();
        }
        f.edit->BTN_KundeSpeichern->click();
        // The customer may have been told number 4.
        QCOMPARE(f.boxen.boxes().size(), 1);
        QCOMPARE(f.boxen.last().art, Meldungsart::Information);
        QCOMPARE(f.boxen.last().text, kav::meldung::infoText("Die Kundennummer 4 wurde inzwischen an einem anderen "
                                                             "Arbeitsplatz vergeben. Der Kunde wurde unter der Nummer 8 gespeichert."));
        QVERIFY(!f.edit->neuerkunde);
        QCOMPARE(f.k().State(), DatasetState::Browse);
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 8 AND NAME = 'Neumann'"), 1);
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE NAME = 'Nachbar'"), 2);
        QCOMPARE(f.edit->DBED_Kundennummer->text(), QString("8"));
        QCOMPARE(GetNummernkreis()->Get_Kundennummer(), 9);
        QVERIFY(kavtest::readBytes(f.nummernkreisDatei()).contains("NextKundennr=9\r\n"));
    }

    void savingANewCustomerAdvancesAndWritesTheNumberRange()
    {
        Kundenfenster f;
        // The file holds a comment, other counters and a foreign section. The checks below expect
        // that saving rewrites only NextKundennr and keeps every other line with its \r\n endings.
        kavtest::writeBytes(f.nummernkreisDatei(), "; Nummern\r\n[NummernkreisKonfig]\r\nNextKundennr=4\r\n"
                                                   "NextAuftragsnr=77\r\nNextRechnungsnr=12\r\n[Fremd]\r\nx=1\r\n");
        GetNummernkreis()->Set_Kundennummer(4);
        Kundenfenster::aktiv(f.edit.get());
        f.edit->BTN_NeuerKunde->click();
        QCOMPARE(f.knr(), 4);
        tippe(f.edit->DBED_Name, "Neumann");
        f.edit->BTN_KundeSpeichern->click();  // the name is still being typed: stored by the post
        QVERIFY(!f.edit->neuerkunde);
        QCOMPARE(f.k().State(), DatasetState::Browse);
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 4 AND NAME = 'Neumann'"), 1);
        QCOMPARE(GetNummernkreis()->Get_Kundennummer(), 5);
        const QByteArray ini = kavtest::readBytes(f.nummernkreisDatei());
        QVERIFY2(ini.contains("NextKundennr=5\r\n"), ini.constData());
        QVERIFY(ini.contains("NextAuftragsnr=77\r\n"));
        QVERIFY(ini.contains("NextRechnungsnr=12\r\n"));
        QVERIFY(ini.contains("; Nummern\r\n"));
        QVERIFY(ini.contains("[Fremd]\r\nx=1\r\n"));
        // The order data source is enabled again once the new customer is stored. The test further
        // down shows it switched off while the customer is pending.
        QVERIFY(f.laden.daba.auftrag_datasource.Enabled());
    }

    // "Kunde speichern" settles a pending new order whose number another workstation took
    // meanwhile: nothing of the save counts, and both records show as unsaved again.
    void aSaveIsAllOrNothing()
    {
        // Customer 1 is current, and an order 30 is inserted but not yet posted when the other
        // workstation deletes the customer's row.
        Kundenfenster f;
        QVERIFY(f.k().Locate("KNR", 1));
        f.a().Insert();
        f.a().FieldByName("ANR").SetAsInteger(30);
        f.a().FieldByName("BRILLENART").SetAsString("Fernbrille");
        {
            // The customer's row, deleted at another workstation meanwhile.
            auto andere = f.laden.andere();
            andere->ausfuehren("DELETE FROM KUNDENTAB WHERE KNR = 1");
            andere->Commit();
        }
        Kundenfenster::aktiv(f.edit.get());
        tippe(f.edit->DBED_Ort, "Hamburg");
        try {
            // The handler is called directly so that the thrown kav::Fehler is caught by this try
            // block.
            f.edit->BTN_KundeSpeichernClick();
            QFAIL("saved");
        } catch (const kav::Fehler& e) {
            QCOMPARE(e.text(), kav::db::Dataset::kAnderswoGeaendert);
        }
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE ORT = 'Hamburg'"), 0);
        // Only customer 1's two earlier orders are in the table. The pending order 30 was not
        // stored by the failed save.
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE KNR = 1"), 2);
        QCOMPARE(f.k().State(), DatasetState::Edit);
        QVERIFY(f.k().Modified());
        QCOMPARE(f.edit->DBED_Ort->text(), QString("Hamburg"));
        QCOMPARE(f.a().State(), DatasetState::Insert);
        QVERIFY(f.a().Modified());
        QCOMPARE(f.a().FieldByName("BRILLENART").AsString(), QString("Fernbrille"));

        // Stored again there, the same save stores the customer; the order is its own
        // window's to save.
        {
            auto andere = f.laden.andere();
            andere->ausfuehren("INSERT INTO KUNDENTAB (KNR, NAME) VALUES (1, 'Bauer')");
            andere->Commit();
        }
        f.edit->BTN_KundeSpeichern->click();
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 1 AND ORT = 'Hamburg'"), 1);
        QVERIFY(!f.k().Modified());
        QCOMPARE(f.a().State(), DatasetState::Insert);
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE ANR = 30"), 0);
    }

    // The database server stops while a changed customer is open: the save and the save
    // at closing say in German what happened, with the server's own text below, and what
    // was typed stays on the screen.
    void aLostServerIsExplainedInGerman()
    {
        // A database server of the test's own that it can stop. Without it being ready, the test
        // returns and passes unchecked.
        kavtest::EigenerServer server;
        if (!server.bereit())
            return;
        Kundenfenster f(Kundenfenster::laden_(), true);
        QVERIFY(f.k().Locate("KNR", 1));
        Kundenfenster::aktiv(f.edit.get());
        tippe(f.edit->DBED_Ort, "Hamburg");
        server.anhalten();

        const QString unterbrochen = "Die Verbindung zum Datenbankserver wurde unterbrochen.\n\n";
        try {
            f.edit->BTN_KundeSpeichernClick();
            QFAIL("saved");
        } catch (const kav::Fehler& e) {
            QCOMPARE(e.text(), unterbrochen + "Error reading data from the connection.");
        }
        QCOMPARE(f.k().State(), DatasetState::Edit);
        QCOMPARE(f.edit->DBED_Ort->text(), QString("Hamburg"));

        // Closing with unsaved changes asks first, and Yes is preset. The failed save then shows
        // as a second box of type Fehler, and the window stays open with the typed text.
        f.boxen.setNextAnswer(Antwort::Ja);
        f.edit->BTN_Schliessen->click();
        QCOMPARE(f.boxen.boxes().size(), 2);
        QCOMPARE(f.boxen.last().art, Meldungsart::Fehler);
        QCOMPARE(f.boxen.last().text, unterbrochen + "Error writing data to the connection.");
        QVERIFY(f.edit->isVisible());

        // Another workstation finds no server at all.
        try {
            // A new connection now fails at once with the German text for an unreachable server,
            // followed by the server library's own message.
            f.laden.andere();
            QFAIL("attached");
        } catch (const kav::Fehler& e) {
            QVERIFY2(e.text().startsWith("Der Datenbankserver ist nicht erreichbar.\n\nUnable to complete network request"),
                     qPrintable(e.text()));
        }
    }

    void saveWithoutNameIsRefused()
    {
        Kundenfenster f;
        f.edit->BTN_NeuerKunde->click();
        f.edit->BTN_KundeSpeichern->click();
        QCOMPARE(f.boxen.boxes().size(), 1);
        QCOMPARE(f.boxen.last().art, Meldungsart::Information);
        QCOMPARE(f.boxen.last().text, kav::meldung::infoText("Zuerst Kundenname eingeben!"));
        QVERIFY(f.edit->neuerkunde);
        QCOMPARE(f.k().State(), DatasetState::Insert);
        // Still only the four customers of the test data are stored. The counter stays at 4, the
        // number "Neuer Kunde" picked, and no number range file is written.
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB"), 4);
        QCOMPARE(GetNummernkreis()->Get_Kundennummer(), 4);
        QVERIFY(!QFile::exists(f.nummernkreisDatei()));
    }

    void savingAnExistingCustomerPostsAndCommits()
    {
        Kundenfenster f;
        QVERIFY(f.k().Locate("KNR", 1));
        Kundenfenster::aktiv(f.edit.get());
        tippe(f.edit->DBED_Ort, "Potsdam");
        f.edit->BTN_KundeSpeichern->click();
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 1 AND ORT = 'Potsdam'"), 1);
        QVERIFY(!QFile::exists(f.nummernkreisDatei()));  // only a new customer writes the range
        // The counter stays at its starting value of 1. Only "Neuer Kunde" moves it to a free
        // number, and only saving a new customer moves it past that number.
        QCOMPARE(GetNummernkreis()->Get_Kundennummer(), 1);
    }

    void newCustomerCommandRefuses_data()
    {
        QTest::addColumn<bool>("kunde");
        QTest::addColumn<QString>("text");
        QTest::newRow("customer changed") << true << "Zuerst Kundendaten speichern!";
        QTest::newRow("order changed") << false << "Zuerst Auftragsdaten speichern!";
    }
    void newCustomerCommandRefuses()
    {
        QFETCH(bool, kunde);
        QFETCH(QString, text);
        Kundenfenster f;
        QVERIFY(f.k().Locate("KNR", 1));
        Kundenfenster::aktiv(f.edit.get());
        // Either the customer's place is typed without leaving the field, or order 1's glasses
        // type is changed straight in the order dataset. Both must stop "Neuer Kunde" with the
        // matching message.
        if (kunde) {
            tippe(f.edit->DBED_Ort, "Potsdam");  // typed, not yet left: counts as a change
        } else {
            f.a().Edit();
            f.a().FieldByName("BRILLENART").SetAsString("Lesebrille");
        }
        f.edit->BTN_NeuerKunde->click();
        QCOMPARE(f.boxen.boxes().size(), 1);
        QCOMPARE(f.boxen.last().text, kav::meldung::infoText(text));
        QVERIFY(!f.edit->neuerkunde);
        QCOMPARE(f.knr(), 1);
    }

    // "Neuer Auftrag" sees the text being typed: the customer counts as changed.
    void newOrderCommandSeesTheTextBeingTyped()
    {
        Kundenfenster f;
        TDlg_AuftragEdit auftrag;
        // The global is cleared right after the click, before any failing QCOMPARE returns and
        // leaves it pointing at this destroyed local dialog.
        Dlg_AuftragEdit = &auftrag;
        auftrag.FormCreate();
        QVERIFY(f.k().Locate("KNR", 1));
        Kundenfenster::aktiv(f.edit.get());
        tippe(f.edit->DBED_Titel, "T");
        QTest::mouseClick(f.edit->BTN_NeuerAuftrag, Qt::LeftButton);
        Dlg_AuftragEdit = nullptr;
        QCOMPARE(f.boxen.boxes().size(), 1);
        QCOMPARE(f.boxen.last().text, kav::meldung::infoText("Zuerst Kundendaten speichern!"));
        // The refusal comes before any order is started: the order dialog stays hidden, the typed
        // field keeps the focus and the orders dataset stays in Browse.
        QVERIFY(!auftrag.neuerauftrag);
        QVERIFY(!auftrag.isVisible());
        QVERIFY(f.edit->DBED_Titel->hasFocus());
        QCOMPARE(f.a().State(), kav::db::DatasetState::Browse);
    }

    void newCustomerWhilePendingDoesNothing()
    {
        Kundenfenster f;
        f.edit->BTN_NeuerKunde->click();
        QCOMPARE(f.knr(), 4);
        // Calling the handler a second time while the first new record is unposted only shows the
        // message. No further record is inserted, so the number stays 4 and the record count stays
        // 4.
        f.edit->BTN_NeuerKundeClick();  // the new customer, unchanged since, is still pending
        QCOMPARE(f.boxen.boxes().size(), 1);
        QCOMPARE(f.boxen.last().text, kav::meldung::infoText("Zuerst Kundendaten speichern!"));
        QCOMPARE(f.k().State(), DatasetState::Insert);
        QCOMPARE(f.knr(), 4);
        QCOMPARE(f.k().RecordCount(), 4);
    }

    // A move stored the new customer: it is no longer pending, so "Neuer Kunde" starts the
    // next one instead of leaving the dialog on the customer moved to.
    void newCustomerAfterAMoveStoredThePendingOne()
    {
        Kundenfenster f;
        f.edit->BTN_NeuerKunde->click();
        f.k().FieldByName("NAME").SetAsString("Erster");
        QVERIFY(f.k().Locate("KNR", 1));  // stored on the way
        f.edit->BTN_NeuerKunde->click();
        QVERIFY(f.boxen.boxes().isEmpty());
        QCOMPARE(f.k().State(), DatasetState::Insert);
        QCOMPARE(f.knr(), 6);  // 5 is Zimmer's
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 4 AND NAME = 'Erster'"), 1);
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE NAME = 'Bauer'"), 1);
    }

    void closingAsksAboutChanges_data()
    {
        QTest::addColumn<bool>("neu");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ja");
        QTest::addColumn<QString>("gespeichert");  // the name stored for the customer, empty: none
        QTest::newRow("new, Yes") << true << "Neumann" << true << "Neumann";
        // With no name typed, the place is set straight in the dataset instead. Yes then stores
        // the new customer under the name "Mustermann", as the expected value shows.
        QTest::newRow("new, Yes, empty name") << true << "" << true << "Mustermann";
        QTest::newRow("new, No") << true << "Neumann" << false << "";
        QTest::newRow("existing, Yes") << false << "Bauermann" << true << "Bauermann";
        QTest::newRow("existing, No") << false << "Bauermann" << false << "Bauer";
    }
    void closingAsksAboutChanges()
    {
        QFETCH(bool, neu);
        QFETCH(QString, name);
        QFETCH(bool, ja);
        QFETCH(QString, gespeichert);
        Kundenfenster f;
        QVERIFY(f.k().Locate("KNR", 1));
        Kundenfenster::aktiv(f.edit.get());
        if (neu)
            f.edit->BTN_NeuerKunde->click();
        const int knr = f.knr();
        if (!name.isEmpty())
            tippe(f.edit->DBED_Name, name);
        else
            f.k().FieldByName("ORT").SetAsString("Pasewalk");
        if (ja)
            f.boxen.setNextAnswer(Antwort::Ja);
        f.edit->BTN_Schliessen->click();
        QVERIFY(!f.edit->isVisible());
        QCOMPARE(f.boxen.boxes().size(), 1);
        QCOMPARE(f.boxen.last().art, Meldungsart::Information);
        QCOMPARE(f.boxen.last().text, kav::meldung::infoText("Sollen die Kundendaten gespeichert werden?"));
        QVERIFY(!f.edit->neuerkunde);
        QVERIFY(f.laden.daba.auftrag_datasource.Enabled());
        QCOMPARE(f.k().State(), DatasetState::Browse);
        const QString zaehl = QString("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = %1").arg(knr);
        // Not stored means the number was never used. The counter stays at 4, no file is written,
        // and the next "Neuer Kunde" offers the same number again.
        if (gespeichert.isEmpty()) {
            QCOMPARE(f.gespeichert(zaehl), 0);
            QCOMPARE(f.k().RecordCount(), 4);
            QCOMPARE(GetNummernkreis()->Get_Kundennummer(), 4);
            QVERIFY(!QFile::exists(f.nummernkreisDatei()));
            // The discarded number is offered again.
            f.edit->Neuer_Kunde();
            QCOMPARE(f.knr(), knr);
        } else {
            QCOMPARE(f.gespeichert(zaehl + QString(" AND NAME = '%1'").arg(gespeichert)), 1);
            QCOMPARE(f.name(), gespeichert);
            // Saving a new customer moves the counter one past its number, for example from 4 to
            // 5. Saving an existing customer leaves it at its starting value of 1.
            QCOMPARE(GetNummernkreis()->Get_Kundennummer(), neu ? knr + 1 : 1);
        }
        if (!neu && !ja)
            QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE NAME = 'Bauermann'"), 0);
    }

    void closingWithoutChangesAsksNothing()
    {
        Kundenfenster f;
        Kundenfenster::aktiv(f.edit.get());
        f.edit->close();
        QVERIFY(f.boxen.boxes().isEmpty());
        QVERIFY(!f.edit->isVisible());
    }

    void closingWithNoKeepsANewCustomerThatAMoveStored()
    {
        Kundenfenster f;
        f.edit->BTN_NeuerKunde->click();
        f.k().FieldByName("NAME").SetAsString("Neumann");
        // The list moves to another customer: the new one is posted on the way.
        QVERIFY(f.k().Locate("KNR", 1));
        QVERIFY(f.edit->neuerkunde);
        f.k().Edit();
        f.k().FieldByName("ORT").SetAsString("Pasewalk");
        f.edit->show();
        // With no answer preset, the close is answered No. Only the unposted edit of customer 1 is
        // dropped: the place stays Berlin, the posted customer 4 stays, and the counter moves on
        // to 5 and is written to the file.
        f.edit->close();  // answered No
        QCOMPARE(f.boxen.boxes().size(), 1);
        QVERIFY(!f.edit->neuerkunde);
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 4 AND NAME = 'Neumann'"), 1);
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 1 AND ORT = 'Berlin'"), 1);
        QCOMPARE(f.k().RecordCount(), 5);
        QCOMPARE(GetNummernkreis()->Get_Kundennummer(), 5);
        QVERIFY(kavtest::readBytes(f.nummernkreisDatei()).contains("NextKundennr=5"));
    }

    void deleteAsksAndKeepsTheOrders()
    {
        Kundenfenster f;
        QVERIFY(f.k().Locate("KNR", 1));
        // With no answer preset, the question is answered No and the customer stays. The next
        // click, answered Yes, deletes it.
        f.edit->BTN_KundeLoeschen->click();  // No
        QCOMPARE(f.boxen.last().art, Meldungsart::Warnung);
        QCOMPARE(f.boxen.last().text, kav::meldung::infoText("Soll der Kunde wirklich gelöscht werden?"));
        QCOMPARE(f.k().RecordCount(), 4);
        f.boxen.setNextAnswer(Antwort::Ja);
        f.edit->BTN_KundeLoeschen->click();
        QCOMPARE(f.k().RecordCount(), 3);
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 1"), 0);
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE KNR = 1"), 2);
        // ... and its number is not handed out again while those orders exist.
        f.edit->Neuer_Kunde();
        QCOMPARE(f.knr(), 4);
    }

    // An order new or changed and not saved: "Kunde löschen" refuses before it asks, in the
    // customer dialog and in the list alike, so the delete never stores that order. Once
    // the order is closed without saving, the customer is deleted and nothing of it stored.
    void deleteRefusesWhileTheOrderIsUnsaved_data()
    {
        QTest::addColumn<QString>("auftrag");
        QTest::addColumn<bool>("ausDerListe");
        for (const bool liste : {false, true}) {
            const char* wo = liste ? "list" : "dialog";
            QTest::addRow("%s, order edited", wo) << "edited" << liste;
            QTest::addRow("%s, new order typed into", wo) << "new, typed" << liste;
            QTest::addRow("%s, new order untouched", wo) << "new" << liste;
        }
    }
    void deleteRefusesWhileTheOrderIsUnsaved()
    {
        QFETCH(QString, auftrag);
        QFETCH(bool, ausDerListe);
        // Order 10 is set to PD 33 first, so any unwanted store of the typed value 40 would show
        // in the table. The order counter is set to 30 for a new order.
        Kundenfenster f(Kundenfenster::laden_() << "UPDATE AUFTRAGTAB SET NPDR = 33 WHERE ANR = 10");
        Auftragsfenster o;
        GetNummernkreis()->Set_Auftragsnummer(30);
        QVERIFY(f.k().Locate("KNR", 1));
        Kundenfenster::aktiv(f.edit.get());
        if (auftrag == "edited") {
            QTest::mouseClick(f.edit->BTN_AuftragBearbeiten, Qt::LeftButton);
            Kundenfenster::aktiv(&o.dlg);
            tippe(o.dlg.DBED_PDR, "40");
        } else {
            QTest::mouseClick(f.edit->BTN_NeuerAuftrag, Qt::LeftButton);
            QVERIFY(o.dlg.neuerauftrag);
            if (auftrag == "new, typed") {
                Kundenfenster::aktiv(&o.dlg);
                tippe(o.dlg.DBED_SPHR, "-1,5");
            }
        }
        // The static_cast gives both branches of the conditional the common type QWidget*.
        QWidget* fenster = ausDerListe ? static_cast<QWidget*>(f.liste.get()) : f.edit.get();
        QPushButton* loeschen = ausDerListe ? f.liste->BTN_KundeLoeschen : f.edit->BTN_KundeLoeschen;
        Kundenfenster::aktiv(fenster);
        f.boxen.setNextAnswer(Antwort::Ja);
        QTest::mouseClick(loeschen, Qt::LeftButton);
        QCOMPARE(f.boxen.boxes().size(), 1);
        QCOMPARE(f.boxen.last().art, Meldungsart::Information);
        QCOMPARE(f.boxen.last().text, kav::meldung::infoText("Zuerst Auftragsdaten speichern!"));
        QCOMPARE(f.knr(), 1);
        QVERIFY(f.a().Modified());  // still there to be saved or dropped
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 1"), 1);
        // Three orders in all (10, 11 and 20) are expected. No new order was stored, and order 10
        // keeps PD 33.
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB"), 3);
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE ANR = 10 AND NPDR = 33"), 1);

        f.boxen.clear();
        // The message list was cleared first, so the count checks just this one question, answered
        // No by default.
        o.dlg.BTN_Schliessen->click();  // "Sollen die Auftragsdaten gespeichert werden?": No
        QCOMPARE(f.boxen.boxes().size(), 1);
        Kundenfenster::aktiv(fenster);
        f.boxen.setNextAnswer(Antwort::Ja);
        QTest::mouseClick(loeschen, Qt::LeftButton);
        QCOMPARE(f.boxen.last().text, kav::meldung::infoText("Soll der Kunde wirklich gelöscht werden?"));
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 1"), 0);
        // After the delete, the orders stay as they were: the dropped new order was never stored,
        // and order 10 still has PD 33.
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB"), 3);
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE ANR = 10 AND NPDR = 33"), 1);
    }

    // A change of the open order, left by Tab or still being typed in an edit, a pick-list
    // box, the remark or the date, outlives the customer's commands: its save and close
    // store or drop the customer only, "Neuer Kunde" refuses. The order window still shows
    // the change and asks about it when it closes; Yes stores it then.
    void theOrdersChangeOutlivesTheCustomersCommands_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<bool>("verlassen");
        QTest::addColumn<QString>("gespeichert");  // the order as stored with the change
        const struct {
            const char* name;
            const char* feld;
            const char* getippt;
            bool verlassen;
            const char* gespeichert;
        } felder[] = {
            {"PD left by Tab", "DBED_PDR", "40", true, "NPDR = 40"},
            {"PD being typed", "DBED_PDR", "40", false, "NPDR = 40"},
            {"glasses type being typed", "DBCBX_Brillenart", "Lesebrille", false, "BRILLENART = 'Lesebrille'"},
            {"remark being typed", "DBED_Bemerkung", "Neu", false, "BEMERKUNG = 'Neu'"},
            {"date being typed", "DBED_Auftragdatum", "07.10.2023", false, "AUFTRAGDATUM = '2023-10-07'"},
        };
        // Five commands times five fields give 25 rows. For the two "Neuer Kunde" commands the
        // customer is left unchanged, so only the pending order can cause a refusal.
        for (const char* befehl : {"Kunde speichern", "Schliessen, Nein", "Schliessen, Ja", "Neuer Kunde",
                                   "Neuer Kunde in der Liste"})
            for (const auto& f : felder)
                QTest::addRow("%s, %s", befehl, f.name) << befehl << f.feld << f.getippt << f.verlassen << f.gespeichert;
    }
    void theOrdersChangeOutlivesTheCustomersCommands()
    {
        QFETCH(QString, befehl);
        QFETCH(QString, feld);
        QFETCH(QString, getippt);
        QFETCH(bool, verlassen);
        QFETCH(QString, gespeichert);
        Kundenfenster f;
        Auftragsfenster o;
        // A glasses type the list lacks is added to it when the box is left.
        Freigeben_Picklisten();
        QVERIFY(QDir().mkpath(QFileInfo(Get_PicklistenPfad("BRILLENART.TXT")).absolutePath()));
        const auto picklisten = qScopeGuard([] { Freigeben_Picklisten(); });
        const bool neuerKunde = befehl.startsWith("Neuer Kunde");
        QVERIFY(f.k().Locate("KNR", 1));
        Kundenfenster::aktiv(f.edit.get());
        if (!neuerKunde) {
            tippe(f.edit->DBED_Ort, "Potsdam");
            QTest::keyClick(f.edit->DBED_Ort, Qt::Key_Tab);
        }
        QTest::mouseClick(f.edit->BTN_AuftragBearbeiten, Qt::LeftButton);
        QCOMPARE(f.a().FieldByName("ANR").AsInteger(), 10);
        Kundenfenster::aktiv(&o.dlg);
        auto* w = o.dlg.findChild<QWidget*>(feld);
        QVERIFY(w);
        Kundenfenster::betrete(w);
        // The edit part of a combo box, the whole memo or the line edit is selected, so the typed
        // text replaces the old value.
        if (auto* c = qobject_cast<QComboBox*>(w))
            c->lineEdit()->selectAll();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->selectAll();
        else
            qobject_cast<QLineEdit*>(w)->selectAll();
        QTest::keyClicks(w, getippt);
        if (verlassen)
            QTest::keyClick(w, Qt::Key_Tab);
        // Reads what the widget shows, by its type. It is checked after the customer's command to
        // prove the order window kept the typed text.
        const auto gezeigt = [w] {
            if (auto* c = qobject_cast<QComboBox*>(w))
                return c->currentText();
            if (auto* m = qobject_cast<QPlainTextEdit*>(w))
                return m->toPlainText();
            return qobject_cast<QLineEdit*>(w)->text();
        };

        // The customer's command, clicked while the order window keeps what it shows.
        if (befehl == "Schliessen, Ja")
            f.boxen.setNextAnswer(Antwort::Ja);
        if (befehl == "Kunde speichern")
            QTest::mouseClick(f.edit->BTN_KundeSpeichern, Qt::LeftButton);
        else if (befehl.startsWith("Schliessen"))
            QTest::mouseClick(f.edit->BTN_Schliessen, Qt::LeftButton);
        else if (befehl == "Neuer Kunde")
            QTest::mouseClick(f.edit->BTN_NeuerKunde, Qt::LeftButton);
        else
            f.liste->BTN_NeuerKunde->click();
        QStringList fragen;
        for (const kav::Box& b : f.boxen.boxes())
            fragen << b.text;
        // Closing asks only about the customer's data, the "Neuer Kunde" commands refuse because
        // of the order, and saving shows no box at all.
        if (befehl.startsWith("Schliessen"))
            QCOMPARE(fragen, QStringList{kav::meldung::infoText("Sollen die Kundendaten gespeichert werden?")});
        else if (neuerKunde)
            QCOMPARE(fragen, QStringList{kav::meldung::infoText("Zuerst Auftragsdaten speichern!")});
        else
            QCOMPARE(fragen, QStringList());
        QVERIFY(!f.edit->neuerkunde);
        QCOMPARE(f.knr(), 1);
        // The place Potsdam is stored only by the save and by the close answered Yes. Close
        // answered No drops it, and the new-customer rows never typed it.
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 1 AND ORT = 'Potsdam'"),
                 befehl == "Kunde speichern" || befehl == "Schliessen, Ja" ? 1 : 0);
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB"), 4);
        // None of the commands stored the order's change, though order 10 stays current and the
        // order dialog still counts as unsaved.
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE " + gespeichert), 0);
        QCOMPARE(f.a().FieldByName("ANR").AsInteger(), 10);
        QVERIFY2(gezeigt().startsWith(getippt), qPrintable(gezeigt()));
        QVERIFY(o.dlg.ungespeichert());

        f.boxen.clear();
        f.boxen.setNextAnswer(Antwort::Ja);
        o.dlg.BTN_Schliessen->click();
        QCOMPARE(f.boxen.boxes().size(), 1);
        QCOMPARE(f.boxen.last().text, kav::meldung::infoText("Sollen die Auftragsdaten gespeichert werden?"));
        // Closing the order dialog with Yes stores the change for order 10 of customer 1, and the
        // table still holds three orders.
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE ANR = 10 AND KNR = 1 AND " + gespeichert), 1);
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB"), 3);
    }

    void deletingAPendingNewCustomerDiscardsIt()
    {
        Kundenfenster f;
        f.edit->BTN_NeuerKunde->click();
        f.boxen.setNextAnswer(Antwort::Ja);
        // With Yes, deleting an unposted new customer discards it. No row is deleted from the
        // table, and the order data source is switched back on.
        f.edit->BTN_KundeLoeschen->click();
        QVERIFY(!f.edit->neuerkunde);
        QVERIFY(f.laden.daba.auftrag_datasource.Enabled());
        QCOMPARE(f.k().State(), DatasetState::Browse);
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB"), 4);
    }

    void orderGridListsTheCustomersOrders()
    {
        Kundenfenster f;
        QVERIFY(f.k().Locate("KNR", 1));
        Kundenfenster::aktiv(f.edit.get());
        QTableView* grid = f.edit->DB_AuftragGrid;
        QAbstractItemModel* m = grid->model();
        QCOMPARE(m->columnCount(), 3);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QString("AuftrNr"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QString("Brillenart"));
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QString("Datum"));
        QCOMPARE(grid->columnWidth(0), 57);
        // The date column is as wide as a whole date needs; the glasses type gives it up.
        QCOMPARE(grid->columnWidth(1) + grid->columnWidth(2), 147 + 71);
        QCOMPARE(grid->columnWidth(2), std::max(71, kav::ui::spaltenBreite(grid, QStringLiteral("28.12.2024"))));
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->index(0, 0).data().toString(), QString("10"));
        QCOMPARE(m->index(0, 1).data().toString(), QString("Gleitsicht"));
        QCOMPARE(m->index(0, 2).data().toString(), QString("24.12.2023"));
        QCOMPARE(m->index(1, 0).data().toString(), QString("11"));
        QCOMPARE(m->index(1, 2).data().toString(), QString("05.03.2024"));

        // Selecting a row makes that order current.
        grid->selectRow(1);
        // Selecting grid row 1 moves the orders dataset to order 11.
        QCOMPARE(f.laden.anr(), 11);
        QCOMPARE(pixelInZeile(grid, 0, 1), kav::ui::kZeileUngerade);
        QCOMPARE(pixelInZeile(grid, 1, 1), kav::ui::kZeileGewaehlt);
        // Moving the dataset back to the first order moves the grid's current row with it, and the
        // row colours follow.
        f.a().First();
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(pixelInZeile(grid, 0, 1), kav::ui::kZeileGewaehlt);
        QCOMPARE(pixelInZeile(grid, 1, 1), kav::ui::kZeileGerade);

        // Moving to customer 2 refills the grid with that customer's single order 20.
        QVERIFY(f.k().Locate("KNR", 2));
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->index(0, 0).data().toString(), QString("20"));
    }

    void orderGridIsOffWhileANewCustomerIsPending()
    {
        Kundenfenster f;
        QVERIFY(f.k().Locate("KNR", 1));
        QCOMPARE(f.edit->DB_AuftragGrid->model()->rowCount(), 2);
        f.edit->BTN_NeuerKunde->click();
        // While the new customer is pending, the order data source is switched off and the grid
        // shows no rows. Saving switches it on again, and customer 1's two orders reappear.
        QVERIFY(!f.laden.daba.auftrag_datasource.Enabled());
        QCOMPARE(f.edit->DB_AuftragGrid->model()->rowCount(), 0);
        f.k().FieldByName("NAME").SetAsString("Neumann");
        f.edit->BTN_KundeSpeichernClick();
        QVERIFY(f.laden.daba.auftrag_datasource.Enabled());
        QVERIFY(f.k().Locate("KNR", 1));
        QCOMPARE(f.edit->DB_AuftragGrid->model()->rowCount(), 2);
    }

    void remarkTakesAtMost250Characters()
    {
        Kundenfenster f;
        QVERIFY(f.k().Locate("KNR", 1));
        Kundenfenster::aktiv(f.edit.get());
        kav::ui::DBMemo* memo = f.edit->DBME_Bemerkung;
        Kundenfenster::betrete(memo);
        QTest::keyClicks(memo, QString(248, 'x'));
        // Typing stops at 250 characters: of "abcd" only "ab" fits after the 248 x's.
        QTest::keyClicks(memo, "abcd");
        QCOMPARE(memo->toPlainText(), QString(248, 'x') + "ab");
        // The memo is already full, so the pasted text is left out entirely. The saved remark
        // therefore holds no y.
        memo->insertPlainText(QString(300, 'y'));  // pasted
        QCOMPARE(memo->toPlainText().size(), 250);
        f.edit->BTN_KundeSpeichern->click();
        QCOMPARE(f.k().FieldByName("BEMERKUNG").AsString(), QString(248, 'x') + "ab");
    }

    // A long text pasted into the middle of the remark gives way itself: what stood after
    // it stays, as in a line edit.
    void aRemarkPastedBetweenKeepsWhatStoodThere()
    {
        Kundenfenster f;
        QVERIFY(f.k().Locate("KNR", 1));
        Kundenfenster::aktiv(f.edit.get());
        kav::ui::DBMemo* memo = f.edit->DBME_Bemerkung;
        // The click at (6, 6) places the cursor inside the memo. The four Left keys then put it
        // before "Ende".
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(6, 6));
        QTRY_VERIFY(memo->hasFocus());
        QTest::keyClicks(memo, "Anfang Ende");
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(memo, Qt::Key_Left);
        QApplication::clipboard()->setText(QString(300, 'y'));
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        // Worked numbers: "Anfang Ende" is 11 characters, so only 250 - 11 = 239 of the 300 pasted
        // y's fit. They go in between, and "Ende" stays.
        const QString erwartet = "Anfang " + QString(239, 'y') + "Ende";
        QCOMPARE(memo->toPlainText(), erwartet);
        f.edit->BTN_KundeSpeichern->click();
        QVERIFY(f.boxen.boxes().isEmpty());
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 1 AND BEMERKUNG = '" + erwartet + "'"), 1);
    }

    // A one-line field takes pasted or dropped text as one line: a copied spreadsheet
    // cell's closing break goes, other breaks and tabs are blanks. What is stored is what
    // the field showed and what the customer list shows.
    void pastedTextIsStoredAsOneLine_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("spalte");
        QTest::addColumn<Einfuegeweg>("weg");
        QTest::addColumn<QString>("ablage");
        QTest::addColumn<QString>("gespeichert");
        QTest::newRow("name, break at the end, Ctrl+V") << "DBED_Name" << "NAME" << Einfuegeweg::StrgV << "Müller\n"
                                                      << "Müller";
        QTest::newRow("name, spreadsheet cell, Shift+Insert") << "DBED_Name" << "NAME" << Einfuegeweg::UmschaltEinfg
                                                            << "Müller\r\n" << "Müller";
        QTest::newRow("place, break inside, Ctrl+V") << "DBED_Ort" << "ORT" << Einfuegeweg::StrgV << "Ham\nburg"
                                                   << "Ham burg";
        QTest::newRow("place, break inside, from the menu") << "DBED_Ort" << "ORT" << Einfuegeweg::Menue
                                                          << "Ham\r\nburg\r\n" << "Ham burg";
        QTest::newRow("first name, tab, Ctrl+V") << "DBED_Vorname" << "VORNAME" << Einfuegeweg::StrgV << "Anna\tB"
                                               << "Anna B";
        QTest::newRow("first name, tab, dropped") << "DBED_Vorname" << "VORNAME" << Einfuegeweg::Ablegen
                                                << "Anna\tB\n" << "Anna B";
        QTest::newRow("name, input method") << "DBED_Name" << "NAME" << Einfuegeweg::Eingabemethode << "Mül\nler\n"
                                          << "Mül ler";
        QTest::newRow("street, two cells of a row") << "DBED_Strasse" << "STRASSE" << Einfuegeweg::StrgV
                                                  << "Hauptstr.\t5\r\n" << "Hauptstr. 5";
        // Beyond the column's 30 characters the end gives way, as for any paste.
        QTest::newRow("name longer than the column") << "DBED_Name" << "NAME" << Einfuegeweg::StrgV
                                                   << "Müller-Lüdenscheidt\tWanne-Eickel-Hausen\n"
                                                   << "Müller-Lüdenscheidt Wanne-Eick";
    }
    void pastedTextIsStoredAsOneLine()
    {
        QFETCH(QString, feld);
        QFETCH(QString, spalte);
        QFETCH(Einfuegeweg, weg);
        QFETCH(QString, ablage);
        QFETCH(QString, gespeichert);
        Kundenfenster f;
        QVERIFY(f.k().Locate("KNR", 1));
        Kundenfenster::aktiv(f.edit.get());
        auto* e = f.edit->findChild<kav::ui::DBEdit*>(feld);
        QVERIFY(e);
        Kundenfenster::betrete(e);
        // Ctrl+A and Delete empty the field with keys, as a user would, before the paste.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
        kavtest::einfuegen(e, ablage, weg);
        // A failure inside the paste helper does not end this test function, so it returns here.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(e->text(), gespeichert);
        f.edit->BTN_KundeSpeichern->click();
        QVERIFY(f.boxen.boxes().isEmpty());
        QCOMPARE(f.k().FieldByName(spalte).AsString(), gespeichert);
        QCOMPARE(f.laden.gespeicherterText("SELECT " + spalte + " FROM KUNDENTAB WHERE KNR = 1"), gespeichert);
        QCOMPARE(e->text(), gespeichert);
        // The customer list's line of this customer.
        const auto* liste = f.liste->DB_KundenlisteGrid->modell();
        int spaltenNr = 0;
        // Searches the list's columns for the one showing this field. If none matches, the index
        // runs to columnCount and the comparison below fails.
        while (spaltenNr < liste->columnCount() && liste->spaltenFeld(spaltenNr) != spalte)
            ++spaltenNr;
        QCOMPARE(liste->index(liste->aktuelleZeile(), spaltenNr).data().toString(), gespeichert);
    }

    void layoutAndTabOrder()
    {
        Kundenfenster f;
        QCOMPARE(f.edit->windowTitle(), QString("Kundendaten bearbeiten"));
        QCOMPARE(f.edit->size(), QSize(689, 533));
        QVERIFY(f.edit->DBED_Kundennummer->isReadOnly());
        QCOMPARE(f.edit->DBED_Kundennummer->focusPolicy(), Qt::NoFocus);
        const QList<QPair<kav::ui::DBEdit*, int>> grenzen = {
            {f.edit->DBED_Anrede, 10}, {f.edit->DBED_Titel, 10}, {f.edit->DBED_Vorname, 20},
            {f.edit->DBED_Name, 30}, {f.edit->DBED_Strasse, 30}, {f.edit->DBED_PLZ, 10},
            {f.edit->DBED_Ort, 30}, {f.edit->DBED_TelefonPrivat, 20}, {f.edit->DBED_Mobil, 20},
            {f.edit->DBED_Email, 30}};
        for (const auto& [e, n] : grenzen)
            QCOMPARE(e->maxLength(), n);
        // Every button refuses focus, so the Tab walk below passes only through the edit fields.
        for (QPushButton* b : {f.edit->BTN_NeuerKunde, f.edit->BTN_KundeSpeichern, f.edit->BTN_KundeLoeschen,
                               f.edit->BTN_Schliessen, f.edit->BTN_AuftragBearbeiten, f.edit->BTN_NeuerAuftrag})
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QCOMPARE(f.edit->BTN_AuftragBearbeiten->text(), QString("Auftrag bearb."));

        Kundenfenster::aktiv(f.edit.get());
        Kundenfenster::betrete(f.edit->DBED_Anrede);
        // Starting at the salutation, each Tab must reach the next field in the order of the
        // maximum-length list.
        for (qsizetype i = 1; i < grenzen.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), grenzen[i].first);
        }
    }
};

// Starts the tests with a full application object, since the dialogs, grids and clipboard need
// one.
QTEST_MAIN(TstKundenedit)
#include "tst_kundenedit.moc"
