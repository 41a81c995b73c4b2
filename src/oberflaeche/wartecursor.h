#pragma once

#include "database/fbclient.h"

#include <optional>

namespace kav::ui {

// The wait cursor over the whole application while alive. Guards nest.
class Wartecursor {
public:
    Wartecursor();
    ~Wartecursor();
    Wartecursor(const Wartecursor&) = delete;
    Wartecursor& operator=(const Wartecursor&) = delete;
};

// The wait cursor as the display of a database at work (fb::setWarteanzeige).
class DatenbankWartecursor : public fb::Warteanzeige {
public:
    void beginnen() override { m_cursor.emplace(); }
    void beenden() override { m_cursor.reset(); }

private:
    std::optional<Wartecursor> m_cursor;
};

} // namespace kav::ui
