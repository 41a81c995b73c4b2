/*
 * Checks the search for the first free number in the order and customer number columns, each test
 * against a fresh database. Datenbank creates the file, connects through TDaba's connection, fills
 * AUFTRAGTAB from number ranges with one prepared insert, and asks ersteFreieNummer from a counter
 * value. The cases cover gaps below and above the counter, long runs, and the top of the 32-bit
 * range where nothing is left and naechsteFreieNummer wraps. They also cover a column holding a
 * number more than once, the connection's own uncommitted rows, naechsteAuftragsnummer with a
 * pending insert, and a second attachment through a test server.
 */
#include "basis/fehler.h"
#include "customers/auftragslogik.h"
#include "customers/kundenlogik.h"
#include "database/daba.h"
#include "database/nummernsuche.h"
#include "settings/mandant.h"
#include "testsupport/testdb.h"
#include "testsupport/testsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QtTest>

#include <limits>

using kav::db::ersteFreieNummer;

namespace {

// This is the top of the 32-bit range. The run starting at kGroesste - 2500 ends exactly there.
constexpr int kGroesste = std::numeric_limits<std::int32_t>::max();

// Number ranges as a shop's database holds them: "1-5000" for a run, "7" for one number.
using Bereiche = QList<QPair<int, int>>;

// The members depend on declaration order: pfad reads home, and c refers into daba, so both must
// come after what they use.
struct Datenbank {
    kavtest::TestHome home;
    QString pfad = home.data() + "/NUMMERN.FDB";
    TDaba daba;
    kav::db::Connection& c = daba.daba_connect;

    Datenbank()
    {
        // A database that cannot be created throws kav::Fehler, failing the test before any query
        // runs.
        if (!kavtest::neueDatenbank(pfad))
            throw kav::Fehler("no database");
        c.setDatabase(pfad);
        c.Connect();
    }
    void sql(const QString& text) { c.verbindung().ausfuehren(text); }
    // Orders numbered over the ranges; customer numbers count along.
    void auftraege(const Bereiche& bereiche)
    {
        // Every order gets KNR 1; only ANR follows the ranges.
        auto einfuegen = c.verbindung().prepare("INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (:ANR, 1)");
        for (const auto& [von, bis] : bereiche) {
            // Breaking after the row for bis, instead of testing n <= bis, stops before n is
            // incremented past kGroesste, which would overflow. Each range needs von <= bis, or
            // the loop never meets bis.
            for (int n = von;; ++n) {
                einfuegen->setze("ANR", n);
                einfuegen->ausfuehren();
                if (n == bis)
                    break;
            }
        }
        // One commit is made after all ranges, so the rows are stored before the search runs.
        c.Commit();
    }
    std::optional<std::int32_t> freieAnr(int ab)
    {
        // ANR searches pass true as the last argument. The KNR searches below, on a column holding
        // numbers more than once, pass false.
        return ersteFreieNummer(c, QLatin1StringView("AUFTRAGTAB"), QLatin1StringView("ANR"), ab, true);
    }
};

} // namespace

class TstNummernsuche : public QObject {
    Q_OBJECT
private slots:
    void firstFreeOrderNumber_data()
    {
        QTest::addColumn<Bereiche>("vergeben");
        QTest::addColumn<int>("ab");
        QTest::addColumn<int>("erwartet");
        QTest::newRow("no orders") << Bereiche{} << 1 << 1;
        // With orders 2 and 3, a counter of 0 is read as 1, which is free.
        QTest::newRow("counter 0 counts as 1") << Bereiche{{2, 3}} << 0 << 1;
        QTest::newRow("counter on a free number") << Bereiche{{1, 3}, {5, 5}} << 4 << 4;
        // With orders 1-3 and 5-6 and the counter at 1, the first gap, 4, is returned.
        QTest::newRow("gap behind the counter") << Bereiche{{1, 3}, {5, 6}} << 1 << 4;
        QTest::newRow("counter beyond all") << Bereiche{{1, 3}} << 50 << 50;
        QTest::newRow("counter far behind, numbers without a gap") << Bereiche{{1, 6000}} << 2 << 6001;
        QTest::newRow("long run, a gap after it") << Bereiche{{1, 6000}, {6002, 6002}, {9000, 9000}} << 1 << 6001;
        // Gaps below the counter are not used. From 10 the run 10-6010 is passed, giving 6011,
        // although 4 to 9 are free.
        QTest::newRow("long run above a gap") << Bereiche{{1, 3}, {10, 6010}} << 10 << 6011;
        QTest::newRow("long run, one far above") << Bereiche{{10, 6009}, {100000, 100000}} << 10 << 6010;
        QTest::newRow("long run, the gap below the counter") << Bereiche{{1, 3}, {5, 6005}} << 5 << 6006;
        // The gap at 5001 is found even though it lies far inside a run of taken numbers.
        QTest::newRow("long run, a gap far up in it") << Bereiche{{1, 5000}, {5002, 9000}} << 2 << 5001;
        // From kGroesste - 2500 every number up to the top is taken, so nothing is free, marked by
        // 0.
        QTest::newRow("long run, the last number below the limit")
            << Bereiche{{kGroesste - 2500, kGroesste}} << kGroesste - 2500 << 0;
    }
    void firstFreeOrderNumber()
    {
        QFETCH(Bereiche, vergeben);
        QFETCH(int, ab);
        QFETCH(int, erwartet);
        Datenbank d;
        d.auftraege(vergeben);
        // 0: every number from the counter up to the limit is taken.
        QCOMPARE(d.freieAnr(ab), erwartet ? std::optional<std::int32_t>(erwartet) : std::nullopt);
    }

    void theLastNumberTakenLeavesNothingAbove()
    {
        Datenbank d;
        // Orders sit at the top two numbers and at 1.
        d.auftraege({{kGroesste - 1, kGroesste}, {1, 1}});
        QCOMPARE(d.freieAnr(kGroesste - 1), std::nullopt);
        // The counter wraps and goes on from 1, skipping what is taken there.
        const auto frei = [&d](std::int32_t n) { return d.freieAnr(n); };
        // From kGroesste - 1 nothing is free above, so the counter starts over: 1 is taken and 2
        // is returned. A counter of -3 also lands on 2.
        QCOMPARE(kav::db::naechsteFreieNummer(kGroesste - 1, frei, "voll"), 2);
        QCOMPARE(kav::db::naechsteFreieNummer(-3, frei, "voll"), 2);
        // A lookup that never yields a number makes naechsteFreieNummer throw kav::Fehler.
        QVERIFY_THROWS_EXCEPTION(kav::Fehler, kav::db::naechsteFreieNummer(5, [](std::int32_t) {
            return std::optional<std::int32_t>();
        }, "voll"));
    }

    void numbersUsedTwiceInAColumn()
    {
        // Customer numbers in the orders: several orders carry one.
        Datenbank d;
        // The KNR values are 1, 1, 2, 2, 2, 3 and 5. From 1 the first absent number is 4; from 5
        // it is 6.
        for (const auto& [anr, knr] : {std::pair{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 3}, {7, 5}})
            d.sql(QStringLiteral("INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (%1, %2)").arg(anr).arg(knr));
        const auto frei = [&d](int ab) {
            return ersteFreieNummer(d.c, QLatin1StringView("AUFTRAGTAB"), QLatin1StringView("KNR"), ab, false);
        };
        QCOMPARE(frei(1), std::optional<std::int32_t>(4));
        QCOMPARE(frei(5), std::optional<std::int32_t>(6));
    }

    void longRunsOfNumbersUsedTwice()
    {
        // Customers 1 to 3,000 with two orders each, but for customer 2,500.
        Datenbank d;
        auto einfuegen = d.c.verbindung().prepare("INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (:ANR, :KNR)");
        int anr = 0;
        for (int knr = 1; knr <= 3000; ++knr) {
            // Customer 2500 gets no orders, so 5,998 orders take ANR 1 to 5998, and KNR 2500 is
            // the only hole up to 3000.
            for (int i = 0; knr != 2500 && i < 2; ++i) {
                einfuegen->setze("ANR", ++anr);
                einfuegen->setze("KNR", knr);
                einfuegen->ausfuehren();
            }
        }
        d.c.Commit();
        // From 1 the hole at 2500 is found. From 2501 every customer up to 3000 has orders, giving
        // 3001.
        QCOMPARE(ersteFreieNummer(d.c, QLatin1StringView("AUFTRAGTAB"), QLatin1StringView("KNR"), 1, false),
                 std::optional<std::int32_t>(2500));
        QCOMPARE(ersteFreieNummer(d.c, QLatin1StringView("AUFTRAGTAB"), QLatin1StringView("KNR"), 2501, false),
                 std::optional<std::int32_t>(3001));
    }

    void ownUncommittedOrdersCount()
    {
        Datenbank d;
        d.sql("INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (1, 1)");  // posted, not yet committed
        // The search runs on the same connection as the uncommitted insert, so it sees order 1 and
        // answers 2.
        QCOMPARE(d.freieAnr(1), std::optional<std::int32_t>(2));
    }

    void newOrderNumberLeavesTheCustomersOrders()
    {
        Datenbank d;
        d.auftraege({{1, 2500}});
        d.sql("INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (9000, 7)");
        d.sql("INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (8000, 7)");
        d.sql("INSERT INTO KUNDENTAB (KNR, NAME) VALUES (7, 'Sieben')");
        d.c.Commit();
        kav::db::Dataset& auftraege = d.daba.auftrag_query;
        d.daba.kunden_query.Open();
        auftraege.Open();
        auftraege.Last();
        auftraege.Insert();  // a pending new order is dropped
        auftraege.FieldByName("ANR").SetAsInteger(2501);
        TNummernkreis nk;
        nk.Set_Auftragsnummer(-4);
        // The counter is -4 and a pending insert holds 2501. The insert is dropped, so 2501 is
        // free again and becomes the counter.
        kav::auftrag::naechsteAuftragsnummer(d.c, auftraege, nk);
        QCOMPARE(nk.Get_Auftragsnummer(), 2501);
        // After the call the dataset is back in browse mode with two rows, the cursor on the
        // first, ANR 8000.
        QCOMPARE(auftraege.State(), kav::db::DatasetState::Browse);
        QCOMPARE(auftraege.RecordCount(), 2);
        QCOMPARE(auftraege.RecNo(), 0);
        QCOMPARE(auftraege.FieldByName("ANR").AsInteger(), 8000);
    }

    void anotherWorkstationsRows()
    {
        const QString server = kavtest::testServer();
        // Without a test server the test returns at once and checks nothing.
        if (server.isEmpty())
            return;
        kavtest::TestHome home;
        const QString ordner = qEnvironmentVariable("KAV_FB_SERVER_DIR", home.root());
        // The process id in the file name keeps runs of different processes on separate files. A
        // file left by an earlier run is removed first.
        const QString db = ordner + "/NUMMERN-" + QString::number(QCoreApplication::applicationPid()) + ".FDB";
        QFile::remove(db);
        QVERIFY(kavtest::neueDatenbank(db));
        {
            TDaba hier;
            hier.daba_connect.setDatabase(server + ":" + db);
            hier.daba_connect.Connect();
            // hier and dort are two attachments through the server, standing for two workstations.
            kav::db::Connection dort;
            dort.setDatabase(server + ":" + db);
            dort.Connect();
            for (int knr : {4, 6})
                dort.verbindung().ausfuehren(QStringLiteral("INSERT INTO KUNDENTAB (KNR, NAME) VALUES (%1, 'K')").arg(knr));
            dort.Commit();
            hier.kunden_query.Open();  // holds 4 and 6

            // The other workstation deletes customer 4, stores customer 5 and an order of
            // customer 8, who is deleted, and order 1.
            dort.verbindung().ausfuehren("DELETE FROM KUNDENTAB WHERE KNR = 4");
            dort.verbindung().ausfuehren("INSERT INTO KUNDENTAB (KNR, NAME) VALUES (5, 'Neu')");
            dort.verbindung().ausfuehren("INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (1, 8)");
            dort.Commit();

            // 4 is still shown here, 5 and 6 are stored, 7 is free.
            QCOMPARE(kav::kunden::ersteFreieKundennummer(hier.daba_connect, hier.kunden_query, 4), 7);
            // 8 belongs to the deleted customer's order.
            QCOMPARE(kav::kunden::ersteFreieKundennummer(hier.daba_connect, hier.kunden_query, 8), 9);
            // Counter 0 gives 1, since nothing is taken there.
            QCOMPARE(kav::kunden::ersteFreieKundennummer(hier.daba_connect, hier.kunden_query, 0), 1);
            // A pending new customer holds its number too.
            hier.kunden_query.Insert();
            hier.kunden_query.FieldByName("KNR").SetAsInteger(9);
            QCOMPARE(kav::kunden::ersteFreieKundennummer(hier.daba_connect, hier.kunden_query, 9), 10);
            hier.kunden_query.Cancel();

            TNummernkreis nk;
            nk.Set_Auftragsnummer(1);
            // Order 1, committed by dort, is taken, so the counter moves from 1 to 2.
            kav::auftrag::naechsteAuftragsnummer(hier.daba_connect, hier.auftrag_query, nk);
            QCOMPARE(nk.Get_Auftragsnummer(), 2);
            hier.kunden_query.Close();
            hier.auftrag_query.Close();
        }
        // The file is removed only after the block has closed both datasets and both attachments.
        QFile::remove(db);
    }
};

QTEST_MAIN(TstNummernsuche)
#include "tst_nummernsuche.moc"
