/*
 * Checks the single-instance guard twice over: in-process through InstanceGuard objects, and end
 * to end through the built program. In-process tests run each guard inside a kavtest::TestHome.
 * They call start() and then check three things: whether a lock file exists in the home's runtime
 * folder, whether the first guard holds the lock, and whether later starts reach the first guard's
 * callback set with setNachVorne. A message handler installed in initTestCase copies messages of
 * the "kavelindras.instance" category into g_log, and init empties it before each test, so a test
 * can wait for a log line. Programm runs the real executable offscreen with that category's info
 * messages enabled and searches its stderr for fixed phrases.
 */
#include "settings/instanceguard.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QtTest>

#include <unistd.h>

using kav::InstanceGuard;

namespace {

// Collects what the guard logs, so a test can see a request arrive.
QStringList g_log;
// Handler that was active before mitschreiben was installed; cleanupTestCase puts it back, and
// every message is still passed on to it.
QtMessageHandler g_vorher = nullptr;

// Keeps only messages of the guard's category, matched by exact name, but forwards every message
// so normal output is unchanged.
void mitschreiben(QtMsgType typ, const QMessageLogContext& ctx, const QString& text)
{
    if (qstrcmp(ctx.category, "kavelindras.instance") == 0)
        g_log << text;
    g_vorher(typ, ctx, text);
}

// True if any captured message contains teil as a substring; QTRY_VERIFY calls it repeatedly while
// the event loop runs, so late messages are still seen.
bool geloggt(const QString& teil)
{
    return std::any_of(g_log.cbegin(), g_log.cend(), [&](const QString& z) { return z.contains(teil); });
}

// Runtime folder of the test home plus the user id, e.g. uid 1000 gives
// ".../kavelindras-1000.lock".
QString sperrDatei(const kavtest::TestHome& home)
{
    return home.runtime() + QStringLiteral("/kavelindras-%1.lock").arg(::getuid());
}

// One run of the real program, in the test's home, killed at the end if still running.
class Programm {
public:
    // The offscreen platform lets the GUI program start without a display, and the logging rule
    // turns on the info messages the phrase checks below look for; start() returns at once,
    // without waiting for the program.
    Programm()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kavelindras.instance.info=true"));
        m_process.setProcessEnvironment(env);
        m_process.start(kavtest::buildDir() + QStringLiteral("/src/kavelindras"), {});
    }
    // Kills a program still running at scope end, and waits so QProcess is not destroyed with a
    // live child.
    ~Programm()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // readAllStandardError empties the pipe, so the output is collected in m_log across calls and
    // a phrase split over two reads is still found.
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

// Logged by a start that took the lock.
constexpr char kGestartet[] = "single-instance lock held";
// Logged by a start that found another instance and sent it the request.
constexpr char kGebeten[] = "asked it to come to the front";
// Logged by the running instance when a request arrives.
constexpr char kNachVorne[] = "bringing the main window to the front";

} // namespace

class TstInstanceGuard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        g_vorher = qInstallMessageHandler(mitschreiben);
        // Without the built executable the two end-to-end tests cannot run, so the whole case
        // fails up front.
        QVERIFY2(QFileInfo(kavtest::buildDir() + "/src/kavelindras").isExecutable(), "program not built");
    }
    void cleanupTestCase() { qInstallMessageHandler(g_vorher); }
    void init() { g_log.clear(); }

    // The lock file exists only while the guard lives; destroying it removes the file, and a later
    // guard is again the first.
    void ersterStartHaeltSperre()
    {
        kavtest::TestHome home;
        {
            InstanceGuard guard;
            QCOMPARE(guard.start(), InstanceGuard::Start::Erste);
            QVERIFY(guard.haeltSperre());
            QVERIFY(QFileInfo::exists(sperrDatei(home)));
        }
        // Released at its end: the next start runs normally.
        QVERIFY(!QFileInfo::exists(sperrDatei(home)));
        InstanceGuard naechster;
        QCOMPARE(naechster.start(), InstanceGuard::Start::Erste);
        QVERIFY(naechster.haeltSperre());
    }

    // Each later start returns Weitere without the lock, and each raises the first guard's
    // callback once: 1 after the second, 2 after the third; QTRY_COMPARE is needed because the
    // request arrives only while the event loop runs.
    void zweiterStartBittetErsten()
    {
        kavtest::TestHome home;
        InstanceGuard erster;
        QCOMPARE(erster.start(), InstanceGuard::Start::Erste);
        int nachVorne = 0;
        erster.setNachVorne([&] { ++nachVorne; });

        InstanceGuard zweiter;
        QCOMPARE(zweiter.start(), InstanceGuard::Start::Weitere);
        QVERIFY(!zweiter.haeltSperre());
        QTRY_COMPARE(nachVorne, 1);

        InstanceGuard dritter;
        QCOMPARE(dritter.start(), InstanceGuard::Start::Weitere);
        QTRY_COMPARE(nachVorne, 2);
        // Later starts leave the first guard's lock in place.
        QVERIFY(erster.haeltSperre());
    }

    // With no callback set, the request is still received, and it shows only as this log line.
    void ohneHauptfensterGeschiehtNichts()
    {
        kavtest::TestHome home;
        InstanceGuard erster;
        QCOMPARE(erster.start(), InstanceGuard::Start::Erste);
        InstanceGuard zweiter;
        QCOMPARE(zweiter.start(), InstanceGuard::Start::Weitere);
        QTRY_VERIFY(geloggt("no main window yet"));
    }

    // A client sending bytes that are not a request is disconnected by the first guard without a
    // callback; the later real start then brings the count to exactly 1.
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
            fremd.write("hallo, wer da?\n.................");
            QVERIFY(fremd.waitForBytesWritten(5000));
            QTRY_COMPARE(fremd.state(), QLocalSocket::UnconnectedState);
        }
        InstanceGuard zweiter;
        QCOMPARE(zweiter.start(), InstanceGuard::Start::Weitere);
        QTRY_COMPARE(nachVorne, 1);
    }

    // XDG_RUNTIME_DIR points below a regular file, so no lock can be created there: each guard
    // reports Erste without the lock and runs unprotected, and the file keeps its single byte.
    void sperreUnmoeglichStartetUngeschuetzt()
    {
        kavtest::TestHome home;
        const QString datei = home.root() + "/keinOrdner";
        kavtest::writeBytes(datei, "x");
        qputenv("XDG_RUNTIME_DIR", (datei + "/run").toLocal8Bit());
        InstanceGuard erster;
        QCOMPARE(erster.start(), InstanceGuard::Start::Erste);
        QVERIFY(!erster.haeltSperre());
        InstanceGuard zweiter;
        QCOMPARE(zweiter.start(), InstanceGuard::Start::Erste);
        QCOMPARE(kavtest::readBytes(datei), QByteArray("x"));
    }

    // An absolute XDG_RUNTIME_DIR is used as is; unset or relative falls back to QDir::tempPath().
    void ordner_data()
    {
        QTest::addColumn<QByteArray>("runtime");
        QTest::addColumn<QString>("ordner");
        QTest::newRow("runtime folder") << QByteArray("/run/user/1000") << "/run/user/1000";
        QTest::newRow("not set") << QByteArray() << QDir::tempPath();
        QTest::newRow("relative") << QByteArray("run") << QDir::tempPath();
    }
    void ordner()
    {
        QFETCH(QByteArray, runtime);
        QFETCH(QString, ordner);
        kavtest::TestHome home;
        if (runtime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", runtime);
        // Server name is the folder plus "/kavelindras-" and the user id, the lock file's name
        // without ".lock".
        QCOMPARE(InstanceGuard::serverName(), ordner + QStringLiteral("/kavelindras-%1").arg(::getuid()));
    }

    // The real program, started twice.
    void programmZweimal()
    {
        kavtest::TestHome home;
        Programm erster;
        // The second program starts only after the first reports it holds the lock.
        QTRY_VERIFY_WITH_TIMEOUT(erster.hatGeloggt(kGestartet), 20000);

        Programm zweiter;
        // The second program ends by itself with code 0, having asked the first and never taken
        // the lock.
        QVERIFY(zweiter.process().waitForFinished(20000));
        QCOMPARE(zweiter.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(zweiter.process().exitCode(), 0);
        QVERIFY(zweiter.hatGeloggt(kGebeten));
        QVERIFY(!zweiter.hatGeloggt(kGestartet));

        // The request reaches the first program, which logs it and keeps running.
        QTRY_VERIFY_WITH_TIMEOUT(erster.hatGeloggt(kNachVorne), 20000);
        QCOMPARE(erster.process().state(), QProcess::Running);
    }

    // A killed program leaves its lock file behind, yet the next start still takes the lock and
    // answers later starts; the file's existence alone does not count as a held lock.
    void programmNachAbsturz()
    {
        kavtest::TestHome home;
        {
            Programm erster;
            QTRY_VERIFY_WITH_TIMEOUT(erster.hatGeloggt(kGestartet), 20000);
            erster.process().kill();
            QVERIFY(erster.process().waitForFinished(20000));
        }
        QVERIFY(QFileInfo::exists(sperrDatei(home)));  // left behind by the killed one

        Programm neuer;
        QTRY_VERIFY_WITH_TIMEOUT(neuer.hatGeloggt(kGestartet), 20000);
        QCOMPARE(neuer.process().state(), QProcess::Running);

        // It listens again, although the killed one left its socket behind.
        Programm zweiter;
        QVERIFY(zweiter.process().waitForFinished(20000));
        QCOMPARE(zweiter.process().exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(neuer.hatGeloggt(kNachVorne), 20000);
    }
};

QTEST_MAIN(TstInstanceGuard)
#include "tst_instanceguard.moc"
