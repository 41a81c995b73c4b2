#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace kav::db {
class Connection;
class Dataset;
}
class TNummernkreis;

// What the order dialog computes without a window: reading refraction texts, the
// cylinder transposition, the carry-over record and the eyeglass pass payload.
namespace kav::auftrag {

// A refraction text as a single-precision number, in the locale's form: optional blanks,
// an optional sign, digits with at most one decimal separator (at least one digit), an
// optional exponent, optional blanks. Empty when the text does not convert or the value
// lies beyond the single-precision range.
std::optional<float> gleitkomma(const QString& text);

// The same, raising kav::Fehler "'text' ist kein gültiger Gleitkommawert" when it fails.
float gleitkommaLesen(const QString& text);

// Whether a refraction text reads as a negative number. A lone sign, an empty text and
// texts with two signs or two commas are not negative; any other text that does not
// convert raises kav::Fehler ("... für Typ Single").
bool Check_NegativerWert(const QString& text);

// The six texts of the refraction edits the transposition reads.
struct Zylindertexte {
    QString SPHR, CYLR, ACHSER, SPHL, CYLL, ACHSEL;
};

// The new values; a column without a value stays as it is.
struct Zylinderwerte {
    std::optional<float> SPHR, CYLR, ACHSER, SPHL, CYLL, ACHSEL;
};

// Converts both eyes between plus- and minus-cylinder notation: sphere + cylinder, the
// cylinder's sign turned, the axis by 90 degrees. Every text is converted before anything
// is returned, so a text that does not convert (kav::Fehler) changes nothing at all.
Zylinderwerte zylinderTransponieren(const Zylindertexte& t);

// The carry-over record: sixteen refraction values, right before left for each quantity.
inline constexpr float kKeinWert = -999.0f;
inline constexpr std::array<const char*, 16> kGlaswerteSpalten = {
    "SPHR", "SPHL", "CYLR", "CYLL", "ACHSER", "ACHSEL", "ADDR", "ADDL",
    "NPDR", "NPDL", "NTHR", "NTHL", "VISUSR", "VISUSL", "HSAR", "HSAL"};
struct typGlaswerte {
    std::array<float, 16> werte;
    typGlaswerte() { werte.fill(kKeinWert); }
};

// Every filled column of the current order record into the record; the others keep
// what they held.
void glaswerteLesen(typGlaswerte& g, const kav::db::Dataset& auftrag);
// Every field holding a value into its column of the order record being edited, in
// record order (so ADDL follows an assigned ADDR through the copy rule).
void glaswerteSchreiben(const typGlaswerte& g, kav::db::Dataset& auftrag);

// Payload cleaning: an empty field becomes one blank, every ";" a ",".
void Check_QRCodeFeld(QString& text);
// The remark's first two non-empty lines joined without a separator.
void Get_BemerkungKurz(QString& text);

// The eyeglass pass payload of the current customer and order records: 18 fields, each
// followed by ";". The user name leads; empty it reads "xxxxx". Every field, the user
// name included, has its ";" turned into "," so the reader never sees a shifted field.
QString qrCodeText(const QString& benutzer, const kav::db::Dataset& kunden, const kav::db::Dataset& auftrag);

// The number for a new order: the first number from the range's next order number on
// (0 or less skipped) that no order in the database carries, whichever customer it
// belongs to. The range is set to it in memory only. Afterwards the order dataset holds
// the current customer's orders again, a pending order dropped and the first one
// current. An error of the search is raised after the dataset was reopened: taking the
// number unchecked could give two orders the same number.
void naechsteAuftragsnummer(kav::db::Connection& verbindung, kav::db::Dataset& auftraege, TNummernkreis& nummernkreis);

// The first number from `ab` on (0 or less skipped) that no order in the database carries.
// A new order is stored under it: another workstation may have taken the number it was
// given since.
std::int32_t freieAuftragsnummer(kav::db::Connection& verbindung, std::int32_t ab);

// Refuses (kav::Fehler) to store an order of a customer that is no longer in the database:
// another workstation deleted it, and nothing would ever show the order again. Locks the
// customer's row in the current transaction, so the answer holds until it commits; a row
// that another workstation holds is waited for up to the lock timeout.
void kundeNochGespeichert(kav::db::Connection& verbindung, std::int32_t knr);

} // namespace kav::auftrag
