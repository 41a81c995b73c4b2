/*
 * Parses and formats the 32-bit numbers of the INI files; StrToInt walks the text once, checking
 * each digit and the running magnitude against the signed limit.
 */
#include "settings/strtoint.h"

#include "basis/fehler.h"

namespace kav {
namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= u'0' && u <= u'9')
        v = u - u'0';
    else if (u >= u'a' && u <= u'f')
        v = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        v = u - u'A' + 10;
    // Letters a-f count only in base 16; in base 10 their values reach 10 or more and are refused.
    return v < base ? v : -1;
}

[[noreturn]] void notAnInteger(const QString& text)
{
    throw Fehler(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
}

} // namespace

std::int32_t StrToInt(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int base = 10;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Empty text, blanks only, or a sign or prefix with no digit after it ends here as no number.
    if (i == n)
        notAnInteger(text);

    // The magnitude may reach 2^31 for the negative limit; stop well before int64 could overflow.
    const std::int64_t limit = negative ? std::int64_t(1) << 31 : (std::int64_t(1) << 31) - 1;
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0)
            notAnInteger(text);
        magnitude = magnitude * base + d;
        // Checked after each digit, so the magnitude is at most 2^31 before the next step and
        // int64 never overflows: "2147483648" passes only with "-", giving -2147483648.
        if (magnitude > limit)
            notAnInteger(text);
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

QString IntToStr(std::int32_t value)
{
    return QString::number(value);
}

} // namespace kav
