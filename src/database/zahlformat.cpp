#include "database/zahlformat.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstring>

namespace kav::format {
namespace {

QLocale ortsform()
{
    QLocale loc;
    // No group separators either way: "2.500" typed for a sphere is no 2500.
    loc.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return loc;
}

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

QString ohneMinusBeiNull(QString text, const QLocale& loc)
{
    if (!text.startsWith(loc.negativeSign()))
        return text;
    for (QChar c : QStringView(text).mid(loc.negativeSign().size()))
        if (c.isDigit() && c != u'0')
            return text;
    return text.mid(loc.negativeSign().size());
}

} // namespace

QString zahl(double wert, const char* format)
{
    const QLocale loc = ortsform();
    return ohneMinusBeiNull(loc.toString(wert, 'f', nachkommastellen(format)), loc);
}

QString einfach(float wert)
{
    if (!std::isfinite(wert))
        return ortsform().toString(double(wert));
    const float betrag = std::fabs(wert);
    const bool wissenschaftlich = betrag != 0.0f && (betrag >= 1e15f || betrag < 1e-4f);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, wert,
                                 wissenschaftlich ? std::chars_format::scientific : std::chars_format::fixed);
    const QLocale loc = ortsform();
    QString out;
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
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

QString datum(const QDate& datum)
{
    if (!datum.isValid())
        return {};
    return QLocale().toString(datum, datumsformat());
}

double zahlLesen(const QString& text, bool* ok)
{
    return ortsform().toDouble(text.trimmed(), ok);
}

QDate datumLesen(const QString& text)
{
    const QString t = text.trimmed();
    const QString f = datumsformat();
    QDate d = QLocale().toDate(t, f);
    if (!d.isValid()) {
        // One-digit day and month are as good as two.
        QString kurz = f;
        kurz.replace(QLatin1String("dd"), QLatin1String("d")).replace(QLatin1String("MM"), QLatin1String("M"));
        d = QLocale().toDate(t, kurz);
    }
    return d;
}

} // namespace kav::format
