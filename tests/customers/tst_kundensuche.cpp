/*
 * Drives the customer search dialog through the Kundenfenster helper. Each test fills the name,
 * first name and place fields, starts the search, and checks which window is shown, which customer
 * the cursor is on, and that no box is left over. A full hit opens the edit dialog. A hit found
 * only by the two-letter fallback opens the list. No hit keeps the search dialog open with its
 * no-result label. Further tests cover a hit while the edit dialog is open or holds a pending new
 * customer, pasted or dropped search text ending in a line break, and how the two ways of closing
 * the dialog treat the label.
 */
#include "helper_kundenfenster.h"
#include "oberflaeche/aktivitaetsanzeige.h"
#include "settings/mandant.h"
#include "testsupport/einfuegen.h"

using kavtest::Kundenfenster;

class TstKundensuche : public QObject {
    Q_OBJECT
private slots:
    // Set once before any test, so every row runs under the same locale.
    void initTestCase() { kavtest::useGermanLocale(); }

    void searchOpensTheWindowThatFitsTheHit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("vorname");
        QTest::addColumn<QString>("ort");
        QTest::addColumn<QString>("fenster");  // "edit", "liste" or "" (no hit)
        // This is the customer the cursor should be on afterwards. Rows without a hit expect 2,
        // where the test puts the cursor before searching.
        QTest::addColumn<int>("knr");
        QTest::newRow("all three match") << "Bauer" << "Anna" << "Berlin" << "edit" << 1;
        QTest::newRow("lower case") << "bauer" << "anna" << "" << "edit" << 1;
        QTest::newRow("place only") << "" << "" << "kö" << "edit" << 5;
        QTest::newRow("name and place") << "b" << "" << "bo" << "edit" << 2;
        // No customer matches baxter in full, so the search falls back on "ba". That finds
        // customer 1 and, being only a partial hit, opens the list.
        QTest::newRow("name falls back on two letters") << "baxter" << "" << "" << "liste" << 1;
        QTest::newRow("all three, fallback on the name") << "zimt" << "carla" << "köln" << "liste" << 5;
        // A fallback on the first name ("zo") would find Anton.
        QTest::newRow("first name and place fall back on the place") << "" << "zoey" << "bonnx" << "liste" << 2;
        QTest::newRow("first name falls back on itself") << "" << "annika" << "" << "liste" << 1;
        // An empty search, a single letter and a blank all find nothing. The cursor stays on
        // customer 2 and the search dialog shows its label.
        QTest::newRow("nothing filled") << "" << "" << "" << "" << 2;
        QTest::newRow("one letter, no hit") << "q" << "" << "" << "" << 2;
        QTest::newRow("blank counts as text") << " " << "" << "" << "" << 2;
    }
    void searchOpensTheWindowThatFitsTheHit()
    {
        QFETCH(QString, name);
        QFETCH(QString, vorname);
        QFETCH(QString, ort);
        QFETCH(QString, fenster);
        QFETCH(int, knr);
        Kundenfenster f;
        // The test starts on customer 2 so the no-hit rows can show that the cursor did not move.
        QVERIFY(f.k().Locate("KNR", 2));
        f.suche->show();
        f.suche->ED_Name->setText(name);
        f.suche->ED_Vorname->setText(vorname);
        f.suche->ED_Ort->setText(ort);
        f.suche->BTN_Suchen->click();
        QCOMPARE(f.knr(), knr);
        QCOMPARE(f.edit->isVisible(), fenster == "edit");
        QCOMPARE(f.liste->isVisible(), fenster == "liste");
        QCOMPARE(f.suche->isVisible(), fenster.isEmpty());
        // isVisibleTo the dialog checks the label's own show state, which only the rows without a
        // hit expect to be set.
        QCOMPARE(f.suche->LBL_keinergebnis->isVisibleTo(f.suche.get()), fenster.isEmpty());
        // The activity indicator must be stopped once the search returns, hit or not.
        QVERIFY(!f.suche->AI_ActInd->laeuft());
        QVERIFY(f.boxen.boxes().isEmpty());
        // The edit dialog must show the record the cursor landed on.
        if (fenster == "edit")
            QCOMPARE(f.edit->DBED_Name->text(), f.name());
    }

    void hitWhileTheCustomerDialogIsOpenShowsItThere()
    {
        Kundenfenster f;
        f.edit->show();
        QCOMPARE(f.edit->DBED_Name->text(), QString("Anton"));
        f.suche->show();
        f.suche->ED_Name->setText("zimmer");
        f.suche->BTN_Suchen->click();
        QVERIFY(f.edit->isVisible());
        QVERIFY(!f.liste->isVisible());
        // A hit while the edit dialog is open moves that dialog to the found customer instead of
        // opening the list.
        QCOMPARE(f.edit->DBED_Name->text(), QString("Zimmer"));
    }

    // A new customer typed into and left pending while a search hits another customer is
    // stored with its number used up; the dialog then closes without asking.
    void aPendingNewCustomerLeftByAHitIsStored()
    {
        Kundenfenster f;
        // The counter is set so that the number the new customer uses up is known beforehand.
        GetNummernkreis()->Set_Kundennummer(7);
        f.edit->show();
        Kundenfenster::aktiv(f.edit.get());
        f.edit->BTN_NeuerKunde->click();
        Kundenfenster::betrete(f.edit->DBED_Name);
        QTest::keyClicks(f.edit->DBED_Name, "Neumann");
        f.suche->show();
        Kundenfenster::aktiv(f.suche.get());
        Kundenfenster::betrete(f.suche->ED_Name);
        QTest::keyClicks(f.suche->ED_Name, "zimmer");
        QTest::mouseClick(f.suche->BTN_Suchen, Qt::LeftButton);
        // The hit wins: the cursor ends on customer 5, not on the pending new one.
        QCOMPARE(f.knr(), 5);
        f.neumannGespeichertNummerVerbraucht();
    }

    // A name pasted into a search box with a copied cell's closing break, or dropped there,
    // searches as one line: the customer is found in full, not by the fallback on two
    // letters (which here would find Bauer). Both search windows alike.
    void aPastedSearchTextIsOneLine_data()
    {
        using kavtest::Einfuegeweg;
        QTest::addColumn<QString>("feld");  // of the search dialog (ED_) or the customer list (SB_)
        QTest::addColumn<Einfuegeweg>("weg");
        QTest::addColumn<QString>("ablage");
        QTest::addColumn<QString>("gesucht");
        QTest::newRow("search, name, Ctrl+V") << "ED_Name" << Einfuegeweg::StrgV << "Baum\r\n" << "Baum";
        QTest::newRow("search, first name, from the menu") << "ED_Vorname" << Einfuegeweg::Menue << "Berta\n"
                                                           << "Berta";
        QTest::newRow("search, place, dropped") << "ED_Ort" << Einfuegeweg::Ablegen << "Bonn\r\n" << "Bonn";
        QTest::newRow("list, name, Ctrl+V") << "SB_Name" << Einfuegeweg::StrgV << "Baum\n" << "Baum";
        QTest::newRow("list, name, Shift+Insert") << "SB_Name" << Einfuegeweg::UmschaltEinfg << "Baum\r\n" << "Baum";
        QTest::newRow("list, first name, from the menu") << "SB_Vorname" << Einfuegeweg::Menue << "Berta\r\n"
                                                         << "Berta";
        QTest::newRow("list, first name, dropped") << "SB_Vorname" << Einfuegeweg::Ablegen << "Berta\n" << "Berta";
    }
    void aPastedSearchTextIsOneLine()
    {
        QFETCH(QString, feld);
        QFETCH(kavtest::Einfuegeweg, weg);
        QFETCH(QString, ablage);
        QFETCH(QString, gesucht);
        Kundenfenster f({"INSERT INTO KUNDENTAB (KNR, NAME, VORNAME, ORT) VALUES (1, 'Bauer', 'Bernd', 'Berlin')",
                         "INSERT INTO KUNDENTAB (KNR, NAME, VORNAME, ORT) VALUES (2, 'Baum', 'Berta', 'Bonn')"});
        // An SB_ field belongs to the customer list, an ED_ field to the search dialog.
        const bool liste = feld.startsWith("SB_");
        QWidget* fenster = liste ? static_cast<QWidget*>(f.liste.get()) : f.suche.get();
        Kundenfenster::aktiv(fenster);
        auto* e = fenster->findChild<QLineEdit*>(feld);
        QVERIFY(e);
        Kundenfenster::betrete(e);
        kavtest::einfuegen(e, ablage, weg);
        // A failed QVERIFY or QCOMPARE inside a helper returns only from the helper, so the test
        // must stop itself here once einfuegen has failed.
        if (QTest::currentTestFailed())
            return;
        // The closing line break is gone from the field's text.
        QCOMPARE(e->text(), gesucht);
        if (liste) {
            // The list searches on Return, while the dialog needs its button.
            QTest::keyClick(e, Qt::Key_Return);
        } else {
            QTest::mouseClick(f.suche->BTN_Suchen, Qt::LeftButton);
            QVERIFY(f.edit->isVisible());  // a hit in full
        }
        // Customer 2 is Baum, Berta from Bonn. A two-letter fallback on "Ba" would have landed on
        // Bauer, customer 1.
        QCOMPARE(f.knr(), 2);
        QVERIFY(f.boxen.boxes().isEmpty());
    }

    void textsStayAndTheLabelFollowsTheCloseButton()
    {
        Kundenfenster f;
        QCOMPARE(f.suche->windowTitle(), QString("Kunden-Suche"));
        // The dialog's title, size and label text are fixed values it must keep.
        QCOMPARE(f.suche->size(), QSize(350, 201));
        QVERIFY(!f.suche->LBL_keinergebnis->isVisibleTo(f.suche.get()));
        QCOMPARE(f.suche->LBL_keinergebnis->text(), QString("keine Suchergebnisse"));
        f.suche->show();
        f.suche->ED_Ort->setText("xx");
        f.suche->BTN_Suchen->click();
        QVERIFY(f.suche->LBL_keinergebnis->isVisible());
        // The title bar's close leaves the label for the next showing.
        f.suche->close();
        f.suche->show();
        QVERIFY(f.suche->LBL_keinergebnis->isVisible());
        // The typed place survives both ways of closing.
        QCOMPARE(f.suche->ED_Ort->text(), QString("xx"));
        // The dialog's own close button, unlike the title bar, hides the label for the next
        // showing.
        f.suche->BTN_Schliessen->click();
        QVERIFY(!f.suche->isVisible());
        f.suche->show();
        QVERIFY(!f.suche->LBL_keinergebnis->isVisible());
        QCOMPARE(f.suche->ED_Ort->text(), QString("xx"));
    }
};

QTEST_MAIN(TstKundensuche)
#include "tst_kundensuche.moc"
