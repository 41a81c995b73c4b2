#include "database/nummernsuche.h"

#include "basis/fehler.h"
#include "database/connection.h"
#include "database/fbclient.h"

#include <algorithm>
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

// The first number from `von` on that a column holding each number once does not hold,
// settled by counting instead of walking. When the column holds exactly the numbers from its
// smallest on, the answer is the one after them. Otherwise the first gap lies in
// [von, von + rows], and halving that range by counting its lower half visits each row
// about once, where the walk would visit each index entry's record.
std::int64_t ersteLueckeGezaehlt(fb::Verbindung& v, const QString& t, const QString& s, std::int64_t von)
{
    auto kopf = v.prepare(QStringLiteral("SELECT (SELECT COUNT(*) FROM %1), (SELECT MIN(%2) FROM %1) FROM RDB$DATABASE")
                              .arg(t, s));
    auto e = kopf->oeffnen();
    if (!e->next() || e->istNull(1))
        return von;
    const std::int64_t zeilen = e->ganzzahl(0);
    const std::int64_t ende = e->ganzzahl(1) + zeilen;  // the first number after a run without gap
    if (ende > kGroesste)
        return ende;
    auto darueber = v.prepare(QStringLiteral("SELECT FIRST 1 %2 FROM %1 WHERE %2 >= :OBEN").arg(t, s));
    darueber->setze(QStringLiteral("OBEN"), std::int32_t(ende));
    if (!darueber->oeffnen()->next())
        return std::max(ende, von);

    auto zaehlen = v.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 BETWEEN :VON AND :BIS").arg(t, s));
    std::int64_t unten = von, oben = von + zeilen;
    while (unten < oben && unten <= kGroesste) {
        const std::int64_t mitte = unten + (oben - unten) / 2;
        zaehlen->setze(QStringLiteral("VON"), std::int32_t(unten));
        zaehlen->setze(QStringLiteral("BIS"), std::int32_t(std::min(mitte, kGroesste)));
        auto z = zaehlen->oeffnen();
        if (z->next() && z->ganzzahl(0) == mitte - unten + 1)
            unten = mitte + 1;
        else
            oben = mitte;
    }
    return unten;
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
        if (eindeutig && ++gelesen == kSchritteVorZaehlung)
            return erwartet > kGroesste ? std::nullopt : frei(ersteLueckeGezaehlt(v, t, s, erwartet));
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
