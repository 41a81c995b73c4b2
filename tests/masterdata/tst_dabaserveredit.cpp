/*
 * Drives the database-server dialog through its widgets and checks what a save writes to the main
 * INI file and to the global app environment. Each test builds a Server, which sets up a fresh
 * tenant-1 home, writes a small main file, then creates and shows the dialog; datei() reads the
 * file again after a save. Data rows pair the typed path, server and port with the stored values
 * and the resulting database access string.
 */
#include "helper_dialog.h"

#include "masterdata/dabaserveredit.h"
#include "settings/appenvironment.h"
#include "settings/inisettings.h"
#include "testsupport/scriptedboxes.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// The file has no path or server keys, so the dialog starts from defaults; the user name is
// checked after each save to show that other sections survive.
const QByteArray kMain =
    "[Mandant]\r\n"
    "Nummer=1\r\n"
    "[Benutzer]\r\n"
    "Name=Optik Brandt\r\n";

struct Server {
    kavtest::DialogUmgebung umgebung;
    // Declared after umgebung, so the environment exists before the dialog is built, and the
    // dialog is destroyed first because members go in reverse order.
    TDlg_DabaServerEdit dlg;
    Server()
    {
        kavtest::writeBytes(umgebung.mainIni(), kMain);
        dlg.FormCreate();
        dlg.show();
    }
    TINIMainObject datei() const { return TINIMainObject(umgebung.mainIni()); }
};

} // namespace

class TstDabaServerEdit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kavtest::useGermanLocale(); }

    void zeigtDieWerteDerUmgebung()
    {
        Server s;
        QCOMPARE(s.dlg.windowTitle(), QStringLiteral("Datenbankserver"));
        // With no path in the file the field shows the tenant's default database folder rather
        // than empty text.
        QCOMPARE(kavtest::feldtext(&s.dlg, "ED_Pfad"), s.umgebung.datenbankordner());
        QCOMPARE(kavtest::feldtext(&s.dlg, "ED_Servername"), QString());
        QCOMPARE(kavtest::feldtext(&s.dlg, "ED_Serverport"), QStringLiteral("35353"));
        QCOMPARE(s.dlg.focusWidget(), s.dlg.findChild<QWidget*>("ED_Pfad"));
        QWidgetList reihenfolge;
        // Walks the focus chain once round from the dialog back to itself, keeping only widgets
        // reachable by Tab, which pins the tab order.
        for (QWidget* w = s.dlg.nextInFocusChain(); w != &s.dlg; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                reihenfolge.append(w);
        QCOMPARE(reihenfolge, (QWidgetList{s.dlg.findChild<QWidget*>("ED_Pfad"), s.dlg.findChild<QWidget*>("ED_Servername"),
                                           s.dlg.findChild<QWidget*>("ED_Serverport")}));
    }

    void unveraenderterPfadWirdNichtFestgeschrieben()
    {
        Server s;
        kavtest::klicke(&s.dlg, "BTN_Speichern");
        // Saving keeps the dialog open.
        QVERIFY(s.dlg.isVisible());
        const TINIMainObject datei = s.datei();
        // The path shown is only the tenant default, so an untouched save leaves the path in the
        // file empty.
        QCOMPARE(datei.Get_UserDataPath(), QString());
        QCOMPARE(datei.Get_ServerName(), QString());
        QCOMPARE(datei.Get_ServerPort(), QStringLiteral("35353"));
        QCOMPARE(datei.Get_Lizenzcode(), QStringLiteral("Optik Brandt"));
        // Another tenant still finds its own folder.
        QCOMPARE(GetAppEnvironment()->Get_UserDataPath(), QString());
        QCOMPARE(GetAppEnvironment()->Get_Datenbankpfad(2), s.umgebung.home.documentsPath() + "M2/");
    }

    void neueWerte_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("pfadDatei");
        QTest::addColumn<QString>("portDatei");
        QTest::addColumn<QString>("zugriff");
        // A path typed without a closing slash is stored with one, and the access string is
        // server/port:path followed by the database file name.
        QTest::newRow("Server") << "/srv/firebird/kav" << "kasse" << "3050" << "/srv/firebird/kav/" << "3050"
                                << "kasse/3050:/srv/firebird/kav/SELVARIN3.FDB";
        // An empty port is stored as 35353, yet the expected access string then has no server
        // prefix.
        QTest::newRow("leerer Port") << "/srv/kav/" << "kasse" << "" << "/srv/kav/" << "35353"
                                     << "/srv/kav/SELVARIN3.FDB";
        // An empty path stays empty in the file, so the else branch below checks that the database
        // path falls back to the tenant default.
        QTest::newRow("leerer Pfad") << "" << "" << "3050" << "" << "3050" << "";
    }
    void neueWerte()
    {
        QFETCH(QString, pfad);
        QFETCH(QString, name);
        QFETCH(QString, port);
        QFETCH(QString, pfadDatei);
        QFETCH(QString, portDatei);
        QFETCH(QString, zugriff);
        Server s;
        kavtest::tippe(&s.dlg, "ED_Pfad", pfad);
        kavtest::tippe(&s.dlg, "ED_Servername", name);
        kavtest::tippe(&s.dlg, "ED_Serverport", port);
        kavtest::klicke(&s.dlg, "BTN_Speichern");

        const TINIMainObject datei = s.datei();
        QCOMPARE(datei.Get_UserDataPath(), pfadDatei);
        QCOMPARE(datei.Get_ServerName(), name);
        QCOMPARE(datei.Get_ServerPort(), portDatei);
        QCOMPARE(datei.Get_Lizenzcode(), QStringLiteral("Optik Brandt"));
        const TAppEnvironment* env = GetAppEnvironment();
        QCOMPARE(env->Get_UserDataPath(), pfadDatei);
        QCOMPARE(env->Get_DabaServerName(), name);
        if (!zugriff.isEmpty())
            QCOMPARE(env->Get_DabaZugriffStr(1), zugriff);
        else
            QCOMPARE(env->Get_Datenbankpfad(1), s.umgebung.datenbankordner());
    }

    void portNimmtNurZiffern()
    {
        Server s;
        // Every non-digit is dropped, and eleven digits are all kept.
        kavtest::tippe(&s.dlg, "ED_Serverport", "30:50x1234567");
        QCOMPARE(kavtest::feldtext(&s.dlg, "ED_Serverport"), QStringLiteral("30501234567"));
    }

    void verweigertesSchreiben()
    {
        Server s;
        kavtest::ScriptedBoxes boxen;
        // A read-only main file makes the save fail.
        QFile::setPermissions(s.umgebung.mainIni(), QFile::ReadOwner);
        kavtest::tippe(&s.dlg, "ED_Servername", "kasse");
        kavtest::klicke(&s.dlg, "BTN_Speichern");
        QCOMPARE(boxen.boxes().size(), 1);
        QCOMPARE(boxen.last().text, "In " + s.umgebung.mainIni() + " kann nicht geschrieben werden.");
        // The file keeps its bytes, while memory already holds the new server name.
        QCOMPARE(kavtest::readBytes(s.umgebung.mainIni()), kMain);
        QCOMPARE(GetAppEnvironment()->Get_DabaServerName(), QStringLiteral("kasse"));
    }
};

QTEST_MAIN(TstDabaServerEdit)
#include "tst_dabaserveredit.moc"
