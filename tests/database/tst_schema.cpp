/*
 * Checks that the create-database script builds a Firebird database whose tables, columns, keys
 * and character set match the field definitions, and that the script refuses targets it must not
 * touch. initTestCase makes one database that most tests share through m_db. Each test sends SQL
 * to kavtest::isql whose result rows start with a tag such as "COL|", and zeilen picks the tagged
 * lines out of the tool's mixed output. Tests that write to the shared database use distinct key
 * numbers (901, 911, 5001…), so their rows do not collide whatever order they run in. Tests of the
 * script's refusals, of its lock folder and of the default path make their own TestHome.
 */
#include "database/felddefinitionen.h"
#include "testsupport/testdb.h"
#include "helper_skript.h"
#include "settings/appenvironment.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <unistd.h>

#include <memory>

using namespace kav::db;

namespace {

// The lines of an isql-fb output that start with `marke`, trimmed, without the mark.
QStringList zeilen(const QString& ausgabe, const QString& marke)
{
    QStringList ergebnis;
    for (const QString& z : ausgabe.split(u'\n')) {
        // Trimming first lets a tag match even on an indented line, and lines without the tag,
        // such as headings or error text, are dropped. Example: "  COL|KNR|8|0|0|1" with marke
        // "COL|" yields "KNR|8|0|0|1".
        const QString t = z.trimmed();
        if (t.startsWith(marke))
            ergebnis.append(t.mid(marke.size()));
    }
    return ergebnis;
}

// Firebird's own type numbers in RDB$FIELDS.RDB$FIELD_TYPE.
int typNummer(FeldTyp typ)
{
    switch (typ) {
    case FeldTyp::Integer: return 8;
    case FeldTyp::SmallInt: return 7;
    case FeldTyp::Float: return 10;
    case FeldTyp::Date: return 12;
    case FeldTyp::VarChar: return 37;
    }
    // Reached only for a value outside the switch; -1 then can never equal a stored type, so such
    // a column fails the comparison.
    return -1;
}

constexpr int kUtf8 = 4;  // RDB$CHARACTER_SET_ID of UTF8

// One line per column in table order: name|type|characters|character set|NOT NULL.
QString spaltenAbfrage(const QString& tabelle)
{
    // COALESCE turns a missing length or null flag into 0. The character set is reported only for
    // type 37, the number typNummer gives VarChar, so every other type shows 0, as erwarteteSpalte
    // writes it. ORDER BY field position makes the list order meaningful to the comparison.
    return QStringLiteral(
               "SET HEADING OFF;\n"
               "SELECT 'COL|' || TRIM(RF.RDB$FIELD_NAME) || '|' || F.RDB$FIELD_TYPE || '|' ||"
               " COALESCE(F.RDB$CHARACTER_LENGTH, 0) || '|' ||"
               " IIF(F.RDB$FIELD_TYPE = 37, F.RDB$CHARACTER_SET_ID, 0) || '|' || COALESCE(RF.RDB$NULL_FLAG, 0)"
               " FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
               " WHERE RF.RDB$RELATION_NAME = '%1' ORDER BY RF.RDB$FIELD_POSITION;\n")
        .arg(tabelle);
}

// Builds the line spaltenAbfrage should return for one field. Example: a required VarChar "NAME"
// of size 30 gives "NAME|37|30|4|1", and a non-required Integer with size 0 gives "NAME|8|0|0|0".
QString erwarteteSpalte(const FeldDefinition& f)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(QString::fromUtf8(f.name))
        .arg(typNummer(f.typ))
        .arg(f.groesse)
        .arg(f.typ == FeldTyp::VarChar ? kUtf8 : 0)
        .arg(f.pflicht ? 1 : 0);
}

} // namespace

class TstSchema : public QObject {
    Q_OBJECT

    std::unique_ptr<kavtest::TestHome> m_home;
    // Path of the database made once in initTestCase; rows committed by one test stay visible to
    // the later ones.
    QString m_db;

private slots:
    void initTestCase()
    {
        // The home is held for the whole run, so the database under its data folder is kept until
        // cleanupTestCase.
        m_home = std::make_unique<kavtest::TestHome>();
        m_db = m_home->data() + "/KAVELINDRAS/M1/SELVARIN3.FDB";
        QString fehler;
        // skript returns the script's exit code and fills fehler, which becomes the failure
        // message if no file was made.
        QCOMPARE(kavtest::skript("create-database", {m_db}, &fehler), 0);
        QVERIFY2(QFileInfo(m_db).isFile(), qPrintable(fehler));
    }

    void cleanupTestCase() { m_home.reset(); }

    // The database's columns are the field definitions: same order, type, size, UTF8 texts,
    // and NOT NULL exactly on the key.
    void columnsMatchTheFieldDefinitions_data()
    {
        QTest::addColumn<QString>("tabelle");
        QTest::addColumn<int>("anzahl");
        // The expected counts check the field tables on their own: if a field were dropped from
        // both the table and the database, the column lists would still agree, but the count would
        // not.
        QTest::newRow("customers") << "KUNDENTAB" << 70;
        QTest::newRow("orders") << "AUFTRAGTAB" << 147;
    }
    void columnsMatchTheFieldDefinitions()
    {
        QFETCH(QString, tabelle);
        QFETCH(int, anzahl);
        // Any table name other than KUNDENTAB selects the order fields.
        const auto felder = tabelle == "KUNDENTAB" ? KundenFelder() : AuftragFelder();
        QCOMPARE(int(felder.size()), anzahl);
        QStringList erwartet;
        for (const FeldDefinition& f : felder)
            erwartet.append(erwarteteSpalte(f));
        const QString ausgabe = kavtest::isql(m_db, spaltenAbfrage(tabelle));
        const QStringList gefunden = zeilen(ausgabe, "COL|");
        // Failing here on an empty list shows the raw isql output, for example an SQL error,
        // instead of a bare list mismatch.
        QVERIFY2(!gefunden.isEmpty(), qPrintable(ausgabe));
        QCOMPARE(gefunden, erwartet);
    }

    void databaseHasDialect3Utf8AndOnlyTheTwoTablesWithTheirKeys()
    {
        // Rows with a system flag of 1 are Firebird's own and are filtered out. TAB and CON rows
        // are ordered so the lists compare stably. The LEFT JOIN keeps constraints without an
        // index, such as CHECK, with an empty field name. OBJ counts the user's triggers,
        // generators and procedures in one row.
        const QString ausgabe = kavtest::isql(m_db,
            "SET HEADING OFF;\n"
            "SELECT 'DB|' || MON$SQL_DIALECT || '|' || MON$PAGE_SIZE FROM MON$DATABASE;\n"
            "SELECT 'CS|' || TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE;\n"
            "SELECT 'TAB|' || TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS"
            " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1;\n"
            "SELECT 'CON|' || TRIM(C.RDB$RELATION_NAME) || '|' || TRIM(C.RDB$CONSTRAINT_TYPE) || '|' ||"
            " COALESCE(TRIM(S.RDB$FIELD_NAME), '')"
            " FROM RDB$RELATION_CONSTRAINTS C LEFT JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME"
            " JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = C.RDB$RELATION_NAME AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"
            " WHERE C.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'FOREIGN KEY', 'UNIQUE', 'CHECK') ORDER BY 1;\n"
            "SELECT 'OBJ|' || (SELECT COUNT(*) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0) || '|' ||"
            " (SELECT COUNT(*) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0) || '|' ||"
            " (SELECT COUNT(*) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0)"
            " FROM RDB$DATABASE;\n");
        QCOMPARE(zeilen(ausgabe, "DB|"), QStringList{"3|8192"});
        QCOMPARE(zeilen(ausgabe, "CS|"), QStringList{"UTF8"});
        // Exactly these two user tables and no others.
        QCOMPARE(zeilen(ausgabe, "TAB|"), (QStringList{"AUFTRAGTAB", "KUNDENTAB"}));
        // Each table has only its primary key on the number column; any foreign key, unique or
        // check constraint would add a line.
        QCOMPARE(zeilen(ausgabe, "CON|"), (QStringList{"AUFTRAGTAB|PRIMARY KEY|ANR", "KUNDENTAB|PRIMARY KEY|KNR"}));
        QCOMPARE(zeilen(ausgabe, "OBJ|"), QStringList{"0|0|0"});
    }

    // VARCHAR sizes count characters: 30 umlauts fill NAME (60 bytes), a 31st is refused.
    // isql-fb talks UTF8, so what comes back is what went in.
    void umlautsRoundTripAndSizesCountCharacters()
    {
        // The seven letters repeated five times give 35 characters, cut to 30. Each letter takes
        // two bytes in UTF-8, so the text fills 60 bytes.
        const QString dreissig = QString("ÄÖÜäöüß").repeated(5).left(30);
        QCOMPARE(dreissig.size(), 30);
        const QString ausgabe = kavtest::isql(m_db,
            QStringLiteral("SET HEADING OFF;\n"
                           "INSERT INTO KUNDENTAB (KNR, NAME, STRASSE) VALUES (901, '%1', 'Straße 5');\n"
                           "COMMIT;\n"
                           "SELECT 'ROW|' || NAME || '|' || STRASSE || '|' || CHAR_LENGTH(NAME) || '|' || OCTET_LENGTH(NAME)"
                           " FROM KUNDENTAB WHERE KNR = 901;\n")
                .arg(dreissig));
        // CHAR_LENGTH 30 with OCTET_LENGTH 60 shows NAME holds 30 characters even though they take
        // 60 bytes.
        QCOMPARE(zeilen(ausgabe, "ROW|"), QStringList{dreissig + "|Straße 5|30|60"});

        // The same text plus one "x" is 31 characters; it must fail rather than be stored cut.
        const QString zuLang = kavtest::isql(m_db,
            QStringLiteral("INSERT INTO KUNDENTAB (KNR, NAME) VALUES (902, '%1');\n").arg(dreissig + "x"));
        QVERIFY2(zuLang.contains("string right truncation"), qPrintable(zuLang));
    }

    // No relation is enforced: deleting a customer leaves its orders, and an order may name
    // any customer number.
    void deletingACustomerLeavesItsOrders()
    {
        // Customer 999 never exists, yet order 5002 is accepted, and order 5001 outlives the
        // deletion of customer 911.
        const QString ausgabe = kavtest::isql(m_db,
            "SET HEADING OFF;\n"
            "INSERT INTO KUNDENTAB (KNR, NAME) VALUES (911, 'Berger');\n"
            "INSERT INTO AUFTRAGTAB (ANR, KNR, BRILLENART) VALUES (5001, 911, 'Gleitsicht');\n"
            "INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (5002, 999);\n"
            "COMMIT;\n"
            "DELETE FROM KUNDENTAB WHERE KNR = 911;\n"
            "COMMIT;\n"
            "SELECT 'ORD|' || ANR || '|' || KNR FROM AUFTRAGTAB WHERE ANR IN (5001, 5002) ORDER BY ANR;\n");
        QCOMPARE(zeilen(ausgabe, "ORD|"), (QStringList{"5001|911", "5002|999"}));
    }

    void keysAreUniqueAndRequired_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("meldung");
        // Both inserts run in one script, so the second meets the first row's key.
        QTest::newRow("customer number twice") << "INSERT INTO KUNDENTAB (KNR) VALUES (921);\n"
                                                  "INSERT INTO KUNDENTAB (KNR) VALUES (921);\n"
                                               << "violation of PRIMARY or UNIQUE KEY";
        QTest::newRow("order number twice") << "INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (6001, 1);\n"
                                               "INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (6001, 2);\n"
                                            << "violation of PRIMARY or UNIQUE KEY";
        // The missing-value error names the column, so the expected text here is the column name.
        QTest::newRow("customer without number") << "INSERT INTO KUNDENTAB (NAME) VALUES ('Ohne');\n"
                                                 << "KNR";
        QTest::newRow("order without number") << "INSERT INTO AUFTRAGTAB (KNR) VALUES (1);\n" << "ANR";
    }
    void keysAreUniqueAndRequired()
    {
        QFETCH(QString, sql);
        QFETCH(QString, meldung);
        // ROLLBACK ends each script so that a row which did get in, like the first of a duplicate
        // pair, is not kept in the shared database.
        const QString ausgabe = kavtest::isql(m_db, sql + "ROLLBACK;\n");
        QVERIFY2(ausgabe.contains("Statement failed") && ausgabe.contains(meldung), qPrintable(ausgabe));
    }

    // What the field table promises beyond the database: formats only on FLOAT columns,
    // masks only on dates, left alignment only on numbers, the key first and required.
    void fieldDefinitionsAreConsistent_data()
    {
        QTest::addColumn<bool>("kunden");
        QTest::newRow("customers") << true;
        QTest::newRow("orders") << false;
    }
    void fieldDefinitionsAreConsistent()
    {
        QFETCH(bool, kunden);
        const auto felder = kunden ? KundenFelder() : AuftragFelder();
        // The key must be the first field of each table.
        QCOMPARE(QString(felder.front().name), kunden ? QString("KNR") : QString("ANR"));
        QSet<QString> namen;
        int pflicht = 0;
        for (const FeldDefinition& f : felder) {
            const QString name = QString::fromUtf8(f.name);
            QVERIFY2(!namen.contains(name), qPrintable(name));
            namen.insert(name);
            // Only text fields carry a size; every other type must have size 0, which is also what
            // the column query reports for them.
            QCOMPARE(f.typ == FeldTyp::VarChar, f.groesse > 0);
            if (f.anzeigeformat)
                QVERIFY2(f.typ == FeldTyp::Float && (QString(f.anzeigeformat) == "#0.00" || QString(f.anzeigeformat) == "#0.0"),
                         qPrintable(name));
            if (f.editmaske)
                QVERIFY2(f.typ == FeldTyp::Date, qPrintable(name));
            if (f.linksbuendig)
                QVERIFY2(f.typ == FeldTyp::Integer, qPrintable(name));
            pflicht += f.pflicht ? 1 : 0;
        }
        // Exactly one field is required, and together with the check below it is the first one,
        // the key.
        QCOMPARE(pflicht, 1);
        QVERIFY(felder.front().pflicht);
    }

    // Labels reach the grids as the user reads them (umlauts intact); the formats are the
    // ones the order window shows.
    void labelsAndFormats_data()
    {
        QTest::addColumn<bool>("kunden");
        QTest::addColumn<QString>("spalte");
        QTest::addColumn<QString>("anzeigename");
        QTest::addColumn<QString>("format");
        QTest::newRow("street") << true << "STRASSE" << "Straße" << "";
        QTest::newRow("business phone") << true << "TELGESCH" << "Telefon geschäftlich" << "";
        QTest::newRow("valid until") << true << "GUELTIGBIS" << "gültig bis" << "";
        // An empty expected label also matches a field whose label is null, since
        // QString::fromUtf8 of a null pointer gives an empty string.
        QTest::newRow("post code has none") << true << "PLZ" << "" << "";
        QTest::newRow("glasses type") << false << "BRILLENART" << "Brillenart" << "";
        QTest::newRow("sphere") << false << "SPHR" << "" << "#0.00";
        QTest::newRow("axis") << false << "ACHSER" << "" << "";
        QTest::newRow("fitting height") << false << "NTHL" << "" << "#0.0";
        QTest::newRow("total") << false << "GESAMTBETRAG" << "Betrag" << "#0.00";
    }
    void labelsAndFormats()
    {
        QFETCH(bool, kunden);
        QFETCH(QString, spalte);
        QFETCH(QString, anzeigename);
        QFETCH(QString, format);
        const auto felder = kunden ? KundenFelder() : AuftragFelder();
        // Looks the column up by name; a name missing from the table fails at the next check.
        const auto it = std::find_if(felder.begin(), felder.end(),
                                     [&](const FeldDefinition& f) { return spalte == QString::fromUtf8(f.name); });
        QVERIFY(it != felder.end());
        QCOMPARE(QString::fromUtf8(it->anzeigename), anzeigename);
        QCOMPARE(QString::fromUtf8(it->anzeigeformat), format);
    }

    // create-database never touches what is already there, and says why it stops.
    void createDatabaseRefuses_data()
    {
        QTest::addColumn<QString>("was");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("existing database file") << "datei" << "already exists";
        QTest::newRow("folder of that name") << "ordner" << "already exists";
        QTest::newRow("parent is a file") << "elterndatei" << "cannot create folder";
        QTest::newRow("no path") << "leer" << "usage";
    }
    void createDatabaseRefuses()
    {
        QFETCH(QString, was);
        QFETCH(QString, meldung);
        // A fresh home for each row keeps these targets away from the shared database.
        kavtest::TestHome home;
        QString ziel = home.data() + "/M1/SELVARIN3.FDB";
        const QByteArray inhalt = "Kundendaten, die bleiben";
        // Sets up each case: a file with content at the target, a folder at the target, a file
        // where the parent folder M1 must go, or an empty path.
        if (was == "datei")
            kavtest::writeBytes(ziel, inhalt);
        else if (was == "ordner")
            QVERIFY(QDir().mkpath(ziel));
        else if (was == "elterndatei")
            kavtest::writeBytes(home.data() + "/M1", inhalt);
        else
            ziel.clear();

        QString fehler;
        // Every case must end with exit code 1; the checks after it prove the file, folder or
        // parent file was left as it was.
        QCOMPARE(kavtest::skript("create-database", {ziel}, &fehler), 1);
        QVERIFY2(fehler.contains(meldung), qPrintable(fehler));
        if (was == "datei")
            QCOMPARE(kavtest::readBytes(ziel), inhalt);
        if (was == "ordner")
            QVERIFY(QDir(ziel).isEmpty());
        if (was == "elterndatei")
            QCOMPARE(kavtest::readBytes(home.data() + "/M1"), inhalt);
    }

    // A user for whom /tmp/firebird is closed, or whose /tmp/firebird another ordinary
    // user made, makes a lock folder of their own; one that another user made first in the
    // shared folder is refused, not used. A /tmp/firebird of root's or of the server's
    // account that the user can write is used. Runs as "nobody" in a private mount
    // namespace with its own /tmp. The script and the schema are copied into that /tmp
    // first: the mount hides a checkout below /tmp, and "nobody" may not read one in a
    // private home.
    void createDatabaseTakesOnlyItsOwnLockFolder_data()
    {
        QTest::addColumn<QString>("standard");  // owner and mode of /tmp/firebird
        QTest::addColumn<bool>("fremd");
        QTest::addColumn<QString>("ergebnis");  // the own lock folder's owner and mode, the database
        // ergebnis is the own lock folder's owner and mode, or "-" if there is none, then "db"
        // when the database file was made.
        QTest::newRow("closed: own folder made") << "root 0770" << false << "nobody 700 db";
        // When the own lock folder already exists, made by root with mode 0777, the script must
        // stop: the folder stays as made and no "db" follows.
        QTest::newRow("closed: own folder made by another user") << "root 0770" << true << "root 777 ";
        QTest::newRow("another user's, open to all: own folder made") << "1234 0777" << false << "nobody 700 db";
        QTest::newRow("root's, open to all: used") << "root 1777" << false << "- db";
        QTest::newRow("the server account's, open to all: used") << "firebird 0777" << false << "- db";
    }
    void createDatabaseTakesOnlyItsOwnLockFolder()
    {
        QFETCH(QString, standard);
        QFETCH(bool, fremd);
        QFETCH(QString, ergebnis);
        // Without root, neither the private mount nor the switch to another user is possible.
        if (::geteuid() != 0)
            QSKIP("needs root: a private mount namespace and a run as another user");
        // Descriptors 3 and 4 open the script and schema before the tmpfs mount hides their paths.
        // Exit codes 77 and 78 mark a setup this machine cannot do, and 79 a failed copy. With
        // umask 022 the copies can be read by uid 65534. The script then runs as that uid without
        // FIREBIRD_LOCK, with TMPDIR=/tmp/t and an empty XDG_RUNTIME_DIR, and the last line
        // reports the lock folder and the database file.
        const QString lauf = QStringLiteral(R"sh(
            exec 3<"$1" 4<"$2" || exit 79
            mount -t tmpfs -o size=16m tmpfs /tmp || exit 77
            mkdir /tmp/firebird && chown "$4" /tmp/firebird && chmod "$5" /tmp/firebird && mkdir -m 0777 /tmp/t || exit 78
            (umask 022 && mkdir -p /tmp/kav/scripts /tmp/kav/db && cat <&3 >/tmp/kav/scripts/create-database &&
                cat <&4 >/tmp/kav/db/schema.sql) && exec 3<&- 4<&- || exit 79
            if [ "$3" = fremd ]; then mkdir -m 0777 /tmp/t/firebird-65534 || exit 78; fi
            setpriv --reuid=65534 --regid=65534 --clear-groups env -u FIREBIRD_LOCK TMPDIR=/tmp/t \
                XDG_RUNTIME_DIR= bash /tmp/kav/scripts/create-database /tmp/t/db/X.FDB
            rc=$?
            echo "ergebnis: $(stat -c '%U %a' /tmp/t/firebird-65534 2>/dev/null || echo -) $([ -f /tmp/t/db/X.FDB ] && echo db)"
            exit $rc)sh");
        QProcess p;
        // Positional arguments: "-" becomes $0, then the script ($1), the schema ($2), fremd or
        // eigen ($3), and owner ($4) and mode ($5) taken from standard; "root 1777" gives owner
        // root and mode 1777.
        p.start(QStringLiteral("unshare"), {"--mount", "--propagation", "private", "bash", "-c", lauf, "-",
                                            kavtest::sourceDir() + "/scripts/create-database",
                                            kavtest::sourceDir() + "/db/schema.sql", fremd ? "fremd" : "eigen",
                                            standard.section(u' ', 0, 0), standard.section(u' ', 1, 1)});
        QVERIFY(p.waitForFinished(120000));
        const QString aus = QString::fromUtf8(p.readAllStandardOutput());
        const QString fehler = QString::fromUtf8(p.readAllStandardError());
        // Setup failures and abnormal ends skip the row, because the environment cannot be built
        // here.
        if (p.exitCode() == 77 || p.exitCode() == 78 || p.exitStatus() != QProcess::NormalExit)
            QSKIP(qPrintable("no private /tmp here: " + fehler));
        QVERIFY2(p.exitCode() != 79, qPrintable("the script was not copied: " + fehler));
        if (fremd) {
            QCOMPARE(p.exitCode(), 1);
            QVERIFY2(fehler.contains("is not the user's own"), qPrintable(fehler));
        } else {
            QVERIFY2(p.exitCode() == 0, qPrintable(fehler));
        }
        // The newline in the match keeps "root 777 " from matching an output that ends in "root
        // 777 db".
        QVERIFY2(aus.contains("ergebnis: " + ergebnis + "\n"), qPrintable(aus));
    }

    // The newcomer's first start: the default database of tenant 1 is where the program
    // looks for it, and its folders are made on the way.
    void createDatabaseMakesTheDefaultDatabaseOfTenant1()
    {
        kavtest::TestHome home;
        // The environment is read only for this path and released right after.
        const QString ziel = GetAppEnvironment()->Get_DabaZugriffStr(1);
        FreeAppEnvironment();
        QCOMPARE(ziel, home.data() + "/KAVELINDRAS/M1/SELVARIN3.FDB");
        // The folders do not exist beforehand, so the script must create the whole chain.
        QVERIFY(!QFileInfo::exists(home.data() + "/KAVELINDRAS"));
        QString fehler;
        QCOMPARE(kavtest::skript("create-database", {ziel}, &fehler), 0);
        const QString ausgabe = kavtest::isql(ziel, "SET HEADING OFF;\nSELECT 'N|' || COUNT(*) FROM KUNDENTAB;\n");
        QCOMPARE(zeilen(ausgabe, "N|"), QStringList{"0"});
    }

    // A database made and reached through a Firebird server with the program's access
    // string of the server form (scripts/test starts the server).
    void reachedThroughALoopbackServer()
    {
        // With no test server configured, the test ends here and passes.
        const QString server = kavtest::testServer();
        if (server.isEmpty())
            return;
        kavtest::TestHome home;
        // The server string has the form host/port and is split at its first slash;
        // "localhost/3050" gives name "localhost" and port "3050", and the access string becomes
        // "localhost/3050:<home>/SELVARIN3.FDB".
        const qsizetype schraeg = server.indexOf(u'/');
        QVERIFY(schraeg > 0);
        TAppEnvironment* env = GetAppEnvironment();
        env->Set_DabaServerName(server.left(schraeg));
        env->Set_DabaServerPort(server.mid(schraeg + 1));
        env->Set_UserDataPath(home.data());
        const QString zugriff = env->Get_DabaZugriffStr(1);
        FreeAppEnvironment();
        QCOMPARE(zugriff, server + ":" + home.data() + "/SELVARIN3.FDB");

        const QString schema = QString::fromUtf8(kavtest::readBytes(kavtest::sourceDir() + "/db/schema.sql"));
        QVERIFY(!schema.isEmpty());
        // The CREATE DATABASE line uses dialect 3, page size 8192 and UTF8, the values checked on
        // the embedded database, and the schema follows in the same script.
        const QString anlegen = kavtest::isqlSkript(
            QStringLiteral("SET SQL DIALECT 3;\n"
                           "CREATE DATABASE '%1' USER 'SYSDBA' PASSWORD 'quillstem' PAGE_SIZE 8192"
                           " DEFAULT CHARACTER SET UTF8;\n")
                .arg(zugriff)
            + schema);
        // Any "failed" in the output, in any case, counts as an error.
        QVERIFY2(!anlegen.contains("failed", Qt::CaseInsensitive), qPrintable(anlegen));
        QVERIFY(QFileInfo(home.data() + "/SELVARIN3.FDB").isFile());

        const QString ausgabe = kavtest::isqlSkript(
            QStringLiteral("CONNECT '%1' USER 'SYSDBA' PASSWORD 'quillstem';\n"
                           "SET HEADING OFF;\n"
                           "INSERT INTO KUNDENTAB (KNR, NAME) VALUES (1, 'Jäger');\n"
                           "COMMIT;\n"
                           "SELECT 'VIA|' || COALESCE(MON$REMOTE_PROTOCOL, 'embedded') FROM MON$ATTACHMENTS"
                           " WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION;\n"
                           "SELECT 'ROW|' || KNR || '|' || NAME FROM KUNDENTAB;\n")
                .arg(zugriff));
        // An embedded attachment has no remote protocol and would report "embedded"; TCPv4 proves
        // the connection went through the server.
        QCOMPARE(zeilen(ausgabe, "VIA|"), QStringList{"TCPv4"});
        QCOMPARE(zeilen(ausgabe, "ROW|"), QStringList{"1|Jäger"});
    }
};

QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
