#pragma once

#include <QDate>
#include <QString>

// Number and date texts of the program, written once: the screen, the QR payload and
// the printed page all show values through these functions. Everything follows QLocale()
// (decimal comma on German systems), without group separators.
namespace kav::format {

// "#0.00" / "#0.0": at least one digit before and exactly two / one after the separator.
// Any other pattern of that kind ("#0", "#0.000") works alike. A result that rounds to
// zero carries no minus sign.
QString zahl(double wert, const char* format);

// The shortest text that reads back as the same single-precision number ("90", "92,5",
// "1,1" for the float nearest to 1.1).
QString einfach(float wert);

// The locale's short date with a four-digit year ("05.03.2024" on German systems).
QString datum(const QDate& datum);
QString datumsformat();

// Reading back what the user typed, in the locale's form; surrounding blanks are
// ignored. `ok` is false for a text that is no number.
double zahlLesen(const QString& text, bool* ok);
QDate datumLesen(const QString& text);  // invalid QDate when the text is no date

} // namespace kav::format
