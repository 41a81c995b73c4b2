#pragma once

#include <QString>
#include <QVariantList>

#include <cstdint>
#include <optional>

namespace kav::db {
class Connection;
class Dataset;
}

// What the customer windows decide without a widget: the next free customer number and
// the searches of the customer list and the customer search.
namespace kav::kunden {

// The first customer number from `ab` on (0 or below counts as 1) that no customer held
// in `kunden` carries and that neither KUNDENTAB nor AUFTRAGTAB carries in the database:
// another workstation may have stored customers since we read ours, and a deleted
// customer's orders must not pass to a new one.
std::int32_t ersteFreieKundennummer(db::Connection& verbindung, const db::Dataset& kunden, std::int32_t ab);

// The number a new customer pending in `kunden` is stored under: its own while no stored
// customer or order carries it, else the next free one. Another workstation may have
// stored a customer under it since it was given out.
std::int32_t kundennummerZumSpeichern(db::Connection& verbindung, const db::Dataset& kunden);

// One Locate: fields joined by ";" and one value per field.
struct Suche {
    QString felder;
    QVariantList werte;
};

// A first search on every filled text and a fallback on the first two characters of one
// text: the name when given, else the place, else the first name.
struct Suchplan {
    Suche erste;
    Suche rueckfall;
};

enum class Treffer { Keiner, Erste, Rueckfall };

// Nothing when no text is filled; a blank counts as text.
std::optional<Suchplan> suchplan(const QString& name, const QString& vorname, const QString& ort = QString());

// Runs the plan on the dataset, case-insensitive with partial keys; a hit becomes the
// current record, no hit leaves it where it was.
Treffer suchen(db::Dataset& kunden, const Suchplan& plan);

} // namespace kav::kunden

class TDaba;

namespace kav::kunden {

// The data module; kav::Fehler when there is none (the program always has one).
TDaba& daba();

} // namespace kav::kunden
