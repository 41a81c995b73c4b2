/*
 * Writes and reads numbers and dates in the system locale's form, without group separators. zahl
 * rounds a value only once. It works on the digit string of the exact decimal expansion that
 * std::to_chars gives with 400 decimals, then joins the sign, the integer part and the padded
 * decimals. The overload that takes a format string only turns the format's decimals into a count.
 * einfach writes a float's shortest round-trip digits and swaps in the locale's point and minus.
 * Dates use the locale's short format widened to a four-digit year, and reading a date retries
 * with a one-digit day and month.
 */
#include "database/zahlformat.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace kav::format {
namespace {

// The system locale, with group separators left out when writing and refused when reading; the
// number functions go through it, while the date functions use a plain QLocale().
QLocale ortsform()
{
    QLocale loc;
    // No group separators either way: "2.500" typed for a sphere is no 2500.
    loc.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return loc;
}

// Counts the '0' and '#' characters right after the first '.', so "#0.00" gives 2 and "#0" gives
// 0; a null format or one without a point gives 0.
int nachkommastellen(const char* format)
{
    if (!format)
        return 0;
    const char* punkt = std::strchr(format, '.');
    if (!punkt)
        return 0;
    int n = 0;
    for (const char* p = punkt + 1; *p == '0' || *p == '#'; ++p)
        ++n;
    return n;
}

} // namespace

QString zahl(double wert, int nachkomma, int stellen, bool plus, Halb halb)
{
    if (!std::isfinite(wert))
        wert = 0.0;
    nachkomma = std::max(nachkomma, 0);
    // The exact decimal expansion: every float and every double of practical size ends
    // well within these places, so ties are seen as ties and nothing is rounded twice.
    char buf[1200];
    // Only the digits of the absolute value are made here; the sign is added at the end, judged
    // from `wert` itself.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(wert), std::chars_format::fixed, 400);
    const std::string text(buf, r.ptr);
    const size_t punkt = text.find('.');
    const std::string ganz = text.substr(0, punkt);
    std::string ziffern = ganz + (punkt == std::string::npos ? std::string() : text.substr(punkt + 1));
    // `vorn` counts only the significant digits before the point, so a value of the form 0.x has
    // none.
    const int vorn = ganz == "0" ? 0 : int(ganz.size());

    int stellenNach = nachkomma;
    if (stellen > 0)
        stellenNach = std::min(nachkomma, stellen - vorn);
    const int behalten = int(ganz.size()) + stellenNach;

    // `zahlwert` holds the rounded value in units of 10^-stellenNach.
    std::string zahlwert;
    if (behalten < 0) {
        zahlwert = "0";
    } else {
        bool auf = false;
        // Rounding looks at the first dropped digit and at whether anything nonzero follows it.
        // 2.675 is stored as 2.67499…, so its next digit is 4, and two decimals give 2,67.
        if (behalten < int(ziffern.size())) {
            const char naechste = ziffern[size_t(behalten)];
            const bool restNull = ziffern.find_first_not_of('0', size_t(behalten) + 1) == std::string::npos;
            // An exact tie always rounds up for WegVonNull. For ZurGeraden it rounds up only when
            // the last kept digit is odd. So 0.125 at two decimals gives 0,13 with WegVonNull and
            // 0,12 with ZurGeraden.
            if (naechste > '5' || (naechste == '5' && !restNull))
                auf = true;
            else if (naechste == '5')
                auf = halb == Halb::WegVonNull || (behalten > 0 && (ziffern[size_t(behalten) - 1] - '0') % 2 == 1);
            ziffern.resize(size_t(behalten));
        }
        zahlwert = ziffern.empty() ? std::string("0") : ziffern;
        // The carry runs through trailing nines: 99.5 with no decimals keeps "99", which turns
        // into "00" and gets a leading 1, giving 100.
        if (auf) {
            int i = int(zahlwert.size()) - 1;
            while (i >= 0 && zahlwert[size_t(i)] == '9')
                zahlwert[size_t(i--)] = '0';
            if (i < 0)
                zahlwert.insert(zahlwert.begin(), '1');
            else
                ++zahlwert[size_t(i)];
        }
    }
    // A result made only of zeros, such as -0.004 at two decimals, prints no minus sign.
    const bool null = zahlwert.find_first_not_of('0') == std::string::npos;

    std::string vor, nach;
    if (stellenNach >= 0) {
        // Pads with leading zeros so that at least one digit stands before the separator: "5" at
        // two decimals becomes "005", which splits into "0" and "05".
        if (int(zahlwert.size()) <= stellenNach)
            zahlwert.insert(0, size_t(stellenNach) + 1 - zahlwert.size(), '0');
        vor = zahlwert.substr(0, zahlwert.size() - size_t(stellenNach));
        nach = zahlwert.substr(zahlwert.size() - size_t(stellenNach));
    } else {
        // Negative decimals mean the places below were cut; they come back as zeros, so 123 with
        // one place cut shows as 1230.
        vor = null ? std::string("0") : zahlwert + std::string(size_t(-stellenNach), '0');
    }
    // Leading zeros are removed, but never the last digit, so "00" leaves "0".
    vor.erase(0, std::min(vor.find_first_not_of('0'), vor.size() - 1));
    // Decimals cut by `stellen` are filled with zeros up to `nachkomma`, so 1234.5 with stellen 3
    // and two decimals reads 1230,00.
    nach.resize(size_t(nachkomma), '0');

    const QLocale loc = ortsform();
    QString aus;
    if (wert < 0.0 && !null)
        aus += loc.negativeSign();
    else if (plus && wert > 0.0)
        aus += QLatin1Char('+');
    aus += QString::fromLatin1(vor);
    if (nachkomma > 0)
        aus += loc.decimalPoint() + QString::fromLatin1(nach);
    return aus;
}

QString zahl(double wert, const char* format)
{
    return zahl(wert, nachkommastellen(format));
}

QString einfach(float wert)
{
    if (!std::isfinite(wert))
        return ortsform().toString(double(wert));
    const float betrag = std::fabs(wert);
    // Scientific form is used from 1e15 up and below 1e-4, zero excepted. to_chars without a
    // precision writes the shortest digits that read back as the same float.
    const bool wissenschaftlich = betrag != 0.0f && (betrag >= 1e15f || betrag < 1e-4f);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, wert,
                                 wissenschaftlich ? std::chars_format::scientific : std::chars_format::fixed);
    const QLocale loc = ortsform();
    QString out;
    // Only the point and the minus sign are put into the locale's form; the digits, the 'e' and
    // the exponent's '+' pass through unchanged.
    for (const char* p = buf; p != r.ptr; ++p) {
        if (*p == '.')
            out += loc.decimalPoint();
        else if (*p == '-')
            out += loc.negativeSign();
        else
            out += QLatin1Char(*p);
    }
    return out;
}

QString datumsformat()
{
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // A short format with a two-digit year, such as "dd.MM.yy", becomes "dd.MM.yyyy".
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

QString datum(const QDate& datum)
{
    // An invalid date gives an empty text.
    if (!datum.isValid())
        return {};
    return QLocale().toString(datum, datumsformat());
}

double zahlLesen(const QString& text, bool* ok)
{
    bool gelesen = false;
    const double x = ortsform().toDouble(text.trimmed(), &gelesen);
    gelesen = gelesen && std::isfinite(x);
    // A failed read and a non-finite result both give 0.0. `ok` may be null when the caller wants
    // only the value.
    if (ok)
        *ok = gelesen;
    return gelesen ? x : 0.0;
}

QString keinGleitkommawert(const QString& text)
{
    return QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text);
}

QString keinDatum(const QString& text)
{
    return QStringLiteral("„%1“ ist kein gültiges Datum.").arg(text);
}

QDate datumLesen(const QString& text)
{
    const QString t = text.trimmed();
    const QString f = datumsformat();
    QDate d = QLocale().toDate(t, f);
    if (!d.isValid()) {
        // One-digit day and month are as good as two.
        QString kurz = f;
        // With "dd.MM.yyyy" the second try uses "d.M.yyyy", so "5.3.2024" is read as well.
        kurz.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
        d = QLocale().toDate(t, kurz);
    }
    return d;
}

} // namespace kav::format
