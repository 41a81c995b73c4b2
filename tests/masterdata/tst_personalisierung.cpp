/*
 * Tests the personalisation dialog, which edits the user name stored as Lizenzcode in the global
 * environment and the main INI file. Each test sets up a tenant home, may write a main file and
 * set memory, then shows the dialog, types and saves. Checks cover which keys a save takes from
 * the file rather than memory, how missing sections are added, the 20-character typing limit, and
 * the messages for a tenant number that is not a number and for a folder that cannot be written.
 */
#include "helper_dialog.h"

#include "masterdata/personalisierung.h"
#include "settings/appenvironment.h"
#include "settings/inisettings.h"
#include "testsupport/scriptedboxes.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// A Settings section that the dialog does not handle comes first, so the test can check that it
// stays in place.
const QByteArray kMain =
    "[Settings]\r\n"
    "xpos=5\r\n"
    "[Mandant]\r\n"
    "Nummer=1\r\n"
    "[Benutzer]\r\n"
    "Name=Alter Name\r\n"
    "[Datenpfad]\r\n"
    "Name=/srv/kav/\r\n"
    "[DabaServer]\r\n"
    "Name=kasse\r\n"
    "Port=3050\r\n";

} // namespace

class TstPersonalisierung : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kavtest::useGermanLocale(); }

    void nameInDerHauptdatei()
    {
        kavtest::DialogUmgebung umgebung;
        kavtest::writeBytes(umgebung.mainIni(), kMain);
        TAppEnvironment* env = GetAppEnvironment();
        env->Set_Lizenzcode("Alter Name");
        env->Set_UserDataPath("/anderswo/");  // memory differs from the file: the file's value stays
        TDlg_Personalisierung dlg;
        dlg.FormCreate();
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Personalisierung"));
        QCOMPARE(kavtest::feldtext(&dlg, "ED_Benutzername"), QStringLiteral("Alter Name"));

        // Blanks at both ends are kept, not trimmed, in memory and in the file.
        kavtest::tippe(&dlg, "ED_Benutzername", " Optik Jürgens ");
        kavtest::klicke(&dlg, "BTN_Speichern");
        QVERIFY(dlg.isVisible());
        QCOMPARE(env->Get_Lizenzcode(), QStringLiteral(" Optik Jürgens "));
        const TINIMainObject datei(umgebung.mainIni());
        QCOMPARE(datei.Get_Lizenzcode(), QStringLiteral(" Optik Jürgens "));
        QCOMPARE(datei.Get_UserDataPath(), QStringLiteral("/srv/kav/"));
        QCOMPARE(datei.Get_ServerName(), QStringLiteral("kasse"));
        QCOMPARE(datei.Get_ServerPort(), QStringLiteral("3050"));
        // The tenant number in the file stays 1.
        QCOMPARE(datei.Get_Mandantnummer(), std::uint8_t(1));
        QVERIFY(kavtest::dateitext(umgebung.mainIni()).startsWith("[Settings]\r\nxpos=5\r\n"));
    }

    void leererNameUndFehlendeSchluessel()
    {
        kavtest::DialogUmgebung umgebung;
        kavtest::writeBytes(umgebung.mainIni(), "[Benutzer]\r\nName=Alt\r\n");
        GetAppEnvironment()->Set_Lizenzcode("Alt");
        TDlg_Personalisierung dlg;
        dlg.FormCreate();
        dlg.show();
        // Clearing the field directly gives an empty name, which is saved as an empty value.
        dlg.findChild<QLineEdit*>("ED_Benutzername")->clear();
        kavtest::klicke(&dlg, "BTN_Speichern");
        QCOMPARE(GetAppEnvironment()->Get_Lizenzcode(), QString());
        // The file held only the user section; the save adds Mandant, Datenpfad and DabaServer in
        // that order, with this environment's tenant number 1 and the other values empty.
        QCOMPARE(kavtest::dateitext(umgebung.mainIni()), QStringLiteral("[Benutzer]\r\nName=\r\n"
                                                                         "[Mandant]\r\nNummer=1\r\n"
                                                                         "[Datenpfad]\r\nName=\r\n"
                                                                         "[DabaServer]\r\nName=\r\nPort=\r\n"));
    }

    void langerNameBleibtGanz()
    {
        kavtest::DialogUmgebung umgebung;
        const QString lang = QStringLiteral("Augenoptik Brandt Kiel Nord");  // 27
        GetAppEnvironment()->Set_Lizenzcode(lang);
        TDlg_Personalisierung dlg;
        dlg.FormCreate();
        dlg.show();
        QCOMPARE(kavtest::feldtext(&dlg, "ED_Benutzername"), lang);
        // Saving unchanged writes the name whole, although it is longer than typing allows.
        kavtest::klicke(&dlg, "BTN_Speichern");
        QCOMPARE(TINIMainObject(umgebung.mainIni()).Get_Lizenzcode(), lang);

        // Typing replaces the text and stops at 20 characters.
        kavtest::tippe(&dlg, "ED_Benutzername", QString(25, u'b'));
        QCOMPARE(kavtest::feldtext(&dlg, "ED_Benutzername"), QString(20, u'b'));
    }

    void fehlerBeimSpeichern_data()
    {
        QTest::addColumn<bool>("dateiKaputt");
        QTest::newRow("Mandantnummer keine Zahl") << true;
        QTest::newRow("Ordner fehlt") << false;
    }
    void fehlerBeimSpeichern()
    {
        QFETCH(bool, dateiKaputt);
        kavtest::DialogUmgebung umgebung;
        kavtest::ScriptedBoxes boxen;
        TDlg_Personalisierung dlg;
        dlg.FormCreate();
        dlg.show();
        // A tenant number that is not an integer stops the save with a message and leaves the
        // file's bytes as they were.
        const QByteArray kaputt = "[Mandant]\r\nNummer=eins\r\n";
        if (dateiKaputt) {
            kavtest::writeBytes(umgebung.mainIni(), kaputt);
        } else {
            // The program folder is removed and a plain file is written under the config path, so
            // the main file cannot be written.
            QDir(umgebung.home.appDataPath()).removeRecursively();
            kavtest::writeBytes(umgebung.home.config() + "/KAVELINDRAS", "kein Ordner");
        }
        kavtest::tippe(&dlg, "ED_Benutzername", "Neu");
        kavtest::klicke(&dlg, "BTN_Speichern");
        QCOMPARE(boxen.boxes().size(), 1);
        QCOMPARE(boxen.last().text, dateiKaputt ? QStringLiteral("'eins' ist kein gültiger Integerwert.")
                                                : "In " + umgebung.mainIni() + " kann nicht geschrieben werden.");
        // In both cases memory holds the new name although nothing was saved.
        QCOMPARE(GetAppEnvironment()->Get_Lizenzcode(), QStringLiteral("Neu"));
        if (dateiKaputt)
            QCOMPARE(kavtest::readBytes(umgebung.mainIni()), kaputt);
    }
};

QTEST_MAIN(TstPersonalisierung)
#include "tst_personalisierung.moc"
