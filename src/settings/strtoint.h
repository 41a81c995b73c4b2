#pragma once

#include <QString>
#include <cstdint>

// Whole numbers as the INI files and the number entries store them.
namespace kav {

// The whole text as a signed 32-bit number: blanks in front, an optional sign, then
// decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X". Anything
// else, the empty text included, throws kav::Fehler "'<text>' ist kein gültiger Integerwert".
// Hexadecimal values obey the same signed range as decimal ones ($7FFFFFFF is the
// largest), so a stored $FFFFFFFF is refused rather than read as -1.
std::int32_t StrToInt(const QString& text);

// Plain decimal: an optional "-", no leading zeros, no grouping.
QString IntToStr(std::int32_t value);

// A byte field keeps the low 8 bits of the number read (257 -> 1, -1 -> 255).
constexpr std::uint8_t LowByte(std::int32_t value)
{
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFFu);
}

} // namespace kav
