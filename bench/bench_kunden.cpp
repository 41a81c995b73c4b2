// Fills a database with N realistic customers (two orders each) and measures what the
// customer windows do: the raw fetch, opening kunden_query, re-sorting, a locate, moving
// through customers with the orders following, and the memory the rows take.
#include "customers/kundenliste.h"
#include "database/daba.h"
#include "settings/fehler.h"

#include <QApplication>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <vector>

namespace {

double ms(const std::function<void()>& fn)
{
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(const std::function<void()>& fn, int laeufe = 3)
{
    std::vector<double> t;
    for (int i = 0; i < laeufe; ++i)
        t.push_back(ms(fn));
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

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

bool datenbankAnlegen(const QString& pfad)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral(KAV_TOP) + "/scripts/create-database", {pfad});
    return p.waitForFinished(120000) && p.exitCode() == 0;
}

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
        k->setze("PLZ", QString::number(zufall->bounded(10000, 99999)));
        k->setze("ORT", QString::fromUtf8(kOrte[zufall->bounded(int(std::size(kOrte)))]));
        k->setze("GEBDATUM", QDate(1940, 1, 1).addDays(zufall->bounded(25000)));
        k->setze("TELPRIVAT", QStringLiteral("030 %1").arg(zufall->bounded(1000000, 9999999)));
        k->setze("MOBIL", QStringLiteral("0170 %1").arg(zufall->bounded(1000000, 9999999)));
        k->setze("EMAIL", QStringLiteral("%1.%2@example.de").arg(vorname, name).toLower());
        k->setze("AUFDATUM", QDate(2005, 1, 1).addDays(zufall->bounded(7000)));
        k->setze("BEMERKUNG", i % 3 ? QVariant() : QVariant(QStringLiteral("Kommt gern samstags, Etui mitgeben")));
        k->ausfuehren();
        for (int j = 0; j < 2; ++j) {
            a->setze("ANR", 2 * i + j);
            a->setze("KNR", i);
            a->setze("D", QDate(2010, 1, 1).addDays(zufall->bounded(5000)));
            a->setze("SPH", zufall->bounded(-24, 24) * 0.25);
            a->setze("BEM", j ? QVariant() : QVariant(QStringLiteral("Abholung nach Anruf")));
            a->ausfuehren();
        }
        if (i % 5000 == 0)
            v.Commit();
    }
    v.Commit();
}

void messen(int anzahl, const QString& ordner)
{
    const QString pfad = ordner + QStringLiteral("/BENCH%1.FDB").arg(anzahl);
    std::fflush(stdout);
    if (!datenbankAnlegen(pfad))
        throw kav::Fehler("create-database failed");
    {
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

    const double roh = median([&] {
        auto e = daba.daba_connect.verbindung().prepare("SELECT * FROM KUNDENTAB")->oeffnen();
        int n = 0;
        while (e->next())
            ++n;
    });
    malloc_trim(0);
    const long vorher = rssKb();
    const double oeffnen = median([&] {
        k.Close();
        k.Open();
    });
    malloc_trim(0);  // what the rows keep, not what sorting left in the allocator
    const long nachher = rssKb();
    const double sortieren = median([&] {
        k.SetSort("ORT");
        k.SetSort("NAME, VORNAME");
    }) / 2.0;
    k.Last();
    const QString name = k.FieldByName("NAME").AsString().left(4).toLower();
    const QString vorname = k.FieldByName("VORNAME").AsString().left(2).toUpper();
    k.First();
    const double locate = median([&] {
        k.First();
        k.Locate("NAME;VORNAME", QVariantList{name, vorname}, kav::db::loCaseInsensitive | kav::db::loPartialKey);
    });
    // The customer list itself (offscreen): a title click and a search box, as the user
    // triggers them, including the grid's reset and repaint.
    double titelklick = 0, suche = 0;
    {
        TDlg_Kundenliste liste;
        liste.show();
        QApplication::processEvents();
        titelklick = median([&] {
            liste.DB_KundenlisteGridTitleClick(7);  // Ort
            QApplication::processEvents();
        });
        liste.SB_Name->setText(name);
        liste.SB_Vorname->setText(vorname);
        suche = median([&] {
            k.First();
            liste.SB_NameInvokeSearch();
            QApplication::processEvents();
        });
        liste.hide();
        k.SetSort("NAME, VORNAME");
    }
    a.Open();
    const int schritte = std::min(1000, k.RecordCount());
    // Without an index every move scans all orders; stop after 20 s and report what ran.
    int bewegt = 0;
    const double bewegen = ms([&] {
        const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (; bewegt < schritte && std::chrono::steady_clock::now() < ende; ++bewegt)
            k.MoveTo(bewegt);
    });

    // The same with an index on the orders' customer number (the schema has none).
    daba.daba_connect.verbindung().ausfuehren("CREATE INDEX AUFTRAG_KNR ON AUFTRAGTAB (KNR)");
    daba.daba_connect.Commit();
    a.Close();
    a.Open();
    const double mitIndex = ms([&] {
        for (int i = schritte - 1; i >= 0; --i)
            k.MoveTo(i);
    });

    std::printf("  raw fetch of SELECT * FROM KUNDENTAB   %8.1f ms\n", roh);
    std::printf("  open kunden_query (fetch + sort)       %8.1f ms  (%.2f x raw)\n", oeffnen, oeffnen / roh);
    std::printf("  re-sort by another column              %8.1f ms  (%.2f x raw)\n", sortieren, sortieren / roh);
    std::printf("  locate NAME;VORNAME partial, any case  %8.2f ms\n", locate);
    std::printf("  list window: title-click sort          %8.1f ms  (%.2f x raw)\n", titelklick, titelklick / roh);
    std::printf("  list window: search box                %8.2f ms  (%.3f x raw)\n", suche, suche / roh);
    std::printf("  customer move, orders following        %8.2f ms each (%d moves)\n", bewegen / bewegt, bewegt);
    std::printf("  the same with an index on AUFTRAGTAB.KNR %6.2f ms each (%d moves)\n", mitIndex / schritte, schritte);
    std::printf("  resident memory for the rows           %8.1f MB  (%.0f bytes a customer)\n",
                (nachher - vorher) / 1024.0, (nachher - vorher) * 1024.0 / anzahl);
    a.Close();
    k.Close();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QList<int> anzahlen;
    for (int i = 1; i < argc; ++i)
        anzahlen << QByteArray(argv[i]).toInt();
    if (anzahlen.isEmpty())
        anzahlen = {10000, 100000};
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
