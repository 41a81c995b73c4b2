/*
 * Tests the number-range dialog, which shows and saves the next customer and order numbers.
 * Nummern writes a five-key number file into the tenant's database folder unless told not to, then
 * sets memory to customer 8 and order 9 before showing the dialog, so fields that show memory
 * rather than the file's 5 and 6 prove where the dialog reads from. Saves are checked against the
 * global number range and the exact file text; error cases check that one message appears and
 * neither memory nor file changes.
 */
#include "helper_dialog.h"

#include "masterdata/nummernkreisedit.h"
#include "settings/mandant.h"
#include "testsupport/scriptedboxes.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// The last three keys have no field in the dialog and must be carried through a save.
const QByteArray kNummern =
    "[NummernkreisKonfig]\r\n"
    "NextKundennr=5\r\n"
    "NextAuftragsnr=6\r\n"
    "NextRechnungsnr=12\r\n"
    "NextFAArtikelnr=13\r\n"
    "NextHWArtikelnr=14\r\n";

// Memory ahead of the file, as after new customers and orders of this run.
struct Nummern {
    kavtest::DialogUmgebung umgebung;
    // Set up before the dialog exists, so every box the dialog shows is recorded.
    kavtest::ScriptedBoxes boxen;
    // This folder lies under the documents path, which DialogUmgebung does not create; only the
    // tenant folder under app data exists.
    QString datei = umgebung.datenbankordner() + "SELVARIN_NUMKVERW.INI";
    TDlg_NummernkreisEdit dlg;

    explicit Nummern(bool mitDatei = true)
    {
        if (mitDatei)
            kavtest::writeBytes(datei, kNummern);
        GetNummernkreis()->Set_Kundennummer(8);
        GetNummernkreis()->Set_Auftragsnummer(9);
        dlg.FormCreate();
        dlg.show();
    }
};

} // namespace

class TstNummernkreisEdit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kavtest::useGermanLocale(); }

    void zeigtDieNummernImSpeicher()
    {
        Nummern n;
        QCOMPARE(n.dlg.windowTitle(), QStringLiteral("Nummernkreisverwaltung"));
        QCOMPARE(kavtest::feldtext(&n.dlg, "ED_nextKundennummer"), QStringLiteral("8"));
        QCOMPARE(kavtest::feldtext(&n.dlg, "ED_nextAuftragsnummer"), QStringLiteral("9"));
    }

    void speichernMitFuehrendenNullen()
    {
        Nummern n;
        // Leading zeros fill the eight-digit field; the value saved is 7.
        kavtest::tippe(&n.dlg, "ED_nextKundennummer", "00000007");
        kavtest::klicke(&n.dlg, "BTN_Speichern");
        // No message: leading zeros still make a valid integer.
        QVERIFY(n.boxen.boxes().isEmpty());
        QCOMPARE(GetNummernkreis()->Get_Kundennummer(), 7);
        QCOMPARE(GetNummernkreis()->Get_Auftragsnummer(), 9);
        // The field keeps the typed text until the dialog is shown again, which then shows memory
        // as plain 7.
        QCOMPARE(kavtest::feldtext(&n.dlg, "ED_nextKundennummer"), QStringLiteral("00000007"));
        // Both numbers are written from memory, so the order number becomes 9 in place of the
        // file's 6, while the three other keys keep the file's values.
        QCOMPARE(kavtest::dateitext(n.datei), QStringLiteral("[NummernkreisKonfig]\r\n"
                                                             "NextKundennr=7\r\n"
                                                             "NextAuftragsnr=9\r\n"
                                                             "NextRechnungsnr=12\r\n"
                                                             "NextFAArtikelnr=13\r\n"
                                                             "NextHWArtikelnr=14\r\n"));
        n.dlg.close();
        n.dlg.show();
        QCOMPARE(kavtest::feldtext(&n.dlg, "ED_nextKundennummer"), QStringLiteral("7"));
    }

    void nurAchtZiffernGetippt_data()
    {
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("feld");
        QTest::newRow("acht Neunen") << "99999999" << "99999999";
        // A ninth digit is refused, so 123456789 stays 12345678.
        QTest::newRow("neun Ziffern") << "123456789" << "12345678";
        // Letters, blanks and the minus sign are dropped as typed, leaving 123.
        QTest::newRow("Buchstaben") << "1a2 b-3" << "123";
    }
    void nurAchtZiffernGetippt()
    {
        QFETCH(QString, getippt);
        QFETCH(QString, feld);
        Nummern n;
        kavtest::tippe(&n.dlg, "ED_nextAuftragsnummer", getippt);
        QCOMPARE(kavtest::feldtext(&n.dlg, "ED_nextAuftragsnummer"), feld);
        kavtest::klicke(&n.dlg, "BTN_Speichern");
        // Field text and stored number agree; 99999999 still fits an int.
        QCOMPARE(GetNummernkreis()->Get_Auftragsnummer(), feld.toInt());
    }

    void ungueltigesFeldAendertNichts_data()
    {
        QTest::addColumn<QString>("kunde");
        QTest::addColumn<QString>("auftrag");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Kunde leer") << "" << "20" << "'' ist kein gültiger Integerwert.";
        QTest::newRow("Auftrag leer") << "20" << "" << "'' ist kein gültiger Integerwert.";
        QTest::newRow("eingefuegt") << "20" << "12,5" << "'12,5' ist kein gültiger Integerwert.";
    }
    void ungueltigesFeldAendertNichts()
    {
        QFETCH(QString, kunde);
        QFETCH(QString, auftrag);
        QFETCH(QString, meldung);
        Nummern n;
        // setText goes around the typing filter, so only the check made when saving can refuse
        // these values.
        n.dlg.findChild<QLineEdit*>("ED_nextKundennummer")->setText(kunde);
        n.dlg.findChild<QLineEdit*>("ED_nextAuftragsnummer")->setText(auftrag);
        kavtest::klicke(&n.dlg, "BTN_Speichern");
        QCOMPARE(n.boxen.boxes().size(), 1);
        QCOMPARE(n.boxen.last().text, meldung);
        // Neither number changes, not even the valid 20 in the other field: a save takes both or
        // none.
        QCOMPARE(GetNummernkreis()->Get_Kundennummer(), 8);
        QCOMPARE(GetNummernkreis()->Get_Auftragsnummer(), 9);
        QCOMPARE(kavtest::readBytes(n.datei), kNummern);
        QVERIFY(n.dlg.isVisible());
    }

    void fehlendeDateiMitAllenFuenfSchluesseln()
    {
        Nummern n(false);
        // Only the folder is made, not the file, so the three keys without a field are written
        // with 1.
        QDir().mkpath(n.umgebung.datenbankordner());
        kavtest::tippe(&n.dlg, "ED_nextKundennummer", "100");
        kavtest::klicke(&n.dlg, "BTN_Speichern");
        QCOMPARE(kavtest::dateitext(n.datei), QStringLiteral("[NummernkreisKonfig]\r\n"
                                                             "NextKundennr=100\r\n"
                                                             "NextAuftragsnr=9\r\n"
                                                             "NextRechnungsnr=1\r\n"
                                                             "NextFAArtikelnr=1\r\n"
                                                             "NextHWArtikelnr=1\r\n"));
    }

    void fehlenderOrdnerMeldetDenFehler()
    {
        // With neither file nor database folder the write fails, and the message names the file's
        // path.
        Nummern n(false);
        kavtest::tippe(&n.dlg, "ED_nextKundennummer", "100");
        kavtest::klicke(&n.dlg, "BTN_Speichern");
        QCOMPARE(n.boxen.boxes().size(), 1);
        QCOMPARE(n.boxen.last().text, "In " + n.datei + " kann nicht geschrieben werden.");
        QVERIFY(!QFile::exists(n.datei));
    }

    void kaputteDateiWirdNichtUeberschrieben()
    {
        Nummern n(false);
        // A non-number in a key without a field stops the save before writing, so the file keeps
        // its exact text.
        kavtest::writeBytes(n.datei, "[NummernkreisKonfig]\r\nNextRechnungsnr=zwoelf\r\n");
        kavtest::klicke(&n.dlg, "BTN_Speichern");
        QCOMPARE(n.boxen.boxes().size(), 1);
        QCOMPARE(n.boxen.last().text, QStringLiteral("'zwoelf' ist kein gültiger Integerwert."));
        QCOMPARE(kavtest::dateitext(n.datei), QStringLiteral("[NummernkreisKonfig]\r\nNextRechnungsnr=zwoelf\r\n"));
    }
};

QTEST_MAIN(TstNummernkreisEdit)
#include "tst_nummernkreisedit.moc"
