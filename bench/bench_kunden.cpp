// Fills a database with N realistic customers (two orders each, numbered without gaps)
// and measures what the customer windows do: the raw fetch, opening kunden_query,
// re-sorting, a locate, moving through customers with the orders following (without and
// with the index on the orders' customer number), the next free order and customer
// numbers, and the memory the rows take. Every time is the median of several runs in
// this process, printed with the fastest and slowest run.
#include "basis/fehler.h"
#include "customers/auftragslogik.h"
#include "customers/kundenliste.h"
#include "customers/kundenlogik.h"
#include "database/daba.h"
#include "settings/mandant.h"

#include <QApplication>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <vector>

namespace {

// Times one call of fn on the steady clock, which a change of the system time cannot disturb, and
// returns milliseconds as a double.
double ms(const std::function<void()>& fn)
{
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Median, fastest and slowest of the runs, in ms.
struct Zeit {
    double median = 0, min = 0, max = 0;
    int laeufe = 0;
};

// Takes the runs by value, so sorting leaves the caller's vector alone. With an even count the
// median is the mean of the two middle runs: for 1, 2, 5 and 9 ms it is (2 + 5) / 2 = 3.5, with
// min 1 and max 9. Needs at least one run, since front and t[n / 2] read elements.
Zeit auswerten(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    const size_t n = t.size();
    const double mitte = n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2.0;
    return {mitte, t.front(), t.back(), int(n)};
}

// An odd number of runs makes each median a real run instead of a mean of two.
constexpr int kLaeufe = 9;

// Runs fn laeufe times in a row, each timed alone, and sums them up.
Zeit messreihe(const std::function<void()>& fn, int laeufe = kLaeufe)
{
    std::vector<double> t;
    for (int i = 0; i < laeufe; ++i)
        t.push_back(ms(fn));
    return auswerten(std::move(t));
}

void zeile(const char* was, const Zeit& z, double roh = 0)
{
    std::printf("  %-44s %9.2f ms  [%.2f .. %.2f, %d runs]", was, z.median, z.min, z.max, z.laeufe);
    if (roh > 0)
        std::printf("  (%.2f x raw)", z.median / roh);
    std::printf("\n");
}

// Reads the resident set size from the Linux status file of this process, in kilobytes as the
// kernel writes it. Returns 0 when the file cannot be opened or has no VmRSS line, so the memory
// row then shows 0.
long rssKb()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& zeile : f.readAll().split('\n'))
        if (zeile.startsWith("VmRSS:"))
            return zeile.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Runs the create-database script below KAV_TOP with the file path as its only argument, its
// output going straight to this console. Success means it finished within 120 s (the wait takes
// milliseconds) and exited with 0; a timeout counts as failure.
bool datenbankAnlegen(const QString& pfad)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(KAV_TOP) + "/scripts/create-database", {pfad});
    return p.waitForFinished(120000) && p.exitCode() == 0;
}

// Names with umlauts, ß and other non-ASCII letters make the sort and the case-insensitive locate
// deal with more than ASCII. fromUtf8 below reads the literals as UTF-8.
const char* const kNamen[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker",
                              "Schulz", "Hoffmann", "Schäfer", "Koch", "Bauer", "Richter", "Klein", "Wolf",
                              "Schröder", "Neumann", "Schwarz", "Zimmermann", "Braun", "Krüger", "Hofmann",
                              "Hartmann", "Lange", "Schmitt", "Werner", "Krause", "Meier", "Lehmann", "Özdemir",
                              "Ärmel", "Jäger", "Vogel", "Stein", "Groß", "Friedrich", "Keller", "Günther", "Frank"};
const char* const kVornamen[] = {"Anna", "Bernd", "Carla", "Dieter", "Emma", "Frank", "Gisela", "Hans", "Ingrid",
                                 "Jürgen", "Karin", "Lukas", "Maria", "Norbert", "Olga", "Peter", "Ruth", "Stefan",
                                 "Tanja", "Uwe", "Vera", "Werner", "Yvonne", "Zoë", "Ömer", "Ülrike"};
const char* const kOrte[] = {"Berlin", "Hamburg", "München", "Köln", "Frankfurt am Main", "Stuttgart", "Düsseldorf",
                             "Leipzig", "Dortmund", "Essen", "Bremen", "Dresden", "Hannover", "Nürnberg", "Görlitz"};

// Inserts customers with KNR 1 to anzahl through two prepared statements, each customer followed
// by two orders. Order numbers are 2 * i and 2 * i + 1: customer 1 gets 2 and 3, customer 2 gets 4
// and 5. So orders run from 2 to 2 * anzahl + 1 without gaps, which the number checks in messen
// rely on.
void fuellen(kav::fb::Verbindung& v, int anzahl)
{
    auto* zufall = QRandomGenerator::global();
    auto k = v.prepare(
        "INSERT INTO KUNDENTAB (KNR, ANREDE, VORNAME, NAME, STRASSE, PLZ, ORT, GEBDATUM, TELPRIVAT, MOBIL, EMAIL, "
        "AUFDATUM, BEMERKUNG, PRIVAT, ZBEFREIT, WERBUNGERLAUBT) VALUES (:KNR, :ANREDE, :VORNAME, :NAME, :STRASSE, "
        ":PLZ, :ORT, :GEBDATUM, :TELPRIVAT, :MOBIL, :EMAIL, :AUFDATUM, :BEMERKUNG, 0, 0, 1)");
    auto a = v.prepare(
        "INSERT INTO AUFTRAGTAB (ANR, KNR, AUFTRAGDATUM, RECHDATUM, BRILLENART, SPHR, SPHL, CYLR, CYLL, ACHSER, "
        "ACHSEL, ADDR, ADDL, NPDR, NPDL, NTHR, NTHL, GLASHERSTELLER, GLASBEZEICHR, GLASBEZEICHL, GLASINDEXR, "
        "GLASINDEXL, FASSUNGLIEFERANT, FASSUNGMODELL, FASSUNGFARBE, BEMERKUNG) VALUES (:ANR, :KNR, :D, :D, "
        "'Gleitsicht', :SPH, :SPH, -0.75, -0.5, 90, 85, 2.25, 2.25, 32, 31.5, 22, 22, 'Zeiss', "
        "'Progressive Individual 2', 'Progressive Individual 2', 1.6, 1.6, 'Lindberg', 'Air Titanium 1234', "
        "'Gold matt', :BEM)");
    for (int i = 1; i <= anzahl; ++i) {
        const QString name = QString::fromUtf8(kNamen[zufall->bounded(int(std::size(kNamen)))]);
        const QString vorname = QString::fromUtf8(kVornamen[zufall->bounded(int(std::size(kVornamen)))]);
        k->setze("KNR", i);
        k->setze("ANREDE", zufall->bounded(2) ? "Frau" : "Herr");
        k->setze("VORNAME", vorname);
        k->setze("NAME", name);
        k->setze("STRASSE", QStringLiteral("Hauptstraße %1").arg(zufall->bounded(1, 200)));
        // bounded excludes its upper end, so the postcode always has five digits.
        k->setze("PLZ", QString::number(zufall->bounded(10000, 99999)));
        k->setze("ORT", QString::fromUtf8(kOrte[zufall->bounded(int(std::size(kOrte)))]));
        k->setze("GEBDATUM", QDate(1940, 1, 1).addDays(zufall->bounded(25000)));
        k->setze("TELPRIVAT", QStringLiteral("030 %1").arg(zufall->bounded(1000000, 9999999)));
        k->setze("MOBIL", QStringLiteral("0170 %1").arg(zufall->bounded(1000000, 9999999)));
        k->setze("EMAIL", QStringLiteral("%1.%2@example.de").arg(vorname, name).toLower());
        k->setze("AUFDATUM", QDate(2005, 1, 1).addDays(zufall->bounded(7000)));
        // Every third customer gets a remark; the others store NULL through an empty QVariant.
        k->setze("BEMERKUNG", i % 3 ? QVariant() : QVariant(QStringLiteral("Kommt gern samstags, Etui mitgeben")));
        k->ausfuehren();
        for (int j = 0; j < 2; ++j) {
            a->setze("ANR", 2 * i + j);
            a->setze("KNR", i);
            a->setze("D", QDate(2010, 1, 1).addDays(zufall->bounded(5000)));
            // bounded(-24, 24) gives -24 to 23, so the sphere runs from -6.00 to +5.75 in steps of
            // 0.25.
            a->setze("SPH", zufall->bounded(-24, 24) * 0.25);
            a->setze("BEM", j ? QVariant() : QVariant(QStringLiteral("Abholung nach Anruf")));
            a->ausfuehren();
        }
        // A commit every 5000 customers keeps the open transaction bounded; the last one catches
        // the rest.
        if (i % 5000 == 0)
            v.Commit();
    }
    v.Commit();
}

// Creates and fills a fresh database for anzahl customers in ordner, then measures through the
// application's TDaba and its datasets and prints every row at the end. Throws kav::Fehler when
// the database cannot be made or a computed number is wrong; main turns that into exit code 1.
void messen(int anzahl, const QString& ordner)
{
    const QString pfad = ordner + QStringLiteral("/BENCH%1.FDB").arg(anzahl);
    // Flushed first, so the script's forwarded output does not come before text still in the
    // buffer.
    std::fflush(stdout);
    if (!datenbankAnlegen(pfad))
        throw kav::Fehler("create-database failed");
    {
        // The fill has its own connection in a block, so it is gone before TDaba connects to the
        // same file.
        kav::fb::Verbindung v(QString(), pfad, "SYSDBA", "x");
        std::printf("%d customers: filling ... ", anzahl);
        std::fflush(stdout);
        std::printf("%.1f s\n", ms([&] { fuellen(v, anzahl); }) / 1000.0);
    }

    TDaba daba;
    daba.daba_connect.setDatabase(pfad);
    daba.daba_connect.Connect();
    kav::db::Dataset& k = daba.kunden_query;
    kav::db::Dataset& a = daba.auftrag_query;

    // The raw fetch and the opening take turns, so a load from elsewhere meets both alike;
    // the ratio is the median of each pair's ratio.
    std::vector<double> tRoh, tOeffnen, tVerhaeltnis;
    for (int i = 0; i < kLaeufe; ++i) {
        tRoh.push_back(ms([&] {
            // A fresh statement reads every row and only counts them, keeping nothing, as the
            // baseline for the opening.
            auto e = daba.daba_connect.verbindung().prepare("SELECT * FROM KUNDENTAB")->oeffnen();
            int n = 0;
            while (e->next())
                ++n;
        }));
        tOeffnen.push_back(ms([&] {
            k.Close();
            k.Open();
        }));
        tVerhaeltnis.push_back(tOeffnen.back() / tRoh.back());
    }
    k.Close();
    // Free heap is given back first, so the difference below counts only what the opened rows
    // hold.
    malloc_trim(0);
    const long vorher = rssKb();
    k.Open();
    malloc_trim(0);  // what the rows keep, not what sorting left in the allocator
    const long nachher = rssKb();
    const Zeit roh = auswerten(tRoh), oeffnen = auswerten(tOeffnen), verhaeltnis = auswerten(tVerhaeltnis);
    std::vector<double> t;
    // Two sort orders take turns, so each call really changes the order. The 18 times are summed
    // up together, and the last call leaves NAME, VORNAME.
    for (int i = 0; i < kLaeufe; ++i) {
        t.push_back(ms([&] { k.SetSort("ORT"); }));
        t.push_back(ms([&] { k.SetSort("NAME, VORNAME"); }));
    }
    const Zeit sortieren = auswerten(t);
    // Takes prefixes from the last record: four letters of the name in lower case and two of the
    // first name in upper case. The locate therefore has to ignore case and match partly, and it
    // starts from the first record on every run.
    k.Last();
    const QString name = k.FieldByName("NAME").AsString().left(4).toLower();
    const QString vorname = k.FieldByName("VORNAME").AsString().left(2).toUpper();
    k.First();
    const Zeit locate = messreihe([&] {
        k.First();
        k.Locate("NAME;VORNAME", QVariantList{name, vorname}, kav::db::loCaseInsensitive | kav::db::loPartialKey);
    });
    // The customer list itself (offscreen): a title click and a search box, as the user
    // triggers them, including the grid's reset and repaint.
    Zeit titelklick, suche;
    {
        // Runs without a display when main has chosen the offscreen platform. The first event pass
        // after show keeps the first paint out of the runs.
        TDlg_Kundenliste liste;
        liste.show();
        QApplication::processEvents();
        titelklick = messreihe([&] {
            liste.DB_KundenlisteGridTitleClick(7);  // Ort
            QApplication::processEvents();
        });
        // The search boxes get the same prefixes as the locate.
        liste.SB_Name->setText(name);
        liste.SB_Vorname->setText(vorname);
        suche = messreihe([&] {
            k.First();
            liste.SB_NameInvokeSearch();
            QApplication::processEvents();
        });
        liste.hide();
        // Puts the customer order back to NAME, VORNAME after the title clicks.
        k.SetSort("NAME, VORNAME");
    }

    // The next free numbers: with the counter on a free number, and far behind (every
    // number from it on taken up to the highest).
    TNummernkreis nk;
    // Each run sets the counter back to zaehler, because the call moves nk's counter; so every run
    // starts from the same point.
    const auto neuerAuftrag = [&](std::int32_t zaehler) {
        return messreihe([&] {
            nk.Set_Auftragsnummer(zaehler);
            kav::auftrag::naechsteAuftragsnummer(daba.daba_connect, a, nk);
        });
    };
    k.First();
    a.Open();
    // Orders 2 to 2 * anzahl + 1 are taken, so 2 * anzahl + 2 is free at once. Starting at 2, the
    // counter must also end there, for example at 20002 for 10000 customers.
    const Zeit auftragFrei = neuerAuftrag(2 * anzahl + 2);
    const Zeit auftragHinten = neuerAuftrag(2);
    if (nk.Get_Auftragsnummer() != 2 * anzahl + 2)
        throw kav::Fehler("next order number wrong");
    // One gap near the end of the run: the walk gives way to a pass over the table. The
    // order is deleted inside the transaction only and comes back with the rollback.
    const std::int32_t luecke = 2 * anzahl - 10;
    daba.daba_connect.verbindung().ausfuehren(QStringLiteral("DELETE FROM AUFTRAGTAB WHERE ANR = %1").arg(luecke));
    const Zeit auftragLuecke = neuerAuftrag(2);
    if (nk.Get_Auftragsnummer() != luecke)
        throw kav::Fehler("next order number before the gap wrong");
    // The rollback brings the deleted order back before the customer numbers are measured.
    daba.daba_connect.verbindung().Rollback();
    const auto neuerKunde = [&](std::int32_t zaehler) {
        return messreihe([&] {
            // KNR 1 to anzahl are all taken, so both starting points must give anzahl + 1.
            if (kav::kunden::ersteFreieKundennummer(daba.daba_connect, k, zaehler) != anzahl + 1)
                throw kav::Fehler("next customer number wrong");
        });
    };
    const Zeit kundeFrei = neuerKunde(anzahl + 1);
    const Zeit kundeHinten = neuerKunde(1);

    // Moving through the customers, the orders following: each move one run.
    const auto bewegen = [&](int schritte, int sekunden) {
        std::vector<double> zeiten;
        const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(sekunden);
        for (int i = 1; i < schritte && (zeiten.size() < 5 || std::chrono::steady_clock::now() < ende); ++i)
            zeiten.push_back(ms([&] { k.MoveTo(i); }));
        k.First();
        return auswerten(std::move(zeiten));
    };
    // At most 1000 moves with a 60 s budget. Without the index the budget is 10 s, because each
    // move takes longer there.
    const Zeit mitIndex = bewegen(std::min(1000, k.RecordCount()), 60);
    // The same on a database without the index: each move reads all orders.
    a.Close();
    daba.daba_connect.verbindung().ausfuehren("DROP INDEX IX_AUFTRAGTAB_KNR");
    daba.daba_connect.Commit();
    a.Open();
    const Zeit ohneIndex = bewegen(std::min(1000, k.RecordCount()), 10);

    zeile("raw fetch of SELECT * FROM KUNDENTAB", roh);
    zeile("open kunden_query (fetch + sort)", oeffnen);
    // This row is a factor, not milliseconds, so it has its own format.
    std::printf("  %-44s %9.2f x     [%.2f .. %.2f, %d pairs]\n", "open / raw fetch, run by run", verhaeltnis.median,
                verhaeltnis.min, verhaeltnis.max, verhaeltnis.laeufe);
    zeile("re-sort by another column", sortieren, roh.median);
    zeile("locate NAME;VORNAME partial, any case", locate);
    zeile("list window: title-click sort", titelklick, roh.median);
    zeile("list window: search box", suche, roh.median);
    std::printf("  next numbers at %d customers and %d orders:\n", anzahl, 2 * anzahl);
    zeile("new order, counter on a free number", auftragFrei);
    zeile("new order, counter at 2 (all behind taken)", auftragHinten);
    zeile("new order, counter at 2, one gap near the end", auftragLuecke);
    zeile("new customer, counter on a free number", kundeFrei);
    zeile("new customer, counter at 1 (all behind taken)", kundeHinten);
    zeile("customer move, orders following (index)", mitIndex);
    zeile("customer move without the index on KNR", ohneIndex);
    // The difference in kilobytes gives megabytes divided by 1024 and bytes per customer times
    // 1024 over anzahl: 20480 kB for 10000 customers is 20.0 MB and about 2097 bytes each.
    std::printf("  resident memory for the rows           %8.1f MB  (%.0f bytes a customer)\n",
                (nachher - vorher) / 1024.0, (nachher - vorher) * 1024.0 / anzahl);
    a.Close();
    k.Close();
}

} // namespace

// Each argument is a customer count for one run of messen, in the order given and read with toInt;
// with none, it measures 10000 and then 100000.
int main(int argc, char** argv)
{
    std::printf("bench_kunden on %d cores\n", QThread::idealThreadCount());
    // Offscreen unless the caller chose a platform, so the list window needs no display. It must
    // be set before QApplication starts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // German becomes the default locale for everything formatted or parsed through QLocale in this
    // process.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QList<int> anzahlen;
    for (int i = 1; i < argc; ++i)
        anzahlen << QByteArray(argv[i]).toInt();
    if (anzahlen.isEmpty())
        anzahlen = {10000, 100000};
    // The temporary folder and the database files in it are removed when ordner is destroyed at
    // the end of main.
    QTemporaryDir ordner;
    try {
        for (int n : anzahlen)
            messen(n, ordner.path());
    } catch (const kav::Fehler& e) {
        std::fprintf(stderr, "bench_kunden: %s\n", e.what());
        return 1;
    }
    return 0;
}
