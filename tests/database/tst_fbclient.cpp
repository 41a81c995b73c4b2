/*
 * Tests the Firebird client wrapper: turning named parameters into question marks, cutting texts
 * by characters, loading the client library at runtime, error texts, values round-tripped through
 * a table, visibility between two attachments, the explained duplicate key and Connection's
 * rollback on disconnect. A server attachment runs only when a test server is named, and the
 * choice of lock folder is checked both per user and for the shared /tmp/firebird. Database tests
 * make a fresh file below a TestHome and attach through verbinde, often twice to the same file, to
 * see what one attachment commits to the other.
 */
#include "basis/fehler.h"
#include "database/connection.h"
#include "database/fbclient.h"
#include "settings/eigenerordner.h"
#include "testsupport/testdb.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kav;

namespace {
// An empty first argument leaves the client library to its default; the missing-library check
// passes a path there instead.
std::unique_ptr<fb::Verbindung> verbinde(const QString& zugriff)
{
    return std::make_unique<fb::Verbindung>(QString(), zugriff, "SYSDBA", "quillstem");
}

int zaehle(fb::Verbindung& v, const QString& sql)
{
    auto e = v.prepare(sql)->oeffnen();
    // Gives the first column of the first row as an int, or -1 when the query yields no row.
    return e->next() ? int(e->ganzzahl(0)) : -1;
}
} // namespace

class TstFbclient : public QObject {
    Q_OBJECT
private slots:
    void namedParametersBecomeQuestionMarks_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("erwartet");
        QTest::addColumn<QStringList>("namen");
        QTest::newRow("one") << "SELECT * FROM T WHERE KNR = :KNR" << "SELECT * FROM T WHERE KNR = ?" << QStringList{"KNR"};
        // Every occurrence yields one name, in order and upper-cased, so ":a" and ":A" both give
        // "A" and both are listed.
        QTest::newRow("repeat and order") << "UPDATE T SET A = :a, B = :OLD_B WHERE A = :A"
                                          << "UPDATE T SET A = ?, B = ? WHERE A = ?" << QStringList{"A", "OLD_B", "A"};
        // Text in single quotes, including a doubled quote inside it, is copied unchanged, so only
        // :Z outside the literal counts.
        QTest::newRow("literal") << "SELECT ':X', 'it''s :Y' FROM T WHERE A = :Z"
                                 << "SELECT ':X', 'it''s :Y' FROM T WHERE A = ?" << QStringList{"Z"};
        // A colon inside a double-quoted identifier is not a parameter either.
        QTest::newRow("quoted identifier") << "SELECT \":X\" FROM T" << "SELECT \":X\" FROM T" << QStringList{};
        // Line and block comments are skipped, so only :C becomes a placeholder.
        QTest::newRow("comments") << "SELECT 1 -- :A\n/* :B */ FROM T WHERE C=:C"
                                  << "SELECT 1 -- :A\n/* :B */ FROM T WHERE C=?" << QStringList{"C"};
        // A colon not directly followed by a name stays as it is and yields no name.
        QTest::newRow("lone colon") << "SELECT ': ' FROM T WHERE A = : B" << "SELECT ': ' FROM T WHERE A = : B" << QStringList{};
    }
    void namedParametersBecomeQuestionMarks()
    {
        QFETCH(QString, sql);
        QFETCH(QString, erwartet);
        QFETCH(QStringList, namen);
        QStringList gefunden;
        // The names come back in placeholder order, which is the order the values must be bound
        // in.
        QCOMPARE(fb::parameterUebersetzen(sql, gefunden), erwartet);
        QCOMPARE(gefunden, namen);
    }

    void textsAreCutByCharacters()
    {
        // The limit counts characters, not UTF-8 bytes, so the umlaut counts once.
        QCOMPARE(fb::aufZeichenKuerzen("Müller-Lüdenscheidt", 6), QString("Müller"));
        QCOMPARE(fb::aufZeichenKuerzen("abc", 3), QString("abc"));
        QCOMPARE(fb::aufZeichenKuerzen("a😀b", 2), QString("a😀"));  // a pair counts once
        // A limit of zero leaves the text whole.
        QCOMPARE(fb::aufZeichenKuerzen("abc", 0), QString("abc"));
    }

    void clientIsLoadedNotLinked()
    {
        QProcess nm;
        // nm -u lists the library's undefined symbols; dlopen among them and no fb_ or isc_
        // symbols means the client functions are looked up at runtime.
        nm.start("nm", {"-u", kavtest::buildDir() + "/src/database/libkav_database.a"});
        QVERIFY(nm.waitForFinished());
        const QString out = QString::fromLatin1(nm.readAllStandardOutput());
        QVERIFY(out.contains("dlopen"));
        static const QRegularExpression fbSymbol(R"(\s(fb_|isc_)\w+)");
        // On failure the message shows the first client symbol found.
        QVERIFY2(!out.contains(fbSymbol), qPrintable(fbSymbol.match(out).captured()));
    }

    void errorsCarryFirebirdsMessage()
    {
        kavtest::TestHome home;
        try {
            // The attach fails on a file in a missing folder, and the error must carry Firebird's
            // own I/O message together with the file name.
            verbinde(home.root() + "/fehlt/NICHTDA.FDB");
            QFAIL("attached to a missing file");
        } catch (const Fehler& e) {
            QVERIFY2(e.text().contains("I/O error"), qPrintable(e.text()));
            QVERIFY(e.text().contains("NICHTDA.FDB"));
        }
        // A client library that cannot be loaded already throws while the Verbindung is being
        // built.
        QVERIFY_THROWS_EXCEPTION(Fehler, fb::Verbindung(home.root() + "/libkeins.so", home.root() + "/x.FDB", "SYSDBA", "x"));

        const QString db = home.root() + "/T.FDB";
        QVERIFY(kavtest::neueDatenbank(db));
        auto v = verbinde(db);
        try {
            // An unknown column is reported when preparing, before anything runs.
            v->prepare("SELECT NICHTDA FROM KUNDENTAB");
            QFAIL("prepared a bad statement");
        } catch (const Fehler& e) {
            QVERIFY2(e.text().contains("Column unknown"), qPrintable(e.text()));
        }
    }

    void valuesSurviveTheRoundTrip()
    {
        kavtest::TestHome home;
        const QString db = home.root() + "/T.FDB";
        QVERIFY(kavtest::neueDatenbank(db));
        auto v = verbinde(db);
        auto ins = v->prepare("INSERT INTO KUNDENTAB (KNR, NAME, PRIVAT, RESFLOAT1, GEBDATUM, VORNAME) "
                              "VALUES (:KNR, :NAME, :PRIVAT, :F, :D, :VORNAME)");
        ins->setze("KNR", 7);
        // The name is longer than the 30-character column; it is cut on binding rather than
        // refused, and reads back as its first 30 characters.
        ins->setze("NAME", QString("Größe-Ühlmann, ein sehr langer Name der nicht passt"));
        ins->setze("PRIVAT", 1);
        // RESFLOAT1 holds single precision, so it is read back with einfach and compared with
        // 1.1f.
        ins->setze("F", 1.1);
        ins->setze("D", QDate(1961, 2, 28));
        // An empty QVariant binds SQL NULL, seen again through istNull below.
        ins->setze("VORNAME", QVariant());
        ins->ausfuehren();

        auto sel = v->prepare("SELECT KNR, NAME, PRIVAT, RESFLOAT1, GEBDATUM, VORNAME FROM KUNDENTAB WHERE KNR = :KNR");
        sel->setze("KNR", 7);
        auto e = sel->oeffnen();
        QVERIFY(e->next());
        QCOMPARE(e->wert(0), QVariant(7));
        QCOMPARE(e->wert(1).toString(), QString("Größe-Ühlmann, ein sehr langer"));  // 30 characters
        QCOMPARE(e->spalte(1).zeichen, 30);
        QCOMPARE(e->wert(2), QVariant(1));
        QCOMPARE(e->einfach(3), 1.1f);
        QCOMPARE(e->datum(4), QDate(1961, 2, 28));
        QVERIFY(e->istNull(5));
        QVERIFY(!e->next());

        // An unknown parameter name throws when setting it, whereas a text that is no number for
        // KNR is only refused when the statement opens.
        QVERIFY_THROWS_EXCEPTION(Fehler, sel->setze("NICHTDA", 1));
        sel->setze("KNR", "sieben");
        QVERIFY_THROWS_EXCEPTION(Fehler, sel->oeffnen());
    }

    void readCommittedSeesOtherAttachmentsCommits()
    {
        kavtest::TestHome home;
        const QString db = home.root() + "/T.FDB";
        QVERIFY(kavtest::neueDatenbank(db));
        auto wir = verbinde(db);
        auto andere = verbinde(db);
        QCOMPARE(zaehle(*wir, "SELECT COUNT(*) FROM KUNDENTAB"), 0);
        // The monitoring table reports the current transaction's isolation; 2 is the mode the test
        // name calls read committed.
        QCOMPARE(zaehle(*wir, "SELECT MON$ISOLATION_MODE FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION"), 2);
        andere->ausfuehren("INSERT INTO KUNDENTAB (KNR) VALUES (1)");
        QCOMPARE(zaehle(*wir, "SELECT COUNT(*) FROM KUNDENTAB"), 0);  // not yet committed
        andere->Commit();
        // Our attachment sees the other one's commit inside its own running transaction.
        QCOMPARE(zaehle(*wir, "SELECT COUNT(*) FROM KUNDENTAB"), 1);  // without our own commit
    }

    // Two workstations gave a new record the same number; the second insert is explained.
    void aKeyStoredMeanwhileIsExplained()
    {
        kavtest::TestHome home;
        const QString db = home.root() + "/T.FDB";
        QVERIFY(kavtest::neueDatenbank(db));
        auto wir = verbinde(db);
        auto andere = verbinde(db);
        // The other attachment commits key 1 first, so our insert of the same key breaks the
        // primary key.
        andere->ausfuehren("INSERT INTO KUNDENTAB (KNR) VALUES (1)");
        andere->Commit();
        try {
            wir->ausfuehren("INSERT INTO KUNDENTAB (KNR) VALUES (1)");
            QFAIL("stored a key twice");
        } catch (const Fehler& e) {
            // The text starts with the German explanation and keeps the constraint name.
            QVERIFY2(e.text().startsWith("Die Nummer des Datensatzes wurde inzwischen an einem anderen Arbeitsplatz vergeben"),
                     qPrintable(e.text()));
            QVERIFY(e.text().contains("PK_KUNDENTAB"));
        }
    }

    void disconnectRollsBackWhatWasNotCommitted()
    {
        kavtest::TestHome home;
        const QString db = home.root() + "/T.FDB";
        QVERIFY(kavtest::neueDatenbank(db));
        db::Connection c;
        c.setDatabase(db);
        QVERIFY(!c.Connected());
        // Committing without an attachment throws rather than doing nothing.
        QVERIFY_THROWS_EXCEPTION(Fehler, c.Commit());
        c.Connect();
        QVERIFY(c.Connected());
        c.verbindung().ausfuehren("INSERT INTO KUNDENTAB (KNR) VALUES (1)");
        c.Commit();
        // This insert is never committed, so after the reconnect only KNR 1 is left: a count of 1
        // and a maximum of 1 show the rollback.
        c.verbindung().ausfuehren("INSERT INTO KUNDENTAB (KNR) VALUES (2)");
        auto haengend = c.verbindung().prepare("SELECT KNR FROM KUNDENTAB");
        c.Disconnect();
        QVERIFY(!c.Connected());
        QVERIFY_THROWS_EXCEPTION(Fehler, haengend->oeffnen());  // a statement outliving its attachment

        c.Connect();
        QCOMPARE(zaehle(c.verbindung(), "SELECT COUNT(*) FROM KUNDENTAB"), 1);
        QCOMPARE(zaehle(c.verbindung(), "SELECT MAX(KNR) FROM KUNDENTAB"), 1);
    }

    void throughALoopbackServer()
    {
        const QString server = kavtest::testServer();
        // Without a named test server, the test ends here and counts as passed.
        if (server.isEmpty())
            return;
        kavtest::TestHome home;
        // KAV_FB_SERVER_DIR lets the file lie where the server process can reach it; the process
        // id makes the name unique, and a file left over from an earlier run is removed first.
        const QString ordner = qEnvironmentVariable("KAV_FB_SERVER_DIR", home.root());
        const QString db = ordner + "/SERVER-" + QString::number(QCoreApplication::applicationPid()) + ".FDB";
        QFile::remove(db);
        QVERIFY(kavtest::neueDatenbank(db));
        {
            db::Connection c;
            // The "server:path" form attaches through the server instead of the embedded engine.
            c.setDatabase(server + ":" + db);
            c.Connect();
            auto e = c.verbindung().prepare("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")->oeffnen();
            QVERIFY(e->next());
            QVERIFY(!e->istNull(0));  // embedded attachments have none
            // A name with an umlaut checks text passing through the server's wire protocol.
            c.verbindung().ausfuehren("INSERT INTO KUNDENTAB (KNR, NAME) VALUES (5, 'Über')");
            c.Commit();
            QCOMPARE(zaehle(c.verbindung(), "SELECT KNR FROM KUNDENTAB WHERE NAME = 'Über'"), 5);
        }
        QFile::remove(db);
    }

    // The engine's lock files go to a folder of the user's own: without a usable runtime
    // folder, one that another local user made first below the temp folder is refused.
    void lockFolderIsTheUsersOwn_data()
    {
        // runtime says whether XDG_RUNTIME_DIR is usable, besitzer and modus are given to the
        // premade temp folder, and eigen whether it must be accepted.
        QTest::addColumn<bool>("runtime");
        QTest::addColumn<uint>("besitzer");
        QTest::addColumn<uint>("modus");
        QTest::addColumn<bool>("eigen");
        QTest::newRow("runtime folder") << true << 0u << 0u << true;
        QTest::newRow("own temp folder") << false << uint(::getuid()) << 0700u << true;
        QTest::newRow("another user's temp folder") << false << 65534u << 0700u << false;
        QTest::newRow("temp folder writable for all") << false << uint(::getuid()) << 0777u << false;
    }
    void lockFolderIsTheUsersOwn()
    {
        QFETCH(bool, runtime);
        QFETCH(uint, besitzer);
        QFETCH(uint, modus);
        QFETCH(bool, eigen);
        kavtest::TestHome home;
        const QByteArray tmpVorher = qgetenv("TMPDIR");
        const QString tmp = home.root() + "/tmp";
        QVERIFY(QDir().mkpath(tmp));
        // TMPDIR points into the test home for this test only; the scope guard puts the old value
        // back even when a check fails.
        qputenv("TMPDIR", QFile::encodeName(tmp));
        const auto zurueck = qScopeGuard([&] { qputenv("TMPDIR", tmpVorher); });
        const QString name = QStringLiteral("firebird-%1").arg(::getuid());
        QString erwartet = home.runtime() + "/" + name;
        if (!runtime) {
            // Without a runtime folder the fallback is kavelindras-<uid> below TMPDIR, made here
            // beforehand with the row's owner and mode, as if someone had been first.
            qunsetenv("XDG_RUNTIME_DIR");
            const QString temp = tmp + QStringLiteral("/kavelindras-%1").arg(::getuid());
            QVERIFY(QDir().mkpath(temp));
            const QByteArray pfad = QFile::encodeName(temp);
            // Giving the folder to another uid needs root; for our own uid chown succeeds, so
            // those rows always run.
            if (::chown(pfad.constData(), besitzer, gid_t(-1)) != 0)
                QSKIP("cannot give the folder to another user here (not root)");
            QCOMPARE(::chmod(pfad.constData(), modus), 0);
            // A refused folder is reported as an empty string.
            erwartet = eigen ? temp + "/" + name : QString();
        }
        QCOMPARE(kav::eigenerSperrordner(), erwartet);
        if (eigen) {
            struct stat st {};
            // lstat makes sure the folder itself was checked, not something a link points to, and
            // the mode must be exactly 0700.
            QCOMPARE(::lstat(QFile::encodeName(erwartet).constData(), &st), 0);
            QVERIFY(S_ISDIR(st.st_mode));
            QCOMPARE(st.st_mode & 07777, mode_t(0700));
        } else {
            // When refused, nothing is made in the temp folder, and the premade folder is left
            // empty.
            QVERIFY(QDir(tmp).entryList({name}, QDir::AllEntries).isEmpty());
            QVERIFY(QDir(tmp + QStringLiteral("/kavelindras-%1").arg(::getuid())).isEmpty());
        }
    }

    // The engine's lock files never go into a /tmp/firebird that another ordinary user
    // made, open to all or not; one of root's or of the server's account is used as it
    // is. Runs as root in a private mount namespace, with a tmpfs of that owner and mode
    // over /tmp/firebird.
    void lockFilesOnlyInASharedFolderOfRootOrTheServer_data()
    {
        QTest::addColumn<QString>("besitzer");
        QTest::addColumn<uint>("modus");
        QTest::addColumn<bool>("benutzt");
        QTest::newRow("another user's, open to all") << "nobody" << 0777u << false;
        QTest::newRow("another user's, closed to others") << "nobody" << 0700u << false;
        QTest::newRow("root's, open to all") << "root" << 01777u << true;
        QTest::newRow("the server account's") << kServerKonto << 0770u << true;
    }
    void lockFilesOnlyInASharedFolderOfRootOrTheServer()
    {
        QFETCH(QString, besitzer);
        QFETCH(uint, modus);
        QFETCH(bool, benutzt);
        if (::geteuid() != 0)
            QSKIP("needs root: a private mount namespace and a folder of another user");
        // When inPrivateMounts reports false, the test ends here without checking anything.
        if (!kavtest::inPrivateMounts())
            return;
        const struct passwd* konto = ::getpwnam(besitzer.toLocal8Bit().constData());
        if (!konto)
            QSKIP(qPrintable("no account " + besitzer + " here"));
        const QString standard = QString::fromLatin1(kStandardSperrordner);
        if (!QFileInfo(standard).isDir())
            QSKIP("no /tmp/firebird here to mount over");
        kavtest::TestHome home;
        const QString db = home.data() + "/SPERRE.FDB";
        QVERIFY(kavtest::neueDatenbank(db));
        // The tmpfs mounted over /tmp/firebird gets the row's mode, written in octal, and the
        // account's uid and gid, so it looks like a folder made by that account.
        const QString optionen = QStringLiteral("size=16m,mode=%1,uid=%2,gid=%3")
                                     .arg(modus, 0, 8).arg(konto->pw_uid).arg(konto->pw_gid);
        if (::mount("tmpfs", QFile::encodeName(standard).constData(), "tmpfs", 0, optionen.toLatin1().constData()) != 0)
            QSKIP("mounting a tmpfs is not permitted here");
        // FIREBIRD_LOCK is cleared, so the value seen afterwards is the one chosen while the
        // client library loads.
        qunsetenv("FIREBIRD_LOCK");

        auto v = verbinde(db);  // the first load of the client library in this process
        QCOMPARE(zaehle(*v, "SELECT COUNT(*) FROM KUNDENTAB"), 0);
        const QString eigener = home.runtime() + QStringLiteral("/firebird-%1").arg(::getuid());
        // A refused shared folder leaves FIREBIRD_LOCK pointing at our own runtime folder; an
        // accepted one leaves the variable unset.
        QCOMPARE(qEnvironmentVariable("FIREBIRD_LOCK"), benutzt ? QString() : eigener);
        const auto dateien = [](const QString& ordner) {
            return QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        // The lock files must appear in the chosen folder, and when the shared folder was refused
        // it must stay empty.
        QVERIFY(!dateien(benutzt ? standard : eigener).isEmpty());
        if (!benutzt)
            QVERIFY2(dateien(standard).isEmpty(), qPrintable(dateien(standard).join(u' ')));
    }
};

QTEST_GUILESS_MAIN(TstFbclient)
#include "tst_fbclient.moc"
