/*
 * Tests the program's start and end, mostly inside the test process and, for signals and full
 * disks, as a separate process. It covers the order in which the program's objects are created and
 * freed, values read from the INI files, the database connection, errors reported at the first
 * activation, and window sections written on close and reopened on the next start. Each test sets
 * up a TestHome and usually a ScriptedBoxes or BoxenMitFenstern that records the message boxes. A
 * Programmlauf then creates the program with erstellen() and shows it with zeigen(). It frees the
 * program in herunterfahren() or at the end of its scope, so the global pointers such as FRM_Main
 * are only valid in between.
 */
#include "customers/auftragedit.h"
#include "customers/kundenedit.h"
#include "customers/kundenliste.h"
#include "customers/kundensuche.h"
#include "database/daba.h"
#include "masterdata/nummernkreisedit.h"
#include "settings/appenvironment.h"
#include "settings/mandant.h"
#include "settings/picklist.h"
#include "database/fbclient.h"
#include "shell/helper_shell.h"
#include "shell/imagemodul.h"
#include "shell/infoform.h"
#include "shell/mainform.h"
#include "testsupport/testdb.h"
#include "testsupport/testsupport.h"

#include <QLabel>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

using namespace kavtest;

namespace {

// The object names in the order the program's log must show them being created, each logged as
// "+name". Freeing must log "-name" in exactly the reverse order, so a new object has to be added
// here in its place in both sequences.
const QStringList kReihenfolge = {
    "Daba", "ImageModule", "FRM_Main", "Dlg_MandantEdit", "Dlg_NummernkreisEdit", "Dlg_Kundenliste",
    "Dlg_KundenEdit", "Dlg_KundenSuche", "Dlg_DabaServerEdit", "Dlg_Info", "Dlg_AuftragEdit",
    "Dlg_FassungHersteller", "Dlg_GlasHersteller", "Dlg_Brillenart", "Dlg_Druckvorschau", "Dlg_QRCode",
    "Dlg_GlasBezeichnung", "Dlg_GlasVerguetung", "Dlg_FassungLinie", "Dlg_FassungModell",
    "Dlg_Personalisierung"};

// The eighteen window sections: file and section.
const QList<QPair<QString, QString>> kFensterSections = {
    {"SELVARIN_EINSTELL.INI", "SettingsMandantEdit"},     {"SELVARIN_EINSTELL.INI", "SettingsNummernkreisEdit"},
    {"SELVARIN_KUNDVERW.INI", "SettingsKundenList"},      {"SELVARIN_KUNDVERW.INI", "SettingsKundenEdit"},
    {"SELVARIN_KUNDVERW.INI", "SettingsKundenSuche"},     {"SELVARIN_EINSTELL.INI", "SettingsDabaServerEdit"},
    {"SELVARIN_EINSTELL.INI", "SettingsInfo"},            {"SELVARIN_AUFTVERW.INI", "SettingsAuftragEdit"},
    {"SELVARIN_ARTIVERW.INI", "SettingsFassungHersteller"}, {"SELVARIN_AUFTVERW.INI", "SettingsGlasHersteller"},
    {"SELVARIN_AUFTVERW.INI", "SettingsBrillenart"},      {"SELVARIN_EINSTELL.INI", "SettingsDruckvorschau"},
    {"SELVARIN_AUFTVERW.INI", "SettingsQRCode"},          {"SELVARIN_AUFTVERW.INI", "SettingsGlasBezeichnung"},
    {"SELVARIN_AUFTVERW.INI", "SettingsGlasVerguetung"},  {"SELVARIN_ARTIVERW.INI", "SettingsFassungLinie"},
    {"SELVARIN_ARTIVERW.INI", "SettingsFassungModell"},   {"SELVARIN_EINSTELL.INI", "SettingsPersonalisierung"},
};

// Path of a file in tenant 1's folder under the app data path: m1(home, "SELVARIN_EINSTELL.INI")
// gives appDataPath() + "M1/SELVARIN_EINSTELL.INI". The number range file lives under
// documentsPath() instead, so it is built by hand below.
QString m1(const TestHome& home, const QString& datei)
{
    return home.appDataPath() + QStringLiteral("M1/") + datei;
}

// The main settings file with the [Settings], [Mandant] and [Benutzer] sections, read before any
// tenant folder is known.
QString hauptIni(const TestHome& home)
{
    return home.appDataPath() + QStringLiteral("SELVARIN.INI");
}

// A fault in the library loader for one test only.
class OhneClientBibliothek {
public:
    // Keeps the loader the program had, then makes every path count as not loadable. The start
    // then finds no client library even though the file and the database exist.
    OhneClientBibliothek() : m_vorher(TFRM_Main::BibliothekLadbar)
    {
        TFRM_Main::BibliothekLadbar = [](const QString&) { return false; };
    }
    // Puts the saved loader back, so the tests after this one load the client library as usual.
    ~OhneClientBibliothek() { TFRM_Main::BibliothekLadbar = m_vorher; }

private:
    // The loader in place before this object was built; only the destructor uses it.
    std::function<bool(const QString&)> m_vorher;
};

} // namespace

// QtTest runs these slots one after another in this process, so each test must leave the global
// program objects and the static loader as it found them.
class TestProgrammstart : public QObject {
    Q_OBJECT
private slots:
    // The expected box texts below are German, so the locale is set once before any test.
    void initTestCase() { useGermanLocale(); }

    // Needs no INI file and no database: neither the creation nor the shutdown may show a box in
    // that case.
    void erstelltInReihenfolgeUndGibtUmgekehrtFrei()
    {
        TestHome home;
        ScriptedBoxes boxen;
        Programmlauf lauf;
        lauf.erstellen();
        QStringList erstellt;
        // Builds the expected creation log: "+Daba", "+ImageModule", … in the order of
        // kReihenfolge.
        for (const QString& n : kReihenfolge)
            erstellt << QLatin1Char('+') + n;
        QCOMPARE(lauf.programm.protokoll(), erstellt);
        QVERIFY(Daba && ImageModule && FRM_Main && Dlg_Info && Dlg_KundenEdit && Dlg_AuftragEdit);
        // The 32-pixel image list holds 51 entries; index 50 is the last one and must have the
        // full 32 × 32 size.
        QCOMPARE(ImageModule->ImageList32.size(), 51);
        QCOMPARE(ImageModule->ImageList32.at(50).size(), QSize(32, 32));

        // Frees everything. The log must then end with the 21 "-" entries, from
        // "-Dlg_Personalisierung" back to "-Daba", and the global pointers must be null.
        lauf.herunterfahren();
        QStringList erwartet = erstellt;
        for (auto it = kReihenfolge.crbegin(); it != kReihenfolge.crend(); ++it)
            erwartet << QLatin1Char('-') + *it;
        QCOMPARE(lauf.programm.protokoll(), erwartet);
        QVERIFY(!Daba && !ImageModule && !FRM_Main && !Dlg_Info && !Dlg_KundenEdit);
        QCOMPARE(boxen.boxes().size(), 0);
    }

    // With no INI file at all the defaults apply: position 0, 0, tenant 1 named "Musterfirma", and
    // both next numbers at 1. The tenant folder M1 is created on the way.
    void ersterStartOhneIniDateien()
    {
        TestHome home;
        ScriptedBoxes boxen;
        Programmlauf lauf;
        lauf.erstellen();
        QCOMPARE(FRM_Main->pos(), QPoint(0, 0));
        QCOMPARE(FRM_Main->LBL_Mandant->text(), QStringLiteral("Musterfirma"));
        QCOMPARE(int(GetMandant()->MandantData.MandantNummer), 1);
        QCOMPARE(GetNummernkreis()->Get_Kundennummer(), 1);
        QCOMPARE(GetNummernkreis()->Get_Auftragsnummer(), 1);
        // No database yet: reported at the first activation, nothing before.
        QVERIFY(FRM_Main->dabaexistsError());
        QCOMPARE(boxen.boxes().size(), 0);
        QVERIFY(QFileInfo(home.appDataPath() + "M1").isDir());
    }

    // Tenant 3 is taken from the main file and chooses [Mandant3], the M3 number range file under
    // documentsPath() and the M3 settings under appDataPath(). [Benutzer] Name comes back as the
    // licence code, and the CRLF text file gives two list items.
    void leseWerteAusDenIniDateien()
    {
        TestHome home;
        ScriptedBoxes boxen;
        iniSchreiben(hauptIni(home), {"[Settings]", "xpos=120", "ypos=45", "[Mandant]", "Nummer=3",
                                      "[Benutzer]", "Name=Brillen Berg"});
        iniSchreiben(home.appDataPath() + "SELVARIN_MANDVERW.INI", {"[Mandant3]", "FMA=Optik Lindner", "NAM1=Lindner"});
        iniSchreiben(home.documentsPath() + "M3/SELVARIN_NUMKVERW.INI",
                     {"[NummernkreisKonfig]", "NextKundennr=4711", "NextAuftragsnr=815"});
        iniSchreiben(home.appDataPath() + "M3/SELVARIN_EINSTELL.INI", {"[Druckvorschau]", "Medium=2", "QRCode=1"});
        writeBytes(home.appDataPath() + "M3/BRILLENART.TXT", "Gleitsicht\r\nLesebrille\r\n");
        Programmlauf lauf;
        lauf.erstellen();
        QCOMPARE(FRM_Main->pos(), QPoint(120, 45));
        QCOMPARE(int(GetMandant()->MandantData.MandantNummer), 3);
        QCOMPARE(FRM_Main->LBL_Mandant->text(), QStringLiteral("Optik Lindner"));
        QCOMPARE(GetAppEnvironment()->Get_Lizenzcode(), QStringLiteral("Brillen Berg"));
        QCOMPARE(GetNummernkreis()->Get_Kundennummer(), 4711);
        QCOMPARE(GetNummernkreis()->Get_Auftragsnummer(), 815);
        QCOMPARE(int(GetDruckvorschauKonfig()->Get_Medium()), 2);
        QCOMPARE(int(GetDruckvorschauKonfig()->Get_QRCode()), 1);
        QCOMPARE(BrillenartListe.Items(), QStringList({"Gleitsicht", "Lesebrille"}));
        // Dialog sections belong to the tenant read here.
        lauf.herunterfahren();
        // Status 0 is found in M3's file, so the dialog sections went to the tenant read at start
        // and not to M1.
        QCOMPARE(iniLesen(home.appDataPath() + "M3/SELVARIN_EINSTELL.INI", "SettingsInfo", "status"), "0");
    }

    // "12a" stops the reading at the number range. One box appears, and every later value keeps
    // its default: Kundennr and Auftragsnr both stay 1 (the 50 is never taken) and Medium stays 1.
    // The file's "Gleitsicht" line is not loaded and the existing database is not connected, while
    // position and tenant name, read earlier, are taken.
    void keineZahlImIniZeigtFehlerboxUndBehaeltAnfangswerte()
    {
        TestHome home;
        ScriptedBoxes boxen;
        writeBytes(home.appDataPath() + "M1/BRILLENART.TXT", "Gleitsicht\r\n");
        iniSchreiben(hauptIni(home), {"[Settings]", "xpos=30", "ypos=40", "[Mandant]", "Nummer=1"});
        iniSchreiben(home.appDataPath() + "SELVARIN_MANDVERW.INI", {"[Mandant1]", "FMA=Optik Ost"});
        iniSchreiben(home.documentsPath() + "M1/SELVARIN_NUMKVERW.INI",
                     {"[NummernkreisKonfig]", "NextKundennr=12a", "NextAuftragsnr=50"});
        QVERIFY(leereDatenbankM1());
        Programmlauf lauf;
        lauf.erstellen();
        QCOMPARE(boxen.boxes().size(), 1);
        QCOMPARE(boxen.last().titel, QStringLiteral("kavelindras"));
        QCOMPARE(FRM_Main->pos(), QPoint(30, 40));
        QCOMPARE(FRM_Main->LBL_Mandant->text(), QStringLiteral("Optik Ost"));
        QCOMPARE(GetNummernkreis()->Get_Kundennummer(), 1);
        QCOMPARE(GetNummernkreis()->Get_Auftragsnummer(), 1);
        QCOMPARE(int(GetDruckvorschauKonfig()->Get_Medium()), 1);
        QCOMPARE(BrillenartListe.Count(), 0);
        // The start sequence ended before connecting, so the database made above stays
        // unconnected.
        QVERIFY(!Daba->daba_connect.Connected());
        // The sequence ended before the checks: nothing to report at activation.
        QVERIFY(lauf.zeigen());
        QCOMPARE(boxen.boxes().size(), 1);
    }

    // With an empty database in M1 and no INI files, creation connects to that file and opens both
    // the customer and the order data sets, without a box at creation or at activation.
    void datenbankVerbundenBeideDatensaetzeOffen()
    {
        TestHome home;
        ScriptedBoxes boxen;
        QVERIFY(leereDatenbankM1());
        Programmlauf lauf;
        lauf.erstellen();
        QCOMPARE(boxen.boxes().size(), 0);
        QVERIFY(Daba->daba_connect.Connected());
        QCOMPARE(Daba->daba_connect.Database(), datenbankM1());
        QVERIFY(Daba->kunden_query.Active());
        QVERIFY(Daba->auftrag_query.Active());
        QVERIFY(lauf.zeigen());
        QCOMPARE(boxen.boxes().size(), 0);
    }

    // While the program runs, the hourglass shows as long as a statement runs (reading
    // rows included), once however many statements run at a time; after the program has
    // ended, the database shows none.
    void sanduhrWaehrendAnweisungenLaufen()
    {
        // Customer 2 gets order 7 and customer 1 gets none, so locating customer 2 later must read
        // exactly one order.
        TestHome home;
        ScriptedBoxes boxen;
        QVERIFY(leereDatenbankM1());
        isql(datenbankM1(), "INSERT INTO KUNDENTAB (KNR, NAME) VALUES (1, 'Anton');\n"
                            "INSERT INTO KUNDENTAB (KNR, NAME) VALUES (2, 'Bäcker');\n"
                            "INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (7, 2);\nCOMMIT;\n");
        {
            Programmlauf lauf;
            lauf.erstellen();
            QVERIFY(Daba->kunden_query.Active());
            // Statements are opened on the program's own connection, bypassing the two data sets,
            // to watch the override cursor directly.
            kav::fb::Verbindung& v = Daba->daba_connect.verbindung();
            QVERIFY(!QApplication::overrideCursor());
            // Opening a statement alone sets the wait cursor, before any row is read.
            auto kunden = v.prepare("SELECT KNR FROM KUNDENTAB")->oeffnen();
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            {
                // A second statement that is open at the same time, and read to its end, leaves
                // the cursor set, because the first one still runs.
                auto auftraege = v.prepare("SELECT ANR FROM AUFTRAGTAB")->oeffnen();
                while (auftraege->next()) {
                }
                QVERIFY(QApplication::overrideCursor());
            }
            // Reading the last customer row ends the only running statement, which clears the
            // cursor. The cursor is counted per running statement, not pushed once per statement.
            while (kunden->next()) {
            }
            QVERIFY(!QApplication::overrideCursor());
            // Moving the customer set to KNR 2 reads that customer's orders. The cursor must be
            // gone again once that read is done.
            QVERIFY(Daba->kunden_query.Locate("KNR", 1));
            QVERIFY(Daba->kunden_query.Locate("KNR", 2));  // reads the orders of another customer
            QCOMPARE(Daba->auftrag_query.RecordCount(), 1);
            QVERIFY(!QApplication::overrideCursor());
        }
        // After the program has ended, a connection built directly on the same file sets no cursor
        // when a statement opens.
        kav::fb::Verbindung danach(QString(), datenbankM1(), "SYSDBA", "quillstem");
        auto kunden = danach.prepare("SELECT KNR FROM KUNDENTAB")->oeffnen();
        QVERIFY(!QApplication::overrideCursor());
    }

    // A file where the database should be that is none: the start says so in German, with
    // Firebird's text below, and the program runs on without a database.
    void dateiOhneDatenbank_data()
    {
        // Each row writes this content where the M1 database is expected, and names the Firebird
        // text the box must contain.
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("firebird");
        QTest::newRow("empty") << QByteArray() << "-File size is less than expected";
        // 11 bytes × 2000 gives a file of 22000 bytes. For it Firebird's text says the file is not
        // a valid database, while for the empty file it reports the size.
        QTest::newRow("text") << QByteArray("Kunde;Ort\r\n").repeated(2000) << " is not a valid database";
    }
    void dateiOhneDatenbank()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(QString, firebird);
        TestHome home;
        ScriptedBoxes boxen;
        // The file takes the database's own path, so the start attaches to it rather than
        // reporting a missing database.
        writeBytes(datenbankM1(), inhalt);
        Programmlauf lauf;
        lauf.erstellen();
        QCOMPARE(boxen.boxes().size(), 1);
        QCOMPARE(boxen.last().art, kav::Meldungsart::Fehler);
        const QString text = boxen.last().text;
        // The German sentence comes first, then a blank line, then a text that names the path and
        // Firebird's message.
        QVERIFY2(text.startsWith("Die Datei ist keine Datenbank dieses Programms.\n\n"), qPrintable(text));
        QVERIFY2(text.contains(datenbankM1()) && text.contains(firebird), qPrintable(text));
        QVERIFY(!Daba->daba_connect.Connected());
        QVERIFY(lauf.zeigen());
    }

    void fehlerAnErsterAktivierung_data()
    {
        // "datei" names a client file that does not exist, "bibliothek" refuses every library
        // through OhneClientBibliothek, and "datenbank" leaves out the database file.
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("text");
        QTest::newRow("Clientdatei fehlt") << "datei" << "Fehler:  Datenbanktreiber nicht gefunden!";
        QTest::newRow("Bibliothek nicht ladbar") << "bibliothek" << "Fehler:  Datenbanktreiber nicht gefunden!";
        QTest::newRow("Datenbank fehlt") << "datenbank" << "Fehler:  Datenbank nicht gefunden!";
    }

    void fehlerAnErsterAktivierung()
    {
        QFETCH(QString, fall);
        QFETCH(QString, text);
        TestHome home;
        BoxenMitFenstern boxen;
        // Only built for the "bibliothek" row, and freed at the end of the test, which puts the
        // loader back.
        std::optional<OhneClientBibliothek> ohne;
        if (fall == "datei")
            iniSchreiben(hauptIni(home), {"[DabaSettings]", "File1=fehlt-hier.so"});
        // The database exists in both library rows, so only the driver can fail there.
        if (fall != "datenbank")
            QVERIFY(leereDatenbankM1());
        if (fall == "bibliothek")
            ohne.emplace();
        // Left open at the last exit: reopens before the box.
        iniSchreiben(m1(home, "SELVARIN_KUNDVERW.INI"), {"[SettingsKundenEdit]", "xpos=5", "ypos=6", "status=1"});

        // Creation reports nothing. The box comes at the first activation, and the customer dialog
        // reopened from status 1 is already on screen when it appears.
        Programmlauf lauf;
        lauf.erstellen();
        QCOMPARE(boxen.boxes().size(), 0);
        QVERIFY(!Daba->daba_connect.Connected());
        QVERIFY(lauf.zeigen());
        QCOMPARE(boxen.boxes().size(), 1);
        QCOMPARE(boxen.last().art, kav::Meldungsart::Fehler);
        QCOMPARE(boxen.last().text, text + "\r\n\r\nAnwendung kann nicht ausgeführt werden!");
        // The windows that BoxenMitFenstern saw visible as the first box came up: only the
        // reopened customer dialog.
        QCOMPARE(boxen.sichtbar.first(), QStringList({"Dlg_KundenEdit"}));

        // Later activations report nothing more.
        Dlg_KundenEdit->activateWindow();
        // Switching the active window back and forth, and calling FormActivate directly, must not
        // report the same error a second time.
        QVERIFY(QTest::qWaitForWindowActive(Dlg_KundenEdit));
        FRM_Main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FRM_Main));
        FRM_Main->FormActivate();
        QCOMPARE(boxen.boxes().size(), 1);
    }

    // Wraps the real loader to record each path it is asked about, in order.
    void bibliothekNebenDemProgrammVorDerDesSystems()
    {
        TestHome home;
        ScriptedBoxes boxen;
        QVERIFY(leereDatenbankM1());
        QStringList gefragt;
        const auto vorher = TFRM_Main::BibliothekLadbar;
        TFRM_Main::BibliothekLadbar = [&gefragt](const QString& pfad) {
            gefragt << pfad;
            return kav::fb::bibliothekLadbar(pfad);
        };
        // A file of that name beside the program that is no client library: the system's serves.
        const QString eigene = GetAppEnvironment()->AppPath() + "libfbclient.so.2";
        // The test creates this file itself and removes it afterwards. It must not already exist,
        // or the removal below would delete a file the test did not make.
        QVERIFY(!QFileInfo::exists(eigene));
        writeBytes(eigene, "keine Bibliothek");
        {
            Programmlauf lauf;
            lauf.erstellen();
            // The connection succeeds, and an empty LibLocation shows that the system's library
            // was used.
            QVERIFY(Daba->daba_connect.Connected());
            QCOMPARE(Daba->daba_connect.LibLocation(), QString());
        }
        // Removes the fake library and restores the loader before the checks, so a failed
        // comparison leaves nothing behind for later tests.
        QFile::remove(eigene);
        TFRM_Main::BibliothekLadbar = vorher;
        // The path beside the program is tried first; after it fails, an empty path means the
        // system's library.
        QCOMPARE(gefragt, QStringList({eigene, QString()}));
        QCOMPARE(boxen.boxes().size(), 0);
    }

    // Shows, moves and closes dialogs in one run, then checks that every one of the 18 sections
    // holds all five keys, whether or not its dialog was touched.
    void alleAchtzehnSectionsBeimEndeGeschrieben()
    {
        TestHome home;
        ScriptedBoxes boxen;
        {
            Programmlauf lauf;
            lauf.erstellen();
            QVERIFY(lauf.zeigen());
            // Drops the boxes of the first activation, so that only boxes of the following steps
            // and of the shutdown are counted.
            boxen.clear();
            Dlg_KundenSuche->zeigen();
            Dlg_Kundenliste->zeigen();
            Dlg_Kundenliste->move(100, 80);
            // Sizes the client area so that the frame comes to 900 × 600. The section stores the
            // frame size, so it must read exactly 900 and 600.
            Dlg_Kundenliste->resize(900 - (Dlg_Kundenliste->frameGeometry().width() - Dlg_Kundenliste->width()),
                                    600 - (Dlg_Kundenliste->frameGeometry().height() - Dlg_Kundenliste->height()));
            Dlg_KundenEdit->zeigen();
            Dlg_KundenEdit->move(30, 20);
            Dlg_AuftragEdit->zeigen();
            // Shown and closed again in the same run, the order dialog must be written with status
            // 0.
            Dlg_AuftragEdit->close();
        }
        QCOMPARE(boxen.boxes().size(), 0);
        for (const auto& [datei, section] : kFensterSections) {
            for (const char* key : {"xpos", "ypos", "width", "height", "status"})
                QVERIFY2(iniLesen(m1(home, datei), section, key) != "<fehlt>", qPrintable(section + " " + key));
        }
        // The customer list, the only resizable one of these dialogs, keeps its size. The customer
        // dialog, left open, is written with width 0 and status 1.
        const QString kunden = m1(home, "SELVARIN_KUNDVERW.INI");
        QCOMPARE(iniLesen(kunden, "SettingsKundenList", "xpos"), "100");
        QCOMPARE(iniLesen(kunden, "SettingsKundenList", "ypos"), "80");
        QCOMPARE(iniLesen(kunden, "SettingsKundenList", "width"), "900");
        QCOMPARE(iniLesen(kunden, "SettingsKundenList", "height"), "600");
        QCOMPARE(iniLesen(kunden, "SettingsKundenList", "status"), "1");
        QCOMPARE(iniLesen(kunden, "SettingsKundenEdit", "width"), "0");
        QCOMPARE(iniLesen(kunden, "SettingsKundenEdit", "status"), "1");
        QCOMPARE(iniLesen(kunden, "SettingsKundenSuche", "status"), "1");
        QCOMPARE(iniLesen(m1(home, "SELVARIN_AUFTVERW.INI"), "SettingsAuftragEdit", "status"), "0");
        QCOMPARE(iniLesen(m1(home, "SELVARIN_EINSTELL.INI"), "SettingsDabaServerEdit", "status"), "0");

        // The next start reopens the customer dialog and the list where they stood; not the
        // search, not the order dialog that was closed.
        {
            // A second run in the same TestHome reads what the first one wrote.
            Programmlauf lauf;
            lauf.erstellen();
            QVERIFY(lauf.zeigen());
            QVERIFY(Dlg_Kundenliste->isVisible());
            QCOMPARE(Dlg_Kundenliste->pos(), QPoint(100, 80));
            QCOMPARE(Dlg_Kundenliste->frameGeometry().size(), QSize(900, 600));
            QVERIFY(Dlg_KundenEdit->isVisible());
            QCOMPARE(Dlg_KundenEdit->pos(), QPoint(30, 20));
            QVERIFY(!Dlg_KundenSuche->isVisible());
            QVERIFY(!Dlg_AuftragEdit->isVisible());
        }
    }

    // The number range dialog is created but never shown. Its read position must survive the
    // shutdown unchanged, including the negative ypos.
    void nieGezeigterDialogSchreibtZurueckWasErLas()
    {
        TestHome home;
        ScriptedBoxes boxen;
        const QString einstell = m1(home, "SELVARIN_EINSTELL.INI");
        iniSchreiben(einstell, {"[SettingsNummernkreisEdit]", "xpos=250", "ypos=-30", "width=77", "height=88",
                                "status=1"});
        {
            Programmlauf lauf;
            lauf.erstellen();
            // The position is applied at creation, before any show.
            QCOMPARE(Dlg_NummernkreisEdit->pos(), QPoint(250, -30));
        }
        QCOMPARE(iniLesen(einstell, "SettingsNummernkreisEdit", "xpos"), "250");
        QCOMPARE(iniLesen(einstell, "SettingsNummernkreisEdit", "ypos"), "-30");
        // Only the two resizable dialogs keep a size.
        QCOMPARE(iniLesen(einstell, "SettingsNummernkreisEdit", "width"), "0");
        QCOMPARE(iniLesen(einstell, "SettingsNummernkreisEdit", "height"), "0");
        // Never shown nor closed in this run: the 1 stays.
        QCOMPARE(iniLesen(einstell, "SettingsNummernkreisEdit", "status"), "1");
    }

    // Only the exact value 1 reopens a dialog; 0 and every other number such as 2 leave it closed.
    void wiedereroeffnenNurBeiStatusEins_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("offen");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("2") << "2" << false;
    }

    void wiedereroeffnenNurBeiStatusEins()
    {
        QFETCH(QString, status);
        QFETCH(bool, offen);
        TestHome home;
        ScriptedBoxes boxen;
        // Both a fixed-size dialog and the resizable list get the same status value.
        iniSchreiben(m1(home, "SELVARIN_AUFTVERW.INI"), {"[SettingsAuftragEdit]", "xpos=-40", "ypos=70", "status=" + status});
        iniSchreiben(m1(home, "SELVARIN_KUNDVERW.INI"), {"[SettingsKundenList]", "xpos=10", "ypos=10", "width=0",
                                                         "height=500", "status=" + status});
        Programmlauf lauf;
        lauf.erstellen();
        // The list's width at creation. Since width=0 in the file, a reopened list keeps this
        // width, while the height of 500 is taken as its frame height.
        const int angelegteBreite = Dlg_Kundenliste->width();
        QVERIFY(lauf.zeigen());
        QCOMPARE(Dlg_AuftragEdit->isVisible(), offen);
        QCOMPARE(Dlg_Kundenliste->isVisible(), offen);
        if (offen) {
            QCOMPARE(Dlg_AuftragEdit->pos(), QPoint(-40, 70));
            QCOMPARE(Dlg_Kundenliste->width(), angelegteBreite);
            QCOMPARE(Dlg_Kundenliste->frameGeometry().height(), 500);
        }
    }

    // A window section that does not convert is reported again as the main window first
    // comes up; the windows before it are open, and the program goes on.
    void wiedereroeffnenMitUnlesbarerSection()
    {
        // The customer dialog comes before the list in the reopening order. Its section is
        // readable, the list's xpos=x is not.
        TestHome home;
        ScriptedBoxes boxen;
        iniSchreiben(m1(home, "SELVARIN_KUNDVERW.INI"), {"[SettingsKundenEdit]", "xpos=5", "ypos=6", "status=1",
                                                         "[SettingsKundenList]", "xpos=x", "status=1"});
        Programmlauf lauf;
        lauf.erstellen();
        // Forgets what creation already reported, so that only the report at the first showing is
        // counted.
        boxen.clear();
        QVERIFY(lauf.zeigen());
        // Exactly one box at activation, with the conversion text. The customer dialog stays open,
        // the list stays closed, and the main window is shown.
        QCOMPARE(boxen.boxes().size(), 1);
        QCOMPARE(boxen.last().text, QStringLiteral("'x' ist kein gültiger Integerwert."));
        QVERIFY(Dlg_KundenEdit->isVisible());
        QVERIFY(!Dlg_Kundenliste->isVisible());
        QVERIFY(FRM_Main->isVisible());
    }

    // The real program, ended by a real signal: it closes as closing the main window does,
    // within a few seconds, and writes its window sections; a dialog left open stays open.
    void signalBeendetDasProgramm_data()
    {
        // Each row ends the real program with one of these signals.
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void signalBeendetDasProgramm()
    {
        QFETCH(int, signal);
        TestHome home;
        QVERIFY(leereDatenbankM1());
        FreeAppEnvironment();  // the program runs elsewhere; the next test starts afresh
        // The customer dialog is left open from the last exit, so the program reopens it and must
        // write it back as open.
        iniSchreiben(m1(home, "SELVARIN_KUNDVERW.INI"), {"[SettingsKundenEdit]", "xpos=5", "ypos=6", "status=1"});
        ProgrammProzess programm;
        // Waits until the separate program is up; on failure the program's log is the message.
        QVERIFY2(programm.bereit(), programm.log().constData());
        QVERIFY2(programm.signalBeendet(signal), programm.log().constData());
        // An exit code of 0 and the log line show that the program closed on its own in reply to
        // the signal.
        QCOMPARE(programm.exitCode(), 0);
        QVERIFY(programm.log().contains(QStringLiteral("signal %1: closing without questions").arg(signal).toLatin1()));
        // xpos 0 is the default of a first start, now written into the main section.
        QCOMPARE(iniLesen(hauptIni(home), "Settings", "xpos"), "0");
        QCOMPARE(iniLesen(m1(home, "SELVARIN_EINSTELL.INI"), "SettingsInfo", "status"), "0");
        QCOMPARE(iniLesen(m1(home, "SELVARIN_KUNDVERW.INI"), "SettingsKundenEdit", "xpos"), "5");
        QCOMPARE(iniLesen(m1(home, "SELVARIN_KUNDVERW.INI"), "SettingsKundenEdit", "status"), "1");
    }

    // A main settings file that is no file at all: closing reports the refused write and
    // the program still ends, also when the signal interrupted its wait for events.
    void signalBeendetAuchOhneSchreibbareEinstellungen_data()
    {
        // A FIFO or a folder stands where the main settings file belongs. Each kind is paired with
        // one or more signals.
        QTest::addColumn<QString>("art");
        QTest::addColumn<int>("signal");
        QTest::newRow("FIFO, SIGTERM") << "fifo" << int(SIGTERM);
        QTest::newRow("folder, SIGTERM") << "ordner" << int(SIGTERM);
        QTest::newRow("FIFO, SIGINT") << "fifo" << int(SIGINT);
        QTest::newRow("folder, SIGHUP") << "ordner" << int(SIGHUP);
    }

    void signalBeendetAuchOhneSchreibbareEinstellungen()
    {
        QFETCH(QString, art);
        QFETCH(int, signal);
        TestHome home;
        QVERIFY(leereDatenbankM1());
        FreeAppEnvironment();  // the program runs elsewhere; the next test starts afresh
        const QString haupt = hauptIni(home);
        // The parent folder must exist before mkfifo, which does not create it.
        QVERIFY(QDir().mkpath(home.appDataPath()));
        // A FIFO with mode 0600 at the file's path; otherwise a folder under the same name.
        if (art == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(haupt).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkpath(haupt));
        ProgrammProzess programm;
        QVERIFY2(programm.bereit(), programm.log().constData());
        // Waits until the program sits in its event wait, so that the signal arrives there and not
        // in the middle of the start.
        QVERIFY2(programm.wartetAufEreignisse(), programm.log().constData());
        QVERIFY2(programm.signalBeendet(signal), programm.log().constData());
        QCOMPARE(programm.exitCode(), 0);
        QVERIFY(programm.log().contains("In " + QFile::encodeName(haupt) + " kann nicht geschrieben werden"));
        // The path keeps its kind: the folder is still a folder, and the FIFO was not replaced by
        // a file.
        QCOMPARE(QFileInfo(haupt).isDir(), art == "ordner");
        // The closing went on past the refused file: the dialogs' sections are written.
        QCOMPARE(iniLesen(m1(home, "SELVARIN_EINSTELL.INI"), "SettingsInfo", "status"), "0");
    }

    // A signal while a box of the start-up waits for an answer: the box closes, and the
    // program ends as soon as its run begins instead of going on as if nothing came.
    void signalWaehrendDesStarts_data()
    {
        // Each row starts the program into a box during the start-up and names part of that box's
        // text as it appears in the log.
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QByteArray>("box");
        QTest::newRow("settings file") << "ini" << QByteArray("'12a' ist kein");
        QTest::newRow("database file") << "datenbank" << QByteArray("File size is less than expected");
    }

    void signalWaehrendDesStarts()
    {
        QFETCH(QString, fall);
        QFETCH(QByteArray, box);
        TestHome home;
        FreeAppEnvironment();  // the program runs elsewhere; the next test starts afresh
        if (fall == "ini") {
            QVERIFY(leereDatenbankM1());
            // "12a" in the number range file opens a box about the invalid number.
            iniSchreiben(home.documentsPath() + "M1/SELVARIN_NUMKVERW.INI", {"[NummernkreisKonfig]", "NextKundennr=12a"});
        } else {
            // An empty database file opens the box with Firebird's size text.
            writeBytes(datenbankM1(), "");
        }
        ProgrammProzess programm;
        // The box is up once its text is in the log. Up to 20 s are allowed, because the program
        // starts as a separate process.
        QTRY_VERIFY2_WITH_TIMEOUT(programm.log().contains(box), programm.log().constData(), 20000);
        QVERIFY2(programm.signalBeendet(SIGTERM), programm.log().constData());
        QCOMPARE(programm.exitCode(), 0);
        // Closed as the main window closes: its section and the dialogs' are written.
        QCOMPARE(iniLesen(hauptIni(home), "Settings", "status"), "0");
        QCOMPARE(iniLesen(m1(home, "SELVARIN_EINSTELL.INI"), "SettingsInfo", "status"), "0");
    }

    // The database's lock files on a full file system: the engine would end the program
    // without a word at the first attach; the start says why and the program runs on.
    void sperrdateienOhnePlatz()
    {
        // Runs only where onFullDisk() reports a full file system and fileOnFullDisk() gives a
        // path on it; otherwise the test returns before any check.
        if (!onFullDisk())
            return;
        const QString voll = fileOnFullDisk("x", "x");
        if (voll.isEmpty())
            return;
        TestHome home;
        QVERIFY(leereDatenbankM1());
        FreeAppEnvironment();  // the program runs elsewhere
        const QString ordner = QFileInfo(voll).absolutePath();
        // FIREBIRD_LOCK is the variable through which Firebird takes the folder for its lock
        // files. The program started next inherits it and must place its lock files on the full
        // file system.
        qputenv("FIREBIRD_LOCK", QFile::encodeName(ordner));
        ProgrammProzess programm;
        // The expected message names the lock folder exactly as it was encoded into the variable.
        const QByteArray meldung = "Für die Sperrdateien der Datenbank ist in " + QFile::encodeName(ordner) + " kein Platz frei";
        QTRY_VERIFY2_WITH_TIMEOUT(programm.log().contains(meldung), programm.log().constData(), 20000);
        QVERIFY2(programm.signalBeendet(SIGTERM), programm.log().constData());
        QCOMPARE(programm.exitCode(), 0);
    }
};

// Creates the application object, runs every private slot in declaration order, and feeds each
// test the rows of its _data slot.
QTEST_MAIN(TestProgrammstart)
#include "tst_programmstart.moc"
