#pragma once

#include <QDate>
#include <QString>

// Number and date texts of the program, written once: the screen, the QR payload and
// the printed page all show values through these functions. Everything follows QLocale()
// (decimal comma on German systems), without group separators.
namespace kav::format {

// How an exact half is rounded.
enum class Halb { WegVonNull, ZurGeraden };

// The one rounding of a stored value: its exact binary value (a float column converts to
// double without change) rounded once to `nachkomma` decimals, and to no more than
// `stellen` significant digits when `stellen` is given (the decimals given up show as
// zeros). At least one digit before the separator; a result that rounds to zero carries
// no minus sign; `plus` puts "+" before a value above zero. A value that is not finite
// shows as zero.
QString zahl(double wert, int nachkomma, int stellen = 0, bool plus = false, Halb halb = Halb::WegVonNull);

// The same by a display format: "#0.00" / "#0.0" / "#0" give two / one / no decimals.
QString zahl(double wert, const char* format);

// The shortest text that reads back as the same single-precision number ("90", "92,5",
// "1,1" for the float nearest to 1.1).
QString einfach(float wert);

// The locale's short date with a four-digit year ("05.03.2024" on German systems).
QString datum(const QDate& datum);
QString datumsformat();

// Reading back what the user typed, in the locale's form; surrounding blanks are
// ignored. `ok` is false for a text that is no number and for one that is not finite
// ("nan", "inf", "1e999").
double zahlLesen(const QString& text, bool* ok);

// The refusal of a text that gives no single-precision number.
QString keinGleitkommawert(const QString& text);
// The refusal of a text that gives no date.
QString keinDatum(const QString& text);
QDate datumLesen(const QString& text);  // invalid QDate when the text is no date

} // namespace kav::format
