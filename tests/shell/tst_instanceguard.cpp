/*
 * Tests the single-instance guard, both in this process and with the built program. A first start
 * reports Erste and holds a lock file, and later starts report Weitere and ask the first one to
 * come to the front. Tests in this process build InstanceGuard objects inside a kavtest::TestHome.
 * A message handler installed for the whole run records the guard's log lines so tests can check
 * for them. Programm runs the real program and gathers its stderr, to check the same behaviour
 * across processes, including after one was killed.
 */
#include "shell/instanceguard.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using kav::InstanceGuard;

namespace {

// Collects what the guard logs, so a test can see a request arrive.
QStringList g_log;
// The handler that was installed before ours; mitschreiben passes every message on to it, and
// cleanupTestCase puts it back.
QtMessageHandler g_vorher = nullptr;

void mitschreiben(QtMsgType typ, const QMessageLogContext& ctx, const QString& text)
{
    // Only lines of the guard's category are recorded, but every message still reaches the
    // previous handler.
    if (qstrcmp(ctx.category, "kavelindras.instance") == 0)
        g_log << text;
    g_vorher(typ, ctx, text);
}

// Substring match over every line recorded since init last cleared the list.
bool geloggt(const QString& teil)
{
    return std::any_of(g_log.cbegin(), g_log.cend(), [&](const QString& z) { return z.contains(teil); });
}

// The fallback folder, the temp path plus the user id, for example "<temp>/kavelindras-1000" for
// uid 1000.
QString eigenerTempOrdner()
{
    return QDir::tempPath() + QStringLiteral("/kavelindras-%1").arg(::getuid());
}

// Where the lock file is expected when the runtime folder is used.
QString sperrDatei(const kavtest::TestHome& home)
{
    return home.runtime() + QStringLiteral("/kavelindras-%1.lock").arg(::getuid());
}

// One run of the real program, in the test's home, killed at the end if still running.
class Programm {
public:
    Programm()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program run without a display, and the logging rule
        // turns on the info messages that the k-constants below look for.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kavelindras.instance.info=true"));
        m_process.setProcessEnvironment(env);
        m_process.start(kavtest::buildDir() + QStringLiteral("/src/kavelindras"), {});
    }
    // Kills only a process that is still running, so a failed test does not leave a process that
    // holds the lock for the tests after it.
    ~Programm()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // Output is added to m_log instead of being replaced, because readAllStandardError consumes
    // it; a message read by an earlier poll therefore still counts.
    bool hatGeloggt(const char* teil)
    {
        m_log += m_process.readAllStandardError();
        return m_log.contains(teil);
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    QByteArray m_log;
};

// Log fragments for three events: the program took the lock, a later start asked the first, and
// the first reacted.
constexpr char kGestartet[] = "single-instance lock held";
constexpr char kGebeten[] = "asked it to come to the front";
constexpr char kNachVorne[] = "bringing the main window to the front";

} // namespace

class TstInstanceGuard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        g_vorher = qInstallMessageHandler(mitschreiben);
        // Every Programm test needs the binary, so a missing build is reported here once.
        QVERIFY2(QFileInfo(kavtest::buildDir() + "/src/kavelindras").isExecutable(), "program not built");
    }
    void cleanupTestCase() { qInstallMessageHandler(g_vorher); }
    // Clearing the log before each test keeps geloggt from matching messages of an earlier test.
    void init() { g_log.clear(); }

    void ersterStartHaeltSperre()
    {
        kavtest::TestHome home;
        {
            // The inner scope ends this guard's life before the lock file is checked again.
            InstanceGuard guard;
            QCOMPARE(guard.start(), InstanceGuard::Start::Erste);
            QVERIFY(guard.haeltSperre());
            QVERIFY(QFileInfo::exists(sperrDatei(home)));
        }
        // Released at its end: the next start runs normally.
        QVERIFY(!QFileInfo::exists(sperrDatei(home)));
        // A fresh guard gets Erste again, which shows the lock was really released.
        InstanceGuard naechster;
        QCOMPARE(naechster.start(), InstanceGuard::Start::Erste);
        QVERIFY(naechster.haeltSperre());
    }

    void zweiterStartBittetErsten()
    {
        kavtest::TestHome home;
        InstanceGuard erster;
        QCOMPARE(erster.start(), InstanceGuard::Start::Erste);
        int nachVorne = 0;
        // The counter is captured by reference; the request arrives later through the event loop,
        // hence QTRY_COMPARE below.
        erster.setNachVorne([&] { ++nachVorne; });

        InstanceGuard zweiter;
        QCOMPARE(zweiter.start(), InstanceGuard::Start::Weitere);
        QVERIFY(!zweiter.haeltSperre());
        QTRY_COMPARE(nachVorne, 1);

        InstanceGuard dritter;
        QCOMPARE(dritter.start(), InstanceGuard::Start::Weitere);
        QTRY_COMPARE(nachVorne, 2);
        // After two requests the first guard still holds the lock.
        QVERIFY(erster.haeltSperre());
    }

    void ohneHauptfensterGeschiehtNichts()
    {
        kavtest::TestHome home;
        InstanceGuard erster;
        QCOMPARE(erster.start(), InstanceGuard::Start::Erste);
        InstanceGuard zweiter;
        QCOMPARE(zweiter.start(), InstanceGuard::Start::Weitere);
        // No setNachVorne was called, so the request can only be logged.
        QTRY_VERIFY(geloggt("no main window yet"));
    }

    void fremdeVerbindungBewirktNichts()
    {
        kavtest::TestHome home;
        InstanceGuard erster;
        QCOMPARE(erster.start(), InstanceGuard::Start::Erste);
        int nachVorne = 0;
        erster.setNachVorne([&] { ++nachVorne; });
        {
            QLocalSocket fremd;
            fremd.connectToServer(InstanceGuard::serverName());
            QVERIFY(fremd.waitForConnected(5000));
            // Bytes that are not a request; the server is expected to drop the connection, and the
            // count afterwards shows it triggered nothing.
            fremd.write("hallo, wer da?\n.................");
            QVERIFY(fremd.waitForBytesWritten(5000));
            QTRY_COMPARE(fremd.state(), QLocalSocket::UnconnectedState);
        }
        InstanceGuard zweiter;
        QCOMPARE(zweiter.start(), InstanceGuard::Start::Weitere);
        // Exactly 1: only the real second start counted.
        QTRY_COMPARE(nachVorne, 1);
    }

    // No folder of the user's own: the program starts unprotected and says why, instead
    // of taking a foreign lock for a running instance and ending without a window.
    void fremderOrdnerStartetUngeschuetzt_data()
    {
        // Each row is a folder the user does not solely own and write: another user's folder, one
        // writable by all, and one writable by the group.
        QTest::addColumn<uint>("besitzer");
        QTest::addColumn<uint>("modus");
        QTest::newRow("another user's folder") << 65534u << 0700u;
        QTest::newRow("writable for all") << uint(::getuid()) << 0777u;
        QTest::newRow("writable for the group") << uint(::getuid()) << 0770u;
    }
    void fremderOrdnerStartetUngeschuetzt()
    {
        QFETCH(uint, besitzer);
        QFETCH(uint, modus);
        kavtest::TestHome home;
        // Without XDG_RUNTIME_DIR the guard has to fall back to the temp folder.
        qunsetenv("XDG_RUNTIME_DIR");
        const QString fremd = eigenerTempOrdner();
        QVERIFY(QDir().mkpath(fremd));
        const QByteArray pfad = QFile::encodeName(fremd);
        // Giving the folder to uid 65534 needs root; for the rows that keep the user's own uid,
        // the chown succeeds without root.
        if (::chown(pfad.constData(), besitzer, gid_t(-1)) != 0)
            QSKIP("cannot give the folder to another user here (not root)");
        QCOMPARE(::chmod(pfad.constData(), modus), 0);
        // What another user left there: a lock that is not ours.
        kavtest::writeBytes(fremd + QStringLiteral("/kavelindras-%1.lock").arg(::getuid()), "4711\nkavelindras\nfremd\n");

        // An empty server name means the guard will not listen.
        QCOMPARE(InstanceGuard::serverName(), QString());
        InstanceGuard erster;
        QCOMPARE(erster.start(), InstanceGuard::Start::Erste);
        QVERIFY(!erster.haeltSperre());
        QVERIFY(geloggt("no folder that only this user can write"));
        InstanceGuard zweiter;
        // Both starts run as Erste without a lock, instead of one taking the foreign lock as a
        // running instance.
        QCOMPARE(zweiter.start(), InstanceGuard::Start::Erste);
        // The folder still holds only the foreign lock, so the guard created nothing there.
        QCOMPARE(QDir(fremd).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("kavelindras-%1.lock").arg(::getuid())});
        // Ownership goes back to the user before the folder is removed.
        QVERIFY(::chown(pfad.constData(), ::getuid(), gid_t(-1)) == 0);
        QDir(fremd).removeRecursively();
    }

    // Without a usable runtime folder the lock goes to a folder of the user's own below
    // the temp folder, made 0700.
    void eigenerTempOrdnerWirdAngelegt()
    {
        kavtest::TestHome home;
        // A runtime folder that the group may write is no folder of the user's own.
        QCOMPARE(::chmod(QFile::encodeName(home.runtime()).constData(), 0770), 0);
        const QString eigener = eigenerTempOrdner();
        // Removing leftovers means the assertions below see a folder the guard made itself.
        QDir(eigener).removeRecursively();
        {
            InstanceGuard guard;
            QCOMPARE(guard.start(), InstanceGuard::Start::Erste);
            QVERIFY(guard.haeltSperre());
            QVERIFY(QFileInfo::exists(eigener + QStringLiteral("/kavelindras-%1.lock").arg(::getuid())));
        }
        struct stat st {};
        // lstat rather than stat, so a symlink at this path would fail S_ISDIR.
        QCOMPARE(::lstat(QFile::encodeName(eigener).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_uid, ::getuid());
        // Masks in the special bits too, so setuid, setgid or sticky bits would also fail the
        // check.
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
        QDir(eigener).removeRecursively();
    }

    void ordner_data()
    {
        QTest::addColumn<QByteArray>("runtime");
        QTest::addColumn<bool>("eigenerRuntime");
        // Only a usable runtime folder is taken; unset, relative, missing and regular-file values
        // all fall back to the temp folder.
        QTest::newRow("runtime folder") << QByteArray("home") << true;
        QTest::newRow("not set") << QByteArray() << false;
        QTest::newRow("relative") << QByteArray("run") << false;
        QTest::newRow("missing") << QByteArray("/nirgends/run/user/1000") << false;
        QTest::newRow("a file") << QByteArray("datei") << false;
    }
    void ordner()
    {
        QFETCH(QByteArray, runtime);
        QFETCH(bool, eigenerRuntime);
        kavtest::TestHome home;
        // The regular file used by the "datei" row.
        kavtest::writeBytes(home.root() + "/datei", "x");
        if (runtime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else if (runtime == "home")
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.runtime()));
        else if (runtime == "datei")
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.root() + "/datei"));
        else
            qputenv("XDG_RUNTIME_DIR", runtime);
        const QString ordner = eigenerRuntime ? home.runtime() : eigenerTempOrdner();
        QCOMPARE(InstanceGuard::ordner(), ordner);
        // The socket name is the folder plus "kavelindras-<uid>", the lock file's name without
        // ".lock".
        QCOMPARE(InstanceGuard::serverName(), ordner + QStringLiteral("/kavelindras-%1").arg(::getuid()));
    }

    // The real program, started twice.
    void programmZweimal()
    {
        kavtest::TestHome home;
        Programm erster;
        QTRY_VERIFY_WITH_TIMEOUT(erster.hatGeloggt(kGestartet), 20000);

        Programm zweiter;
        // A later start must end by itself and with exit code 0, not hang or fail.
        QVERIFY(zweiter.process().waitForFinished(20000));
        QCOMPARE(zweiter.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(zweiter.process().exitCode(), 0);
        QVERIFY(zweiter.hatGeloggt(kGebeten));
        // The second program never took the lock.
        QVERIFY(!zweiter.hatGeloggt(kGestartet));

        QTRY_VERIFY_WITH_TIMEOUT(erster.hatGeloggt(kNachVorne), 20000);
        // The first program keeps running after being asked to come to the front.
        QCOMPARE(erster.process().state(), QProcess::Running);
    }

    void programmNachAbsturz()
    {
        kavtest::TestHome home;
        {
            Programm erster;
            QTRY_VERIFY_WITH_TIMEOUT(erster.hatGeloggt(kGestartet), 20000);
            erster.process().kill();
            QVERIFY(erster.process().waitForFinished(20000));
        }
        // A killed program leaves its lock file behind, so a lock file alone must not count as a
        // running instance.
        QVERIFY(QFileInfo::exists(sperrDatei(home)));  // left behind by the killed one

        Programm neuer;
        QTRY_VERIFY_WITH_TIMEOUT(neuer.hatGeloggt(kGestartet), 20000);
        QCOMPARE(neuer.process().state(), QProcess::Running);

        // It listens again, although the killed one left its socket behind.
        Programm zweiter;
        // This start finds the new instance, hands over its request and exits 0, which shows the
        // leftover socket did not block listening.
        QVERIFY(zweiter.process().waitForFinished(20000));
        QCOMPARE(zweiter.process().exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(neuer.hatGeloggt(kNachVorne), 20000);
    }
};

QTEST_MAIN(TstInstanceGuard)
#include "tst_instanceguard.moc"
