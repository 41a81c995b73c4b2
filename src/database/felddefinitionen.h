#pragma once

#include <span>

// The columns of the two tables the program uses, in table order (the order of the
// insert and update statements), with what a field needs to show and store them.
namespace kav::db {

enum class FeldTyp { Integer, SmallInt, Float, Date, VarChar };

struct FeldDefinition {
    const char* name;           // column name, e.g. "KNR"
    FeldTyp typ;
    int groesse;                // VARCHAR: characters; 0 for every other type
    const char* anzeigename;    // display label, nullptr where the column has none
    const char* anzeigeformat;  // "#0.00", "#0.0" or nullptr
    const char* editmaske;      // date edit mask or nullptr
    bool linksbuendig;          // numbers shown left-aligned
    bool pflicht;               // must hold a value (the key columns)
};

std::span<const FeldDefinition> KundenFelder();   // KUNDENTAB, 70 columns
std::span<const FeldDefinition> AuftragFelder();  // AUFTRAGTAB, 147 columns

} // namespace kav::db
