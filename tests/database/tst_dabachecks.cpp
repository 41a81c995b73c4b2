/*
 * Tests for the checks that a database client and a database file are in place:
 * DabaTreiberDateien, Check_DabaTreiber and Check_DabaExists. The client-file cases work inside a
 * kavtest::TestHome. Each one writes a SELVARIN.INI into AppDataPath and builds files, folders or
 * links in a temporary folder below AppPath. It then compares the check's result with the expected
 * one. The database cases set the server name and port in the application environment and place
 * something at a fixed path under the test home. cleanup releases the environment through
 * FreeAppEnvironment after each test function.
 */
#include "database/dabachecks.h"
#include "helper_skript.h"
#include "settings/appenvironment.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates under `ordner` what a case asks for: files, folders and links "name>target".
void anlegen(const QString& ordner, const QStringList& dateien, const QStringList& ordnerNamen, const QStringList& links)
{
    // The content is irrelevant; only the presence of a regular file is checked.
    for (const QString& d : dateien)
        kavtest::writeBytes(ordner + "/" + d, "client");
    for (const QString& o : ordnerNamen)
        QVERIFY(QDir().mkpath(ordner + "/" + o));
    for (const QString& l : links) {
        // "a.dll>echt.dll" gives teile[0] = "a.dll", the link to create, and teile[1] =
        // "echt.dll", its target; QFile::link takes the target first.
        const QStringList teile = l.split(u'>');
        QVERIFY(QFile::link(ordner + "/" + teile[1], ordner + "/" + teile[0]));
    }
}

} // namespace

class TstDabachecks : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function, including failed ones, so a case's settings never reach the
    // next case through the environment.
    void cleanup() { FreeAppEnvironment(); }

    void linuxNeedsNoCompanionFilesByDefault()
    {
        // This runs without a TestHome, so it sees the environment the process starts with and no
        // SELVARIN.INI of its own.
        QVERIFY(DabaTreiberDateien().isEmpty());
    }

    // The client files of section DabaSettings, as written, below the program's folder.
    // %D is a private subfolder of the program's folder, so the cases leave it clean.
    void clientFiles_data()
    {
        QTest::addColumn<QByteArray>("ini");  // null: no main INI file at all
        QTest::addColumn<QStringList>("dateien");
        QTest::addColumn<QStringList>("ordnerNamen");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<bool>("erwartet");
        const QStringList keine;

        // QByteArray() is null, not merely empty; clientFiles tests isNull() to decide whether to
        // write an INI file at all.
        QTest::newRow("no main INI file: nothing required") << QByteArray() << keine << keine << keine << true;
        QTest::newRow("no DabaSettings section") << QByteArray("[Settings]\nxpos=10\n") << keine << keine << keine << true;
        // An empty File1 ends the list at once, so File2's %D/a.so is never looked for, although
        // nothing creates it.
        QTest::newRow("empty File1") << QByteArray("[DabaSettings]\nFile1=\nFile2=%D/a.so\n") << keine << keine << keine << true;
        QTest::newRow("listed file present") << QByteArray("[DabaSettings]\nFile1=%D/libicu.so\n")
                                             << QStringList{"libicu.so"} << keine << keine << true;
        QTest::newRow("listed file missing") << QByteArray("[DabaSettings]\nFile1=%D/libicu.so\n")
                                             << keine << keine << keine << false;
        QTest::newRow("only fbclient.dll listed") << QByteArray("[DabaSettings]\nFile1=%D/fbclient.dll\n")
                                                  << QStringList{"fbclient.dll"} << keine << keine << true;
        // File3 names b.dll, which is never created; the case still passes because the empty File2
        // stops the reading first.
        QTest::newRow("File2 empty ends the list") << QByteArray("[DabaSettings]\nFile1=%D/a.dll\nFile2=\nFile3=%D/b.dll\n")
                                                   << QStringList{"a.dll"} << keine << keine << true;
        // A gap in the middle fails just as a missing last entry does: every listed name up to the
        // first empty one must exist.
        QTest::newRow("second of three missing") << QByteArray("[DabaSettings]\nFile1=%D/a.dll\nFile2=%D/b.dll\nFile3=%D/c.dll\n")
                                                 << QStringList{"a.dll", "c.dll"} << keine << keine << false;
        QTest::newRow("last of three missing") << QByteArray("[DabaSettings]\nFile1=%D/a.dll\nFile2=%D/b.dll\nFile3=%D/c.dll\n")
                                               << QStringList{"a.dll", "b.dll"} << keine << keine << false;
        QTest::newRow("name with a subfolder") << QByteArray("[DabaSettings]\nFile1=%D/intl/fbintl.conf\n")
                                               << QStringList{"intl/fbintl.conf"} << keine << keine << true;
        // A folder named like the listed file does not count, so the check wants a file, not just
        // an existing path.
        QTest::newRow("folder in place of a file") << QByteArray("[DabaSettings]\nFile1=%D/a.dll\n")
                                                   << keine << QStringList{"a.dll"} << keine << false;
        // The link resolves to a real file and is accepted; the dangling link in the next row is
        // refused.
        QTest::newRow("link to a file") << QByteArray("[DabaSettings]\nFile1=%D/a.dll\n")
                                        << QStringList{"echt.dll"} << keine << QStringList{"a.dll>echt.dll"} << true;
        QTest::newRow("dangling link") << QByteArray("[DabaSettings]\nFile1=%D/a.dll\n")
                                       << keine << keine << QStringList{"a.dll>weg.dll"} << false;
        // A.DLL is looked up as written and does not find a.dll on a case-sensitive file system.
        QTest::newRow("names are case-sensitive") << QByteArray("[DabaSettings]\nFile1=%D/A.DLL\n")
                                                  << QStringList{"a.dll"} << keine << keine << false;
    }
    void clientFiles()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, dateien);
        QFETCH(QStringList, ordnerNamen);
        QFETCH(QStringList, links);
        QFETCH(bool, erwartet);
        kavtest::TestHome home;
        // AppPath is used below as a prefix with no separator added, so it must end in one for the
        // temporary folder to land inside it.
        const QString programm = GetAppEnvironment()->AppPath();
        QVERIFY(!programm.isEmpty());
        // The folder lies inside the program's folder and is removed when privat goes out of scope
        // at the end of the case.
        QTemporaryDir privat(programm + "tst_dabachecks-XXXXXX");
        QVERIFY(privat.isValid());
        anlegen(privat.path(), dateien, ordnerNamen, links);
        if (!ini.isNull()) {
            // Only the folder's own name replaces %D. For example, %D/libicu.so becomes
            // tst_dabachecks-AbC123/libicu.so, which is relative to the program's folder.
            // QByteArray::replace changes ini in place before it is written.
            const QByteArray unter = QFileInfo(privat.path()).fileName().toUtf8();
            kavtest::writeBytes(GetAppEnvironment()->AppDataPath() + "SELVARIN.INI", ini.replace("%D", unter));
        }
        QCOMPARE(Check_DabaTreiber(), erwartet);
    }

    // A name without a folder lies in the program's folder itself: AppPath and the name are
    // joined without a separator of their own.
    void clientFileBesideTheProgram()
    {
        kavtest::TestHome home;
        // The process id keeps the name apart from that of any other run using the same program
        // folder.
        const QString name = QStringLiteral("tst_dabachecks-%1.dll").arg(QCoreApplication::applicationPid());
        const QString pfad = GetAppEnvironment()->AppPath() + name;
        kavtest::writeBytes(GetAppEnvironment()->AppDataPath() + "SELVARIN.INI", "[DabaSettings]\nFile1=" + name.toUtf8() + "\n");
        // Checked first without the file, so the later true can only come from the file written
        // next.
        QVERIFY(!Check_DabaTreiber());
        kavtest::writeBytes(pfad, "client");
        // The result is stored before the file is removed, so the file goes even when the QVERIFY
        // below fails and returns.
        const bool gefunden = Check_DabaTreiber();
        QFile::remove(pfad);
        QVERIFY(gefunden);
    }

    // An unreadable main INI file (a folder in its place) lists nothing, so nothing is
    // required here.
    void unreadableMainIniRequiresNothing()
    {
        kavtest::TestHome home;
        // mkpath makes a folder whose name is the INI file's own, so opening it as a file cannot
        // succeed.
        QVERIFY(QDir().mkpath(GetAppEnvironment()->AppDataPath() + "SELVARIN.INI"));
        QVERIFY(Check_DabaTreiber());
    }

    void database_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("ziel");  // what the access string names
        QTest::addColumn<bool>("erwartet");
        // Each row names only what to place at the database path; "fehlt" and "leer" create
        // nothing there.
        QTest::newRow("local file") << "" << "" << "datei" << true;
        QTest::newRow("database made by create-database") << "" << "" << "datenbank" << true;
        QTest::newRow("missing file") << "" << "" << "fehlt" << false;
        QTest::newRow("folder of that name") << "" << "" << "ordner" << false;
        QTest::newRow("link to a file") << "" << "" << "link" << true;
        QTest::newRow("dangling link") << "" << "" << "toterlink" << false;
        QTest::newRow("empty access string") << "" << "" << "leer" << false;
        // A port without a server name still requires the local file.
        QTest::newRow("port without server name") << "" << "3050" << "fehlt" << false;
        // With a server name the file is not looked for locally, so the missing file still passes;
        // the port may be empty.
        QTest::newRow("server name and port, no file anywhere") << "dbhost" << "3050" << "fehlt" << true;
        QTest::newRow("server name alone (default port)") << "dbhost" << "" << "fehlt" << true;
    }
    void database()
    {
        QFETCH(QString, server);
        QFETCH(QString, port);
        QFETCH(QString, ziel);
        QFETCH(bool, erwartet);
        kavtest::TestHome home;
        TAppEnvironment* env = GetAppEnvironment();
        env->Set_DabaServerName(server);
        env->Set_DabaServerPort(port);
        // The database path used for every row: SELVARIN3.FDB in KAVELINDRAS/M1 under the test
        // home's data folder.
        const QString ordner = home.data() + "/KAVELINDRAS/M1/";
        const QString pfad = ordner + "SELVARIN3.FDB";
        QVERIFY(QDir().mkpath(ordner));
        if (ziel == "datei")
            kavtest::writeBytes(pfad, "not checked for content");
        else if (ziel == "datenbank")
            QCOMPARE(kavtest::skript("create-database", {pfad}), 0);
        else if (ziel == "ordner")
            QVERIFY(QDir().mkpath(pfad));
        else if (ziel == "link") {
            kavtest::writeBytes(ordner + "echt.fdb", "db");
            QVERIFY(QFile::link(ordner + "echt.fdb", pfad));
        } else if (ziel == "toterlink")
            QVERIFY(QFile::link(ordner + "weg.fdb", pfad));
        // For "leer" a null QString is passed instead of the path, so the empty access string is
        // refused even though the path exists as a folder.
        QCOMPARE(Check_DabaExists(ziel == "leer" ? QString() : pfad), erwartet);
    }
};

// Builds a main with a QCoreApplication only, because no test here needs widgets.
QTEST_GUILESS_MAIN(TstDabachecks)
#include "tst_dabachecks.moc"
