#include "customers/kundenlogik.h"

#include "database/connection.h"
#include "database/daba.h"
#include "database/dataset.h"
#include "settings/fehler.h"

#include <QSet>

#include <limits>

namespace kav::kunden {

TDaba& daba()
{
    if (!Daba)
        throw Fehler(QStringLiteral("Keine Datenbank geöffnet."));
    return *Daba;
}

std::int32_t ersteFreieKundennummer(db::Connection& verbindung, const db::Dataset& kunden, std::int32_t ab)
{
    const std::int32_t start = ab > 0 ? ab : 1;
    QSet<std::int32_t> belegt;
    const int knr = kunden.Schluessel().Index();
    for (int zeile = 0; zeile < kunden.Zeilenzahl(); ++zeile) {
        const QVariant wert = kunden.WertIn(zeile, knr);
        if (!wert.isNull())
            belegt.insert(wert.toInt());
    }
    // One pass over both tables instead of one query per number: a counter far behind
    // (a restored database) must not cost a query per customer.
    auto anweisung = verbindung.verbindung().prepare(QStringLiteral(
        "SELECT KNR FROM KUNDENTAB WHERE KNR >= :AB UNION SELECT KNR FROM AUFTRAGTAB WHERE KNR >= :AB"));
    anweisung->setze(QStringLiteral("AB"), start);
    auto ergebnis = anweisung->oeffnen();
    while (ergebnis->next())
        belegt.insert(std::int32_t(ergebnis->ganzzahl(0)));

    std::int32_t n = start;
    while (belegt.contains(n)) {
        if (n == std::numeric_limits<std::int32_t>::max())
            throw Fehler(QStringLiteral("Es ist keine Kundennummer mehr frei."));
        ++n;
    }
    return n;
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
