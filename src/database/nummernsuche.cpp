#include "database/nummernsuche.h"

#include "database/connection.h"
#include "database/fbclient.h"
#include "settings/fehler.h"

#include <limits>

namespace kav::db {

namespace {

constexpr std::int64_t kGroesste = std::numeric_limits<std::int32_t>::max();

// Rows walked one by one before a long run of taken numbers is settled by counting: the
// walk costs a record visit per number, the count a pass over the table without reading
// any column.
constexpr int kSchritteVorZaehlung = 2000;

std::optional<std::int32_t> frei(std::int64_t n)
{
    return n <= kGroesste ? std::optional<std::int32_t>(std::int32_t(n)) : std::nullopt;
}

// Whether the column holds exactly the numbers from its smallest on without a gap: then
// the next free number is the one after them. Distinct numbers that all lie between the
// smallest and smallest + count - 1 fill that interval.
std::optional<std::int64_t> lueckenlosBis(fb::Verbindung& v, const QString& t, const QString& s)
{
    auto kopf = v.prepare(QStringLiteral("SELECT (SELECT COUNT(*) FROM %1), (SELECT MIN(%2) FROM %1) FROM RDB$DATABASE")
                              .arg(t, s));
    auto e = kopf->oeffnen();
    if (!e->next() || e->istNull(1))
        return std::nullopt;
    const std::int64_t ende = e->ganzzahl(1) + e->ganzzahl(0);  // the first number after the run
    if (ende > kGroesste)
        return ende;
    auto darueber = v.prepare(QStringLiteral("SELECT FIRST 1 %2 FROM %1 WHERE %2 >= :OBEN").arg(t, s));
    darueber->setze(QStringLiteral("OBEN"), std::int32_t(ende));
    if (darueber->oeffnen()->next())
        return std::nullopt;
    return ende;
}

} // namespace

std::optional<std::int32_t> ersteFreieNummer(Connection& verbindung, QLatin1StringView tabelle,
                                             QLatin1StringView spalte, std::int32_t ab, bool eindeutig)
{
    fb::Verbindung& v = verbindung.verbindung();
    const QString t = tabelle.toString(), s = spalte.toString();
    // The column's index gives the taken numbers from `ab` on in order; the first one that
    // skips a number shows the gap, so usually only a few rows are read.
    auto anweisung = v.prepare(QStringLiteral("SELECT %2 FROM %1 WHERE %2 >= :AB ORDER BY %2").arg(t, s));
    std::int64_t erwartet = std::max<std::int32_t>(ab, 1);
    anweisung->setze(QStringLiteral("AB"), std::int32_t(erwartet));
    auto e = anweisung->oeffnen();
    int gelesen = 0;
    while (e->next()) {
        const std::int64_t n = e->ganzzahl(0);
        if (n > erwartet)
            break;
        if (n == erwartet)
            ++erwartet;  // equal numbers follow each other where the column allows them
        if (eindeutig && ++gelesen == kSchritteVorZaehlung) {
            if (const auto ende = lueckenlosBis(v, t, s))
                return frei(*ende);
        }
    }
    return frei(erwartet);
}

std::int32_t naechsteFreieNummer(std::int32_t zaehler,
                                 const std::function<std::optional<std::int32_t>(std::int32_t)>& frei,
                                 const QString& keineMehr)
{
    const std::int32_t start = zaehler > 0 ? zaehler : 1;
    if (const auto n = frei(start))
        return *n;
    // Nothing left up to the limit: the counter would wrap and go on from 1.
    if (start > 1)
        if (const auto n = frei(1); n && *n < start)
            return *n;
    throw Fehler(keineMehr);
}

} // namespace kav::db
