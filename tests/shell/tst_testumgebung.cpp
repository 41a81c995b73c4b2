#include "shell/helper_shell.h"
#include "shell/instanceguard.h"
#include "testsupport/testdb.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const char kKindVar[] = "KAVTEST_OHNE_TESTHOME";
}

// A test that forgets its TestHome still keeps out of the user's home and temp folder: a
// bare ctest or a test run by hand leaves nothing in the folders it finds.
class TstTestumgebung : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kavtest::useGermanLocale(); }

    // Runs this test again in a child with a fresh HOME and TMPDIR and no XDG variables; the
    // child runs the whole program without a TestHome (makes its database, opens, closes),
    // then takes the instance lock without a runtime folder, which goes below the temp folder.
    void aTestWithoutAHomeOfItsOwnLeavesTheUsersFoldersAlone()
    {
        if (qEnvironmentVariableIsSet(kKindVar)) {
            {
                kavtest::Programmlauf lauf;
                QVERIFY(kavtest::leereDatenbankM1());
                lauf.erstellen();
                QVERIFY(lauf.zeigen());
                lauf.herunterfahren();
            }
            qunsetenv("XDG_RUNTIME_DIR");
            kav::InstanceGuard waechter;
            QCOMPARE(waechter.start(), kav::InstanceGuard::Start::Erste);
            QVERIFY(waechter.haeltSperre());
            return;
        }
        kavtest::TestHome home;
        const QString benutzerHome = home.root() + "/home";
        const QString temp = home.root() + "/tmp";
        QVERIFY(QDir().mkpath(benutzerHome) && QDir().mkpath(temp));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& var : env.keys())
            if (var.startsWith(QLatin1String("XDG_")))
                env.remove(var);
        env.insert(QStringLiteral("HOME"), benutzerHome);
        env.insert(QStringLiteral("TMPDIR"), temp);
        kindLauf(env);
        if (QTest::currentTestFailed())
            return;
        QStringList hinterlassen;
        for (const QString& ordner : {benutzerHome, temp}) {
            QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                hinterlassen << it.next();
        }
        QVERIFY2(hinterlassen.isEmpty(), qPrintable(hinterlassen.join(u'\n')));
    }

    // Started without a session bus in its environment (as from a desktop terminal that has
    // none), a test process still has an address, one nobody listens on: with none, the first
    // D-Bus client of an X program (Qt's accessibility bridge) autolaunches a bus, which
    // outlives the run and leaves its address in ~/.dbus.
    void aTestWithoutASessionBusStartsNone()
    {
        if (qEnvironmentVariableIsSet(kKindVar)) {
            const QString adresse = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
            QVERIFY2(adresse.startsWith(QLatin1String("unix:path=")), qPrintable(adresse));
            QVERIFY2(!QFileInfo::exists(adresse.mid(10)), qPrintable(adresse));
            return;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        kindLauf(env);
    }

    // A stopped server's port goes to the next server started on the machine, perhaps another
    // test's at the same moment; a test that then attaches "where the server was" must still
    // find none there.
    void aStoppedServerStaysWithoutAnAnswer()
    {
        kavtest::EigenerServer erster;
        if (!erster.bereit())
            return;
        erster.anhalten();
        const QString frei = qEnvironmentVariable("KAV_FB_SERVER");
        kavtest::EigenerServer zweiter;
        if (!zweiter.bereit())
            return;
        QVERIFY(qEnvironmentVariable("KAV_FB_SERVER") != frei);
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(s >= 0);
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        adresse.sin_port = htons(quint16(frei.section(u'/', 1).toUInt()));
        const int verbunden = ::connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
        ::close(s);
        QVERIFY2(verbunden != 0, qPrintable(frei + " answers"));
    }

private:
    // Runs the current test function again in a child with `env` and the child's mark.
    static void kindLauf(QProcessEnvironment env)
    {
        env.insert(QString::fromLatin1(kKindVar), QStringLiteral("1"));
        QProcess kind;
        kind.setProcessEnvironment(env);
        kind.setProcessChannelMode(QProcess::MergedChannels);
        kind.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(QTest::currentTestFunction())});
        QVERIFY2(kind.waitForFinished(120000), "the child did not end");
        const QString ausgabe = QString::fromLocal8Bit(kind.readAll());
        QVERIFY2(kind.exitStatus() == QProcess::NormalExit && kind.exitCode() == 0, qPrintable(ausgabe));
    }
};

QTEST_MAIN(TstTestumgebung)
#include "tst_testumgebung.moc"
