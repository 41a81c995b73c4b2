/*
 * Holds customer logic that needs no widget: access to the data module, the search for a free
 * customer number, and building and running a customer search. Both number functions go through
 * freieKundennummer, which asks the database for a number free in KUNDENTAB and AUFTRAGTAB and
 * checks it against the customers held in the dataset; they differ only in whether the pending
 * record's own number counts as taken.
 */
#include "customers/kundenlogik.h"

#include "basis/fehler.h"
#include "database/connection.h"
#include "database/daba.h"
#include "database/dataset.h"
#include "database/nummernsuche.h"

#include <limits>

namespace kav::kunden {

// Throws instead of returning null, so callers can use the reference at once.
TDaba& daba()
{
    if (!Daba)
        throw Fehler(QStringLiteral("Keine Datenbank geöffnet."));
    return *Daba;
}

namespace {

// `mitOffenem`: a pending record's number counts as taken.
std::int32_t freieKundennummer(db::Connection& verbindung, const db::Dataset& kunden, std::int32_t ab, bool mitOffenem)
{
    const auto gehalten = [&kunden, mitOffenem](std::int32_t n) {
        if (kunden.Enthaelt(kunden.Schluessel().FieldName(), n))
            return true;
        const bool offen = kunden.State() == db::DatasetState::Insert || kunden.State() == db::DatasetState::Edit;
        return mitOffenem && offen && !kunden.Schluessel().IsNull() && kunden.Schluessel().AsInteger() == n;
    };
    // Each source gives its first free number from n on; a number is taken when all of
    // them agree on it. The sources rarely disagree, so this ends after a few queries.
    const auto frei = [&](std::int32_t n) -> std::optional<std::int32_t> {
        for (;;) {
            const auto k = db::ersteFreieNummer(verbindung, QLatin1StringView("KUNDENTAB"), QLatin1StringView("KNR"), n, true);
            if (!k)
                return std::nullopt;
            const auto a = db::ersteFreieNummer(verbindung, QLatin1StringView("AUFTRAGTAB"), QLatin1StringView("KNR"), *k, false);
            if (!a)
                return std::nullopt;
            if (*a != *k) {
                n = *a;
                continue;
            }
            if (!gehalten(*a))
                return a;
            // Stops at the largest value so that n + 1 cannot overflow.
            if (*a == std::numeric_limits<std::int32_t>::max())
                return std::nullopt;
            n = *a + 1;
        }
    };
    return db::naechsteFreieNummer(ab, frei, QStringLiteral("Es ist keine Kundennummer mehr frei."));
}

} // namespace

std::int32_t ersteFreieKundennummer(db::Connection& verbindung, const db::Dataset& kunden, std::int32_t ab)
{
    return freieKundennummer(verbindung, kunden, ab, true);
}

// Starts from the pending record's own number, 1 when it is null; the pending record does not
// block its own number.
std::int32_t kundennummerZumSpeichern(db::Connection& verbindung, const db::Dataset& kunden)
{
    const db::Feld& knr = kunden.Schluessel();
    return freieKundennummer(verbindung, kunden, knr.IsNull() ? 1 : knr.AsInteger(), false);
}

std::optional<Suchplan> suchplan(const QString& name, const QString& vorname, const QString& ort)
{
    QStringList felder;
    QVariantList werte;
    const std::pair<const char*, const QString*> texte[] = {{"NAME", &name}, {"VORNAME", &vorname}, {"ORT", &ort}};
    for (const auto& [feld, text] : texte) {
        if (!text->isEmpty()) {
            felder << QLatin1String(feld);
            werte << *text;
        }
    }
    if (felder.isEmpty())
        return std::nullopt;
    // The fallback takes the first two characters of the name when given, else the place, else the
    // first name.
    const auto& [feld, text] = !name.isEmpty() ? texte[0] : !ort.isEmpty() ? texte[2] : texte[1];
    return Suchplan{{felder.join(u';'), werte}, {QLatin1String(feld), {text->left(2)}}};
}

Treffer suchen(db::Dataset& kunden, const Suchplan& plan)
{
    constexpr int optionen = db::loCaseInsensitive | db::loPartialKey;
    if (kunden.Locate(plan.erste.felder, plan.erste.werte, optionen))
        return Treffer::Erste;
    if (kunden.Locate(plan.rueckfall.felder, plan.rueckfall.werte, optionen))
        return Treffer::Rueckfall;
    return Treffer::Keiner;
}

} // namespace kav::kunden
