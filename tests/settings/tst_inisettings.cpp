/*
 * Checks the settings objects built on the ini file. Each object reads its keys when constructed,
 * and Write_Settings puts all of its keys back. The slots cover defaults for a missing file,
 * numbers in decimal and hexadecimal, byte values cut to their low 8 bits, and the DabaSettings
 * file list. They also cover the order and form of written keys, and that a bad stored number or a
 * refused write raises the German error and leaves the file as it was.
 */
#include "helper_fehler.h"
#include "settings/inisettings.h"
#include "testsupport/testsupport.h"

#include <QtTest>

namespace {

// The message every refused write raises for path.
QString refusal(const QString& path) { return "In " + path + " kann nicht geschrieben werden"; }

} // namespace

class TstIniSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kavtest::useGermanLocale(); }

    void missingFileGivesDefaults()
    {
        kavtest::TestHome home;
        // No file exists at path; every object must answer with its defaults, and reading must not
        // create the file.
        const QString path = home.appDataPath() + "SELVARIN.INI";

        const TINIWindowsObject win(path, "Settings");
        QCOMPARE(win.Get_xpos(), 0);
        QCOMPARE(win.Get_ypos(), 0);
        QCOMPARE(win.Get_width(), 0);
        QCOMPARE(win.Get_height(), 0);
        QCOMPARE(win.Get_status(), 0);

        const TINIMainObject main(path);
        QCOMPARE(main.Get_Mandantnummer(), std::uint8_t(1));
        QVERIFY(main.Get_Lizenzcode().isEmpty());
        QVERIFY(main.Get_UserDataPath().isEmpty());
        QVERIFY(main.Get_ServerName().isEmpty());
        QVERIFY(main.Get_ServerPort().isEmpty());

        QVERIFY(TINIDabaDriverObject(path).Get_FileList().isEmpty());

        // The tenant object starts from a default TMandantData with its number set and Firma
        // "Musterfirma"; every other field keeps its default.
        const TINIMandantObject mandant(path, 3);
        TMandantData expected;
        expected.MandantNummer = 3;
        expected.Firma = "Musterfirma";
        QCOMPARE(mandant.MandantData, expected);

        const TININummernkreisObject nk(path);
        QCOMPARE(nk.Get_Kundennummer(), 1);
        QCOMPARE(nk.Get_Auftragsnummer(), 1);
        QCOMPARE(nk.Get_Rechnungsnummer(), 1);
        QCOMPARE(nk.Get_FA_Artikelnummer(), 1);
        QCOMPARE(nk.Get_HW_Artikelnummer(), 1);

        const TINIDruckvorschauObject dv(path);
        QCOMPARE(dv.Get_Medium(), std::uint8_t(1));
        QCOMPARE(dv.Get_QRCode(), std::uint8_t(0));
        // All six objects only read, so the file still does not exist.
        QVERIFY(!QFileInfo::exists(path));
    }

    void objectsReadTheirKeys()
    {
        kavtest::TestHome home;
        const QString path = home.root() + "/SELVARIN.INI";
        // Section names differ in case from the objects' own ("SETTINGS", "mandant"), and numbers
        // come in decimal, $ and 0x form.
        kavtest::writeBytes(path,
                            "[SETTINGS]\r\nxpos=-10\r\nypos=$20\r\nwidth=800\r\nheight=600\r\nstatus=1\r\n"
                            "[mandant]\r\nNummer=257\r\n[Benutzer]\r\nName=Optik Sch\xE4rfe\r\n"
                            "[Datenpfad]\r\nName=/srv/kav\r\n[DabaServer]\r\nName=kasse\r\nPort=3050\r\n"
                            "[NummernkreisKonfig]\r\nNextKundennr=1001\r\nNextAuftragsnr=0x10\r\n"
                            "[Druckvorschau]\r\nMedium=-1\r\nQRCode=1\r\n"
                            "[Mandant7]\r\nFMA=\r\nNAM1=Meier\r\nBEMK=\"  Ecke \"\r\n");
        const TINIWindowsObject win(path, "Settings");
        QCOMPARE(win.Get_xpos(), -10);
        QCOMPARE(win.Get_ypos(), 32);
        QCOMPARE(win.Get_width(), 800);
        QCOMPARE(win.Get_height(), 600);
        QCOMPARE(win.Get_status(), 1);

        const TINIMainObject main(path);
        // Nummer=257 keeps only its low byte, 1.
        QCOMPARE(main.Get_Mandantnummer(), std::uint8_t(1));
        QCOMPARE(main.Get_Lizenzcode(), QStringLiteral("Optik Sch\u00E4rfe"));
        QCOMPARE(main.Get_UserDataPath(), QStringLiteral("/srv/kav"));
        QCOMPARE(main.Get_ServerName(), QStringLiteral("kasse"));
        QCOMPARE(main.Get_ServerPort(), QStringLiteral("3050"));

        const TININummernkreisObject nk(path);
        QCOMPARE(nk.Get_Kundennummer(), 1001);
        QCOMPARE(nk.Get_Auftragsnummer(), 16);
        // A key the file lacks keeps its default, 1.
        QCOMPARE(nk.Get_Rechnungsnummer(), 1);

        const TINIDruckvorschauObject dv(path);
        // Medium=-1 keeps its low byte, 255.
        QCOMPARE(dv.Get_Medium(), std::uint8_t(255));
        QCOMPARE(dv.Get_QRCode(), std::uint8_t(1));

        const TINIMandantObject m(path, 7);
        QCOMPARE(m.MandantData.MandantNummer, std::uint8_t(7));
        QCOMPARE(m.MandantData.Firma, QString(""));  // present but empty: not the default
        QCOMPARE(m.MandantData.Name, QStringLiteral("Meier"));
        // The quotes go, and the blanks inside them stay.
        QCOMPARE(m.MandantData.Bemerkung, QStringLiteral("  Ecke "));
    }

    // Rows give a [DabaSettings] section and the list Get_FileList must return for it.
    void clientFileList_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("none") << QByteArray("[DabaSettings]\r\n") << QStringList();
        QTest::newRow("in order, duplicates kept")
            << QByteArray("[DabaSettings]\r\nFile1=b.so\r\nFile2=a.so\r\nFile3=b.so\r\n") << QStringList{"b.so", "a.so", "b.so"};
        // The list stops at the first missing number, so File3 after a missing File2 is not read.
        QTest::newRow("gap ends the list") << QByteArray("[DabaSettings]\r\nFile1=a.so\r\nFile3=c.so\r\n") << QStringList{"a.so"};
        QByteArray viele("[DabaSettings]\r\n");
        QStringList vieleDateien;
        // Keys are written from File3000 down to File1, yet the list comes out in number order, so
        // their order in the file does not matter.
        for (int i = 3000; i >= 1; --i)
            viele += "File" + QByteArray::number(i) + "=lib" + QByteArray::number(i) + ".so\r\n";
        for (int i = 1; i <= 3000; ++i)
            vieleDateien << QStringLiteral("lib%1.so").arg(i);
        QTest::newRow("many keys, last first") << viele << vieleDateien;
        // Lowercase section and key names match; the first of two File1 keys wins, and so does the
        // first section, so File3 in the second section is never seen.
        QTest::newRow("names without regard to case, first of two counts")
            << QByteArray("[dabasettings]\r\nFILE2=b.so\r\nfile1=a.so\r\nFile1=x.so\r\n[DabaSettings]\r\nFile3=c.so\r\n")
            << QStringList{"a.so", "b.so"};
        // An empty File1 ends the list at once.
        QTest::newRow("empty ends the list") << QByteArray("[DabaSettings]\r\nFile1=\r\nFile2=b.so\r\n") << QStringList();
    }
    void clientFileList()
    {
        QFETCH(QByteArray, section);
        QFETCH(QStringList, files);
        kavtest::TestHome home;
        const QString path = home.root() + "/SELVARIN.INI";
        kavtest::writeBytes(path, section);
        TINIDabaDriverObject driver(path);
        QCOMPARE(driver.Get_FileList(), files);
        // Get_FileList hands out the stored list itself, so the append shows in the next call.
        driver.Get_FileList().append("extra.so");
        QCOMPARE(driver.Get_FileList().size(), files.size() + 1);
    }

    // Saving one value puts every key of the object back, in order, as plain decimals.
    void writeBackNormalisesUntouchedKeys()
    {
        kavtest::TestHome home;
        const QString path = home.root() + "/SELVARIN_NUMKVERW.INI";
        // Stored numbers in leading-zero, $ and padded-with-sign form.
        kavtest::writeBytes(path, "[NummernkreisKonfig]\r\nNextKundennr=007\r\nNextRechnungsnr=$10\r\nNextHWArtikelnr= +42 \r\n");
        TININummernkreisObject nk(path);
        // Only Auftragsnummer is set, yet every key is written. Keys already in the file keep
        // their place and become plain decimals, and the missing NextAuftragsnr and
        // NextFAArtikelnr are appended in the object's own key order.
        nk.Set_Auftragsnummer(500);
        nk.Write_Settings();
        QCOMPARE(kavtest::readBytes(path),
                 QByteArray("[NummernkreisKonfig]\r\nNextKundennr=7\r\nNextRechnungsnr=16\r\nNextHWArtikelnr=42\r\n"
                            "NextAuftragsnr=500\r\nNextFAArtikelnr=1\r\n"));
    }

    void firstNumberRangeWriteCreatesTheFile()
    {
        kavtest::TestHome home;
        const QString path = home.documentsPath() + "M1/SELVARIN_NUMKVERW.INI";
        // Only the folder exists; the first Write_Settings creates the file with all five keys,
        // the untouched ones at their default, 1.
        QDir().mkpath(home.documentsPath() + "M1");
        TININummernkreisObject nk(path);
        nk.Set_Kundennummer(2);
        nk.Write_Settings();
        QCOMPARE(kavtest::readBytes(path),
                 QByteArray("[NummernkreisKonfig]\r\nNextKundennr=2\r\nNextAuftragsnr=1\r\nNextRechnungsnr=1\r\n"
                            "NextFAArtikelnr=1\r\nNextHWArtikelnr=1\r\n"));
    }

    void mainObjectWritesAllFiveKeys()
    {
        kavtest::TestHome home;
        const QString path = home.root() + "/SELVARIN.INI";
        // Nummer=257 has to come back as 1, its low byte; [Settings] and [DabaSettings] belong to
        // other objects and stay as they are.
        kavtest::writeBytes(path, "[Settings]\r\nxpos=5\r\n[Mandant]\r\nNummer=257\r\n[DabaSettings]\r\nFile1=x.so\r\n");
        TINIMainObject main(path);
        main.Set_Lizenzcode("Optik Meier");
        main.Write_Settings();
        // The missing sections are appended after the others, with empty values for the strings
        // that were never set.
        QCOMPARE(kavtest::readBytes(path),
                 QByteArray("[Settings]\r\nxpos=5\r\n[Mandant]\r\nNummer=1\r\n[DabaSettings]\r\nFile1=x.so\r\n"
                            "[Benutzer]\r\nName=Optik Meier\r\n[Datenpfad]\r\nName=\r\n[DabaServer]\r\nName=\r\nPort=\r\n"));
    }

    void mandantWritesMnrFirstThenNineteenKeys()
    {
        kavtest::TestHome home;
        const QString path = home.root() + "/SELVARIN_MANDVERW.INI";
        // A file that already holds tenant 1.
        kavtest::writeBytes(path, "[Mandant1]\r\nFMA=Erste\r\n");
        TINIMandantObject m(path, 2);
        m.MandantData.Ort = "K\u00F6ln";
        m.MandantData.Bemerkung = "\u0141\u00F3d\u017A";
        // MNR comes first, then the 19 data keys. The characters outside Windows-1252 in BEMK turn
        // the whole file into UTF-8 with a mark, the old [Mandant1] included.
        m.Write_Settings(2);
        QCOMPARE(kavtest::readBytes(path),
                 QByteArray("\xEF\xBB\xBF[Mandant1]\r\nFMA=Erste\r\n[Mandant2]\r\nMNR=2\r\nFMA=Musterfirma\r\nNAM1=\r\nNAM2=\r\n"
                            "STR=\r\nPLZ=\r\nORT=K\xC3\xB6ln\r\nTEL=\r\nMTEL=\r\nFAX=\r\nMAIL=\r\nWEB=\r\nBIC=\r\nIBAN=\r\n"
                            "BANK=\r\nSTNR=\r\nUSID=\r\nHRNR=\r\nHWNR=\r\nBEMK=\xC5\x81\xC3\xB3" "d\xC5\xBA\r\n"));
        const TINIMandantObject again(path, 2);
        // Reading the written section back gives the same data, and tenant 1 is still readable.
        QCOMPARE(again.MandantData, m.MandantData);
        QCOMPARE(TINIMandantObject(path, 1).MandantData.Firma, QStringLiteral("Erste"));
    }

    void windowObjectKeepsOtherSections()
    {
        kavtest::TestHome home;
        const QString path = home.root() + "/SELVARIN_KUNDVERW.INI";
        // The section of another window, which must stay byte for byte.
        const QByteArray other = "[SettingsKundenList]\r\nxpos=1\r\nypos=2\r\nwidth=3\r\nheight=4\r\nstatus=1\r\n";
        kavtest::writeBytes(path, other + "[SettingsKundenEdit]\r\nxpos=$20\r\n");
        TINIWindowsObject win(path, "SettingsKundenEdit");
        QCOMPARE(win.Get_xpos(), 32);
        win.Set_status(1);
        // Only the object's own section is rewritten: $20 becomes 32, and the keys it lacked are
        // written with 0.
        win.Write_Settings();
        QCOMPARE(kavtest::readBytes(path),
                 other + "[SettingsKundenEdit]\r\nxpos=32\r\nypos=0\r\nwidth=0\r\nheight=0\r\nstatus=1\r\n");
    }

    void bytesWriteTheirLowBits()
    {
        kavtest::TestHome home;
        const QString path = home.root() + "/SELVARIN_EINSTELL.INI";
        // 258 gives 2 (258 - 256) and -255 gives 1 (-255 + 256), and writing back stores those
        // reduced values.
        kavtest::writeBytes(path, "[Druckvorschau]\r\nMedium=258\r\nQRCode=-255\r\n");
        TINIDruckvorschauObject dv(path);
        QCOMPARE(dv.Get_Medium(), std::uint8_t(2));
        QCOMPARE(dv.Get_QRCode(), std::uint8_t(1));
        dv.Write_Settings();
        QCOMPARE(kavtest::readBytes(path), QByteArray("[Druckvorschau]\r\nMedium=2\r\nQRCode=1\r\n"));
    }

    // A stored number that does not convert ends the construction; nothing is written.
    void badNumberFailsTheConstruction_data()
    {
        // object picks the settings class to build: 0 window, 1 main, 2 number ranges, anything
        // else print preview.
        QTest::addColumn<int>("object");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        // A present but empty value goes to the conversion instead of being replaced by the
        // default, so it fails.
        QTest::newRow("window key empty") << 0 << QByteArray("[Settings]\r\nxpos=5\r\nwidth=\r\n") << "'' ist kein g\u00FCltiger Integerwert";
        QTest::newRow("tenant number") << 1 << QByteArray("[Mandant]\r\nNummer=eins\r\n") << "'eins' ist kein g\u00FCltiger Integerwert";
        QTest::newRow("number range") << 2 << QByteArray("[NummernkreisKonfig]\r\nNextAuftragsnr=12a\r\n") << "'12a' ist kein g\u00FCltiger Integerwert";
        // The quotes are stripped before conversion, so the message shows ja without them.
        QTest::newRow("print choice") << 3 << QByteArray("[Druckvorschau]\r\nQRCode=\"ja\"\r\n") << "'ja' ist kein g\u00FCltiger Integerwert";
    }
    void badNumberFailsTheConstruction()
    {
        QFETCH(int, object);
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        kavtest::TestHome home;
        const QString path = home.root() + "/x.ini";
        kavtest::writeBytes(path, file);
        const QString error = kavtest::fehlerOf([&] {
            switch (object) {
            case 0: TINIWindowsObject(path, "Settings").Write_Settings(); break;
            case 1: TINIMainObject(path).Write_Settings(); break;
            case 2: TININummernkreisObject(path).Write_Settings(); break;
            default: TINIDruckvorschauObject(path).Write_Settings(); break;
            }
        });
        QCOMPARE(error, message);
        QCOMPARE(kavtest::readBytes(path), file);
    }

    // Rows: a tenant folder M2 that was never created, and a file in M1 that everyone may only
    // read.
    void refusedWriteLeavesTheFileWhole_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("tenant folder never created") << false;
        QTest::newRow("file without write permission") << true;
    }
    void refusedWriteLeavesTheFileWhole()
    {
        QFETCH(bool, readOnly);
        kavtest::TestHome home;
        const QString folder = home.appDataPath() + (readOnly ? "M1/" : "M2/");
        const QString path = folder + "SELVARIN_EINSTELL.INI";
        const QByteArray old = "[Druckvorschau]\r\nMedium=2\r\n";
        if (readOnly) {
            kavtest::writeBytes(path, old);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        TINIDruckvorschauObject dv(path);
        dv.Set_QRCode(1);
        QCOMPARE(kavtest::fehlerOf([&] { dv.Write_Settings(); }), refusal(path));
        // A second object writing the same path must be refused with the same message.
        TINIWindowsObject win(path, "SettingsDruckvorschau");
        QCOMPARE(kavtest::fehlerOf([&] { win.Write_Settings(); }), refusal(path));
        // A read-only file keeps its bytes; in the other row the write must not create the missing
        // folder.
        if (readOnly)
            QCOMPARE(kavtest::readBytes(path), old);
        else
            QVERIFY(!QFileInfo::exists(folder));
    }

    void garbageFileReadsDefaults()
    {
        kavtest::TestHome home;
        const QString path = home.root() + "/SELVARIN.INI";
        QByteArray junk;
        // A repeatable byte pattern of 70000 bytes, more than 64 KiB.
        for (int i = 0; i < 70000; ++i)
            junk.append(char((i * 7919) % 251));
        kavtest::writeBytes(path, junk);
        const TINIMainObject main(path);
        // The garbage yields the default tenant number, 1.
        QCOMPARE(main.Get_Mandantnummer(), std::uint8_t(1));
        TINIWindowsObject win(path, "Settings");
        win.Set_xpos(3);
        win.Write_Settings();
        // The window write appends after the junk without altering it, and the new value reads
        // back.
        QVERIFY(kavtest::readBytes(path).startsWith(junk));
        QCOMPARE(TINIWindowsObject(path, "Settings").Get_xpos(), 3);
    }
};

// Builds a main without a GUI application that runs every private slot of TstIniSettings.
QTEST_GUILESS_MAIN(TstIniSettings)
#include "tst_inisettings.moc"
