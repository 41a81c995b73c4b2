#include "customers/kundenoberflaeche.h"
#include "helper_kundenfenster.h"
#include "settings/mandant.h"

using kavtest::Kundenfenster;

class TstKundensuche : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kavtest::useGermanLocale(); }

    void searchOpensTheWindowThatFitsTheHit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("vorname");
        QTest::addColumn<QString>("ort");
        QTest::addColumn<QString>("fenster");  // "edit", "liste" or "" (no hit)
        QTest::addColumn<int>("knr");
        QTest::newRow("all three match") << "Bauer" << "Anna" << "Berlin" << "edit" << 1;
        QTest::newRow("lower case") << "bauer" << "anna" << "" << "edit" << 1;
        QTest::newRow("place only") << "" << "" << "kö" << "edit" << 5;
        QTest::newRow("name and place") << "b" << "" << "bo" << "edit" << 2;
        QTest::newRow("name falls back on two letters") << "baxter" << "" << "" << "liste" << 1;
        QTest::newRow("all three, fallback on the name") << "zimt" << "carla" << "köln" << "liste" << 5;
        // A fallback on the first name ("zo") would find Anton.
        QTest::newRow("first name and place fall back on the place") << "" << "zoey" << "bonnx" << "liste" << 2;
        QTest::newRow("first name falls back on itself") << "" << "annika" << "" << "liste" << 1;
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
        QCOMPARE(f.suche->LBL_keinergebnis->isVisibleTo(f.suche.get()), fenster.isEmpty());
        QVERIFY(!f.suche->AI_ActInd->laeuft());
        QVERIFY(f.boxen.boxes().isEmpty());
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
        QCOMPARE(f.edit->DBED_Name->text(), QString("Zimmer"));
    }

    // A new customer typed into and left pending while a search hits another customer is
    // stored with its number used up; the dialog then closes without asking.
    void aPendingNewCustomerLeftByAHitIsStored()
    {
        Kundenfenster f;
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
        QCOMPARE(f.knr(), 5);
        f.neumannGespeichertNummerVerbraucht();
    }

    void textsStayAndTheLabelFollowsTheCloseButton()
    {
        Kundenfenster f;
        QCOMPARE(f.suche->windowTitle(), QString("Kunden-Suche"));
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
        QCOMPARE(f.suche->ED_Ort->text(), QString("xx"));
        f.suche->BTN_Schliessen->click();
        QVERIFY(!f.suche->isVisible());
        f.suche->show();
        QVERIFY(!f.suche->LBL_keinergebnis->isVisible());
        QCOMPARE(f.suche->ED_Ort->text(), QString("xx"));
    }
};

QTEST_MAIN(TstKundensuche)
#include "tst_kundensuche.moc"
