#pragma once

#include <QLatin1StringView>

#include <cstdint>
#include <functional>
#include <optional>

class QString;

namespace kav::db {

class Connection;

// The first number from `ab` (at least 1) on that no row of `tabelle` carries in the
// indexed integer column `spalte`, as the connection's transaction sees the table; nothing
// when every number up to the 32-bit limit is taken. `eindeutig` says the column holds
// each number once (a primary key), which lets a long run of taken numbers be settled
// by counting instead of walking it.
std::optional<std::int32_t> ersteFreieNummer(Connection& verbindung, QLatin1StringView tabelle,
                                             QLatin1StringView spalte, std::int32_t ab, bool eindeutig);

// A number range's next number: the first number from `zaehler` on that `frei` accepts,
// where `frei(n)` gives the first acceptable number from n on (or nothing up to the
// limit). Numbers of 0 or less are skipped, and past the 32-bit limit the range goes on
// from 1 as the counter wraps. kav::Fehler with `keineMehr` when no number is left.
std::int32_t naechsteFreieNummer(std::int32_t zaehler,
                                 const std::function<std::optional<std::int32_t>(std::int32_t)>& frei,
                                 const QString& keineMehr);

} // namespace kav::db
