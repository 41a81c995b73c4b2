#include "customers/auftragedit.h"
#include "helper_kundenfenster.h"
#include "oberflaeche/aktivitaetsanzeige.h"
#include "oberflaeche/datensatzgrid.h"
#include "oberflaeche/meldungen.h"
#include "settings/picklist.h"

#include <QHeaderView>

using kav::Antwort;
using kav::db::DatasetState;
using kavtest::Kundenfenster;

namespace {

constexpr int kName = 4;
constexpr int kVorname = 3;
constexpr int kOrt = 7;

void titelKlick(TDlg_Kundenliste* liste, int spalte)
{
    QHeaderView* kopf = liste->DB_KundenlisteGrid->horizontalHeader();
    const QPoint mitte(kopf->sectionViewportPosition(spalte) + kopf->sectionSize(spalte) / 2, kopf->height() / 2);
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, mitte);
}

void zeileKlick(TDlg_Kundenliste* liste, int zeile)
{
    QTableView* grid = liste->DB_KundenlisteGrid;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(zeile, kName)).center());
}

// The grid's row of a customer; a pending new record has a row of its own.
int zeileVon(TDlg_Kundenliste* liste, const QString& name)
{
    const QAbstractItemModel* m = liste->DB_KundenlisteGrid->model();
    for (int zeile = 0; zeile < m->rowCount(); ++zeile)
        if (m->index(zeile, kName).data().toString() == name)
            return zeile;
    return -1;
}

void tippe(QLineEdit* e, const QString& text)
{
    Kundenfenster::aktiv(e->window());
    Kundenfenster::betrete(e);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e, text);
}

// "Neuer Auftrag" clicked in the list for Bäcker, with the order counter at 30; the order
// dialog is the program's until the test ends.
void neuerAuftragFuerBaecker(Kundenfenster& f, TDlg_AuftragEdit& auftrag)
{
    Dlg_AuftragEdit = &auftrag;
    auftrag.FormCreate();
    GetNummernkreis()->Set_Auftragsnummer(30);
    QVERIFY(f.k().Locate("KNR", 2));
    f.liste->zeigen();
    Kundenfenster::aktiv(f.liste.get());
    QTest::mouseClick(f.liste->BTN_NeuerAuftrag, Qt::LeftButton);
    QVERIFY(auftrag.neuerauftrag);
    QCOMPARE(f.a().FieldByName("ANR").AsInteger(), 30);
}

// The rows of a test on a new customer: nothing typed into it, or a name.
void nichtsOderNameGetippt()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("nothing typed") << "";
    QTest::newRow("name typed") << "Neumann";
}

// "Neuer Kunde" clicked in the list with the counter at 7; `name` typed into the customer
// dialog, and left by Tab when `verlassen`.
void neuerKundeAusDerListe(Kundenfenster& f, const QString& name = {}, bool verlassen = false)
{
    GetNummernkreis()->Set_Kundennummer(7);
    f.liste->zeigen();
    Kundenfenster::aktiv(f.liste.get());
    QTest::mouseClick(f.liste->BTN_NeuerKunde, Qt::LeftButton);
    QVERIFY(f.edit->isVisible());
    QCOMPARE(f.knr(), 7);
    if (name.isEmpty())
        return;
    tippe(f.edit->DBED_Name, name);
    if (verlassen)
        QTest::keyClick(f.edit->DBED_Name, Qt::Key_Tab);
}

bool fett(TDlg_Kundenliste* liste, int spalte)
{
    return liste->DB_KundenlisteGrid->model()->headerData(spalte, Qt::Horizontal, Qt::FontRole).value<QFont>().bold();
}

} // namespace

class TstKundenliste : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kavtest::useGermanLocale(); }

    void columnsAndTitles()
    {
        Kundenfenster f;
        QCOMPARE(f.liste->windowTitle(), QString("Kundenliste"));
        QCOMPARE(f.liste->size(), QSize(860, 561));
        QAbstractItemModel* m = f.liste->DB_KundenlisteGrid->model();
        QStringList titel;
        for (int i = 0; i < m->columnCount(); ++i)
            titel << m->headerData(i, Qt::Horizontal).toString();
        QCOMPARE(titel, (QStringList{"Kundennr", "Anrede", "Titel", "Vorname", "Name", "Straße", "PLZ", "Ort",
                                     "Telefon", "Mobil", "E-Mail"}));
        QCOMPARE(m->rowCount(), 4);
        QCOMPARE(m->index(0, kName).data().toString(), QString("Anton"));
        QCOMPARE(m->index(3, 0).data().toString(), QString("5"));
        for (int i = 0; i < m->columnCount(); ++i)
            QVERIFY(!fett(f.liste.get(), i));
    }

    void titleClickSortsWithTheDirectionRule()
    {
        Kundenfenster f;
        Kundenfenster::aktiv(f.liste.get());
        titelKlick(f.liste.get(), kName);
        QCOMPARE(f.namen(), (QStringList{"Zimmer", "Bauer", "Bäcker", "Anton"}));
        QCOMPARE(f.k().SortedFields(), QString("NAME"));
        QVERIFY(f.k().SortDescending());
        QVERIFY(fett(f.liste.get(), kName));
        QCOMPARE(SortSpaltenIndex, kName);
        titelKlick(f.liste.get(), kName);
        QCOMPARE(f.namen(), (QStringList{"Anton", "Bäcker", "Bauer", "Zimmer"}));
        QVERIFY(!f.k().SortDescending());
        titelKlick(f.liste.get(), kOrt);
        QCOMPARE(f.namen(), (QStringList{"Anton", "Bauer", "Bäcker", "Zimmer"}));  // Aachen, Berlin, Bonn, Köln
        QVERIFY(!f.k().SortDescending());
        QVERIFY(fett(f.liste.get(), kOrt));
        QVERIFY(!fett(f.liste.get(), kName));
        titelKlick(f.liste.get(), kOrt);
        QVERIFY(f.k().SortDescending());
    }

    void firstClickOnAnotherColumnSortsAscending()
    {
        Kundenfenster f;
        f.liste->DB_KundenlisteGridTitleClick(kVorname);
        QCOMPARE(f.k().SortedFields(), QString("VORNAME"));
        QVERIFY(!f.k().SortDescending());
        QCOMPARE(f.namen(), (QStringList{"Bauer", "Bäcker", "Zimmer", "Anton"}));
    }

    void titleClickKeepsTheCurrentCustomer()
    {
        Kundenfenster f;
        Kundenfenster::aktiv(f.liste.get());
        QVERIFY(f.k().Locate("KNR", 3));  // Anton, first row
        QCOMPARE(f.liste->DB_KundenlisteGrid->currentIndex().row(), 0);
        titelKlick(f.liste.get(), kName);
        QCOMPARE(f.knr(), 3);
        QCOMPARE(f.k().RecNo(), 3);
        QCOMPARE(f.liste->DB_KundenlisteGrid->currentIndex().row(), 3);
    }

    void searchBoxes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("vorname");
        QTest::addColumn<int>("knr");
        QTest::newRow("name and first name") << "ba" << "an" << 1;
        QTest::newRow("both, fallback on two letters of the name") << "baxter" << "zz" << 1;
        QTest::newRow("name only") << "zim" << "" << 5;
        QTest::newRow("name only, fallback") << "zix" << "" << 5;
        QTest::newRow("first name only") << "" << "BERND" << 2;
        QTest::newRow("first name fallback stays in first names") << "" << "anx" << 1;
        QTest::newRow("both empty: no search") << "" << "" << 2;
        QTest::newRow("one letter, no match") << "q" << "" << 2;
    }
    void searchBoxes()
    {
        QFETCH(QString, name);
        QFETCH(QString, vorname);
        QFETCH(int, knr);
        Kundenfenster f;
        QVERIFY(f.k().Locate("KNR", 2));
        Kundenfenster::aktiv(f.liste.get());
        f.liste->SB_Name->setText(name);
        f.liste->SB_Vorname->setText(vorname);
        Kundenfenster::betrete(f.liste->SB_Vorname);
        QTest::keyClick(f.liste->SB_Vorname, Qt::Key_Return);
        QCOMPARE(f.knr(), knr);
        QVERIFY(!f.liste->AI_ActInd->laeuft());
        QVERIFY(f.boxen.boxes().isEmpty());
        // The name box's own search reads both boxes alike.
        QVERIFY(f.k().Locate("KNR", 2));
        f.liste->findChild<QAction*>("SB_NameSuchen")->trigger();
        QCOMPARE(f.knr(), knr);
    }

    void searchFollowsTheListOrder()
    {
        Kundenfenster f({"INSERT INTO KUNDENTAB (KNR, NAME, VORNAME) VALUES (1, 'Meier', 'Otto')",
                         "INSERT INTO KUNDENTAB (KNR, NAME, VORNAME) VALUES (2, 'Meyer', 'Anna')"});
        f.liste->DB_KundenlisteGridTitleClick(kName);  // descending
        f.liste->SB_Name->setText("me");
        f.liste->SB_NameInvokeSearch();
        QCOMPARE(f.knr(), 2);
    }

    void newCustomerFromTheList()
    {
        Kundenfenster f;
        f.liste->BTN_NeuerKunde->click();
        QVERIFY(f.edit->neuerkunde);
        QVERIFY(f.edit->isVisible());
        QCOMPARE(f.knr(), 4);
        // Pending and modified: refused here too.
        f.liste->BTN_NeuerKunde->click();
        QCOMPARE(f.boxen.boxes().size(), 1);
        QCOMPARE(f.boxen.last().text, kav::meldung::infoText("Zuerst Kundendaten speichern!"));
        QCOMPARE(f.k().State(), DatasetState::Insert);
    }

    // The new customer's empty order list would settle the changed order, stored unasked.
    void newCustomerRefusesWhileTheOrderIsUnsaved()
    {
        Kundenfenster f;
        QVERIFY(f.k().Locate("KNR", 1));
        f.a().Edit();
        f.a().FieldByName("BRILLENART").SetAsString("Lesebrille");
        f.liste->BTN_NeuerKunde->click();
        QCOMPARE(f.boxen.boxes().size(), 1);
        QCOMPARE(f.boxen.last().art, kav::Meldungsart::Information);
        QCOMPARE(f.boxen.last().text, kav::meldung::infoText("Zuerst Auftragsdaten speichern!"));
        QVERIFY(!f.edit->neuerkunde);
        QVERIFY(!f.edit->isVisible());
        QCOMPARE(f.knr(), 1);
        QVERIFY(f.a().Modified());
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE BRILLENART = 'Lesebrille'"), 0);
    }

    void newCustomerAlreadyPendingOnlyShowsTheDialog()
    {
        Kundenfenster f;
        f.edit->Neuer_Kunde();
        f.k().Cancel();  // as if nothing were changed yet
        f.k().Insert();
        QVERIFY(f.edit->neuerkunde);
        f.liste->BTN_NeuerKunde->click();
        QVERIFY(f.boxen.boxes().isEmpty());
        QVERIFY(f.edit->isVisible());
        QVERIFY(f.k().FieldByName("KNR").IsNull());  // no second number assigned
    }

    void editAndDoubleClickShowTheCustomerDialog()
    {
        Kundenfenster f;
        f.liste->BTN_KundeBearbeiten->click();
        QVERIFY(f.edit->isVisible());
        f.edit->hide();
        Kundenfenster::aktiv(f.liste.get());
        QTableView* grid = f.liste->DB_KundenlisteGrid;
        const QRect zeile = grid->visualRect(grid->model()->index(2, kName));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, zeile.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, zeile.center());
        QVERIFY(f.edit->isVisible());
        QCOMPARE(f.knr(), 1);  // Bauer, third row
        QCOMPARE(f.edit->DBED_Name->text(), QString("Bauer"));
    }

    void deleteFromTheList()
    {
        Kundenfenster f;
        QVERIFY(f.k().Locate("KNR", 5));
        f.liste->BTN_KundeLoeschen->click();  // No
        QCOMPARE(f.boxen.last().art, kav::Meldungsart::Warnung);
        QCOMPARE(f.boxen.last().text, kav::meldung::infoText("Soll der Kunde wirklich gelöscht werden?"));
        QCOMPARE(f.k().RecordCount(), 4);
        f.boxen.setNextAnswer(Antwort::Ja);
        f.liste->BTN_KundeLoeschen->click();
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 5"), 0);
        QCOMPARE(f.k().RecordCount(), 3);
    }

    void deleteDiscardsAPendingNewCustomer()
    {
        Kundenfenster f;
        f.edit->Neuer_Kunde();
        f.boxen.setNextAnswer(Antwort::Ja);
        f.liste->BTN_KundeLoeschen->click();
        QVERIFY(!f.edit->neuerkunde);
        QVERIFY(f.laden.daba.auftrag_datasource.Enabled());
        QCOMPARE(f.k().State(), DatasetState::Browse);
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB"), 4);
    }

    // Typed in the customer dialog, then another customer clicked in the list: the move
    // stores the change for good, so neither closing nor exiting can lose it.
    void aChangeAMoveStoredIsNeverLost()
    {
        Kundenfenster f;
        QVERIFY(f.k().Locate("KNR", 1));  // Bauer, Berlin
        f.edit->zeigen();
        f.liste->zeigen();
        tippe(f.edit->DBED_Ort, "Hamburg");
        Kundenfenster::aktiv(f.liste.get());
        zeileKlick(f.liste.get(), 0);
        QCOMPARE(f.knr(), 3);  // Anton
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 1 AND ORT = 'Hamburg'"), 1);
        f.edit->BTN_Schliessen->click();
        QVERIFY(f.boxen.boxes().isEmpty());  // nothing left to ask about
        // The exit's end: datasets closed, connection closed.
        f.a().Close();
        f.k().Close();
        f.laden.daba.daba_connect.Disconnect();
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 1 AND ORT = 'Hamburg'"), 1);
    }

    // A new customer typed in the customer dialog, then another customer clicked in the
    // list: the new customer is stored with its number used up, as a move stores any change.
    void aPendingNewCustomerLeftByAClickIsStored_data()
    {
        QTest::addColumn<QStringList>("kunden");
        QTest::addColumn<bool>("vorherGespeichert");
        QTest::newRow("the shop") << Kundenfenster::laden_() << false;
        QTest::newRow("one customer") << QStringList{"INSERT INTO KUNDENTAB (KNR, NAME) VALUES (5, 'Zimmer')"} << false;
        QTest::newRow("one saved before") << QStringList{"INSERT INTO KUNDENTAB (KNR, NAME) VALUES (5, 'Zimmer')"} << true;
    }
    void aPendingNewCustomerLeftByAClickIsStored()
    {
        QFETCH(QStringList, kunden);
        QFETCH(bool, vorherGespeichert);
        Kundenfenster f(kunden);
        GetNummernkreis()->Set_Kundennummer(6);
        f.edit->zeigen();
        f.liste->zeigen();
        Kundenfenster::aktiv(f.edit.get());
        if (vorherGespeichert) {
            f.edit->BTN_NeuerKunde->click();
            tippe(f.edit->DBED_Name, "Erster");
            f.edit->BTN_KundeSpeichern->click();
        } else {
            GetNummernkreis()->Set_Kundennummer(7);
        }
        f.edit->BTN_NeuerKunde->click();
        tippe(f.edit->DBED_Name, "Neumann");
        // The click reaches the list before the window manager activates it.
        const QAbstractItemModel* m = f.liste->DB_KundenlisteGrid->model();
        int zeile = 0;
        while (m->index(zeile, kName).data().toString() != QLatin1String("Zimmer"))
            ++zeile;
        zeileKlick(f.liste.get(), zeile);
        QCOMPARE(f.knr(), 5);
        f.neumannGespeichertNummerVerbraucht();
        if (QTest::currentTestFailed())
            return;
        f.a().Close();
        f.k().Close();
        f.laden.daba.daba_connect.Disconnect();
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 7 AND NAME = 'Neumann'"), 1);
    }

    // "Neuer Kunde" in the list, nothing typed, then another customer chosen in the list:
    // the register gains no nameless customer, and the number is still free for the next.
    void anUntouchedNewCustomerIsDroppedByAMove_data()
    {
        QTest::addColumn<QString>("wie");
        QTest::newRow("row clicked") << "Zeile";
        QTest::newRow("name searched") << "Suche";
        QTest::newRow("typed and cleared, row clicked") << "Geloescht";
    }
    void anUntouchedNewCustomerIsDroppedByAMove()
    {
        QFETCH(QString, wie);
        Kundenfenster f;
        neuerKundeAusDerListe(f, wie == "Geloescht" ? "N" : QString());
        if (wie == "Geloescht") {
            QTest::keyClick(f.edit->DBED_Name, Qt::Key_Backspace);
            QTest::keyClick(f.edit->DBED_Name, Qt::Key_Tab);
        }
        if (wie == "Suche") {
            tippe(f.liste->SB_Name, "zim");
            QTest::keyClick(f.liste->SB_Name, Qt::Key_Return);
        } else {
            zeileKlick(f.liste.get(), zeileVon(f.liste.get(), "Zimmer"));
        }
        QCOMPARE(f.knr(), 5);
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB"), 4);
        QCOMPARE(f.k().RecordCount(), 4);

        // Nothing is left pending: closing asks nothing, the counter stays.
        f.edit->BTN_Schliessen->click();
        QVERIFY(f.boxen.boxes().isEmpty());
        QVERIFY(!f.edit->neuerkunde);
        QVERIFY(f.laden.daba.auftrag_datasource.Enabled());
        QCOMPARE(GetNummernkreis()->Get_Kundennummer(), 7);
        QVERIFY(!QFile::exists(f.nummernkreisDatei()));
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB"), 4);
        Kundenfenster::aktiv(f.liste.get());
        QTest::mouseClick(f.liste->BTN_NeuerKunde, Qt::LeftButton);
        QCOMPARE(f.k().State(), DatasetState::Insert);
        QCOMPARE(f.knr(), 7);
    }

    // Once a move has settled the new customer, the customer dialog shows the orders of the
    // customer moved to, and they can be opened.
    void theOrdersShowAgainAfterAMoveSettledANewCustomer_data() { nichtsOderNameGetippt(); }
    void theOrdersShowAgainAfterAMoveSettledANewCustomer()
    {
        QFETCH(QString, name);
        Kundenfenster f;
        neuerKundeAusDerListe(f, name);
        QCOMPARE(f.edit->DB_AuftragGrid->model()->rowCount(), 0);
        zeileKlick(f.liste.get(), zeileVon(f.liste.get(), "Bauer"));
        QCOMPARE(f.knr(), 1);
        QTRY_VERIFY(!f.edit->neuerkunde);
        QVERIFY(f.laden.daba.auftrag_datasource.Enabled());
        QCOMPARE(f.edit->DB_AuftragGrid->model()->rowCount(), 2);
        QCOMPARE(GetNummernkreis()->Get_Kundennummer(), name.isEmpty() ? 7 : 8);
        QVERIFY(f.boxen.boxes().isEmpty());
    }

    // Sorting the list while a new customer is being entered leaves it pending, typed into
    // or not: a sort is no move.
    void sortingKeepsANewCustomerPending_data() { nichtsOderNameGetippt(); }
    void sortingKeepsANewCustomerPending()
    {
        QFETCH(QString, name);
        Kundenfenster f;
        neuerKundeAusDerListe(f, name, true);
        titelKlick(f.liste.get(), kOrt);
        QCOMPARE(f.k().State(), DatasetState::Insert);
        QCOMPARE(f.knr(), 7);
        QCOMPARE(f.edit->DBED_Name->text(), name);
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB"), 4);
        QVERIFY(fett(f.liste.get(), kOrt));
        QVERIFY(f.edit->neuerkunde);
    }

    // The same without closing the customer dialog: "Neuer Kunde" starts a new customer
    // instead of leaving the dialog on the customer moved to.
    void newCustomerAfterAnUntouchedOneWasDropped()
    {
        Kundenfenster f;
        neuerKundeAusDerListe(f);
        zeileKlick(f.liste.get(), zeileVon(f.liste.get(), "Zimmer"));
        QCOMPARE(f.knr(), 5);
        Kundenfenster::aktiv(f.liste.get());
        QTest::mouseClick(f.liste->BTN_NeuerKunde, Qt::LeftButton);
        QVERIFY(f.boxen.boxes().isEmpty());
        QCOMPARE(f.k().State(), DatasetState::Insert);
        QCOMPARE(f.knr(), 7);
        QCOMPARE(f.edit->DBED_Name->text(), QString());
        tippe(f.edit->DBED_Name, "Neumann");
        f.edit->BTN_KundeSpeichern->click();
        QVERIFY(f.boxen.boxes().isEmpty());
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 7 AND NAME = 'Neumann'"), 1);
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 5 AND NAME = 'Zimmer'"), 1);
        QCOMPARE(GetNummernkreis()->Get_Kundennummer(), 8);
    }

    // The customer was deleted at another workstation meanwhile: the move stores nothing,
    // says why, and stays on the changed record for the user to decide.
    void aMoveWhoseStoreFailsStaysOnTheRecord()
    {
        Kundenfenster f;
        QVERIFY(f.k().Locate("KNR", 1));
        f.edit->zeigen();
        f.liste->zeigen();
        tippe(f.edit->DBED_Ort, "Hamburg");
        {
            auto andere = f.laden.andere();
            andere->ausfuehren("DELETE FROM KUNDENTAB WHERE KNR = 1");
            andere->Commit();
        }
        Kundenfenster::aktiv(f.liste.get());
        zeileKlick(f.liste.get(), 0);
        QCOMPARE(f.boxen.boxes().size(), 1);
        QVERIFY2(f.boxen.last().text.contains(kav::db::Dataset::kAnderswoGeaendert), qPrintable(f.boxen.last().text));
        QCOMPARE(f.knr(), 1);
        QCOMPARE(f.k().State(), DatasetState::Edit);
        QVERIFY(f.k().Modified());
        QCOMPARE(f.edit->DBED_Ort->text(), QString("Hamburg"));
        QCOMPARE(f.liste->DB_KundenlisteGrid->currentIndex().row(), 2);  // Bauer's row
        QCOMPARE(f.liste->DB_KundenlisteGrid->model()->index(2, kOrt).data().toString(), QString("Hamburg"));
    }

    // The server went away while the customer dialog showed Bauer's orders; another
    // customer is clicked in the list. The dialog shows that customer, says in German why
    // its orders cannot be read, and its order grid lists none of Bauer's.
    void aLostServerLeavesNoOrderOfTheCustomerBefore()
    {
        kavtest::EigenerServer server;
        if (!server.bereit())
            return;
        Kundenfenster f(Kundenfenster::laden_(), true);
        QVERIFY(f.k().Locate("KNR", 1));
        f.edit->zeigen();
        f.liste->zeigen();
        QCOMPARE(f.edit->DB_AuftragGrid->model()->rowCount(), 2);
        server.anhalten();
        Kundenfenster::aktiv(f.liste.get());
        zeileKlick(f.liste.get(), 1);  // Bäcker
        QCOMPARE(f.boxen.boxes().size(), 1);
        QCOMPARE(f.boxen.last().art, kav::Meldungsart::Fehler);
        QVERIFY2(f.boxen.last().text.startsWith("Die Verbindung zum Datenbankserver wurde unterbrochen."),
                 qPrintable(f.boxen.last().text));
        QCOMPARE(f.edit->DBED_Name->text(), QString("Bäcker"));
        QCOMPARE(f.edit->DB_AuftragGrid->model()->rowCount(), 0);
    }

    // A new order typed into and left pending while another customer is chosen is stored
    // with its customer, and the order dialog then closes without asking.
    void aPendingNewOrderIsStoredWhenAnotherCustomerIsChosen()
    {
        Kundenfenster f;
        TDlg_AuftragEdit auftrag;
        neuerAuftragFuerBaecker(f, auftrag);
        tippe(auftrag.DBED_Fassungfarbe, "Rot");
        Kundenfenster::aktiv(f.liste.get());
        zeileKlick(f.liste.get(), 0);
        QCOMPARE(f.knr(), 3);  // Anton
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE ANR = 30 AND KNR = 2 AND FASSUNGFARBE = 'Rot'"), 1);
        auftrag.BTN_Schliessen->click();
        QVERIFY(f.boxen.boxes().isEmpty());
        QVERIFY(!auftrag.neuerauftrag);
        Dlg_AuftragEdit = nullptr;
        Freigeben_Picklisten();
    }

    // "Neuer Auftrag" with nothing typed into the order, then another customer chosen: the
    // order is dropped, and its number is given out again.
    void anUntouchedNewOrderIsDroppedWhenAnotherCustomerIsChosen()
    {
        Kundenfenster f;
        TDlg_AuftragEdit auftrag;
        neuerAuftragFuerBaecker(f, auftrag);
        Kundenfenster::aktiv(f.liste.get());
        zeileKlick(f.liste.get(), 0);
        QCOMPARE(f.knr(), 3);  // Anton
        QCOMPARE(f.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB"), 3);
        auftrag.BTN_Schliessen->click();
        QVERIFY(f.boxen.boxes().isEmpty());
        QVERIFY(!auftrag.neuerauftrag);
        Kundenfenster::aktiv(f.liste.get());
        QTest::mouseClick(f.liste->BTN_NeuerAuftrag, Qt::LeftButton);
        QCOMPARE(f.a().FieldByName("ANR").AsInteger(), 30);
        QCOMPARE(f.a().FieldByName("KNR").AsInteger(), 3);
        Dlg_AuftragEdit = nullptr;
        Freigeben_Picklisten();
    }

    void rowColours()
    {
        Kundenfenster f;
        Kundenfenster::aktiv(f.liste.get());
        QVERIFY(f.k().Locate("KNR", 1));  // third row
        QTableView* grid = f.liste->DB_KundenlisteGrid;
        const QImage bild = grid->viewport()->grab().toImage();
        auto farbe = [&](int zeile) {
            const QRect r = grid->visualRect(grid->model()->index(zeile, 1));  // Anrede: empty
            return bild.pixelColor(r.center());
        };
        QCOMPARE(farbe(0), kav::ui::kZeileUngerade);
        QCOMPARE(farbe(1), kav::ui::kZeileGerade);
        QCOMPARE(farbe(2), kav::ui::kZeileGewaehlt);
        QCOMPARE(farbe(3), kav::ui::kZeileGerade);
    }
};

QTEST_MAIN(TstKundenliste)
#include "tst_kundenliste.moc"
