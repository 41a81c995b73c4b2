/*
 * Converts between bytes and text for the program's text files: a byte-order mark selects UTF-8,
 * UTF-16 LE or UTF-16 BE, and bytes without a mark are Windows-1252, mapped through kHigh for 0x80
 * to 0x9F and one to one elsewhere. encode writes the mark again before the text, so decode
 * followed by encode with the same Encoding restores a marked file's mark. encodingFor chooses the
 * target of a save, and singleLine and pastedLine flatten text into one line.
 */
#include "settings/textcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace kav::text {
namespace {

// 0x80..0x9F of Windows-1252. The five undefined bytes map to the C1 control of the
// same value so that they survive a read and a write unchanged.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Returns the Windows-1252 byte of c, or -1: below 0x80 and from 0xA0 to 0xFF a character is its
// own byte; in between only the 32 table entries map, by their position.
int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

bool startsWith(QByteArrayView bytes, std::initializer_list<unsigned char> mark)
{
    if (bytes.size() < qsizetype(mark.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char m : mark)
        if (static_cast<unsigned char>(bytes[i++]) != m)
            return false;
    return true;
}

QString decodeWith(QStringConverter::Encoding enc, QByteArrayView bytes)
{
    QStringDecoder decoder(enc, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

QString fromWindows1252(QByteArrayView bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar* p = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Each byte yields exactly one character, so the text is as long as the byte count and no
        // byte sequence fails.
        p[i] = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    }
    return out;
}

bool fitsWindows1252(const QString& text)
{
    for (QChar c : text)
        if (byteFor(c.unicode()) < 0)
            return false;
    return true;
}

QByteArray toWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int b = byteFor(c.unicode());
        // An unmappable character becomes '?'; encodingFor avoids this for 8-bit files by
        // switching to UTF-8 first.
        out.append(char(b < 0 ? '?' : b));
    }
    return out;
}

QString decodeAs(QByteArrayView bytes, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return decodeWith(QStringConverter::Utf8, bytes);
    case Encoding::Utf16LE:
        return decodeWith(QStringConverter::Utf16LE, bytes);
    case Encoding::Utf16BE:
        return decodeWith(QStringConverter::Utf16BE, bytes);
    case Encoding::None:
    case Encoding::Ansi1252:
        break;
    }
    return fromWindows1252(bytes);
}

Decoded decode(QByteArrayView bytes)
{
    // A mark is stripped before decoding and reported as the Encoding; bytes without a mark are
    // read as Windows-1252 even when they would be valid UTF-8.
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return {decodeAs(bytes.sliced(3), Encoding::Utf8), Encoding::Utf8};
    if (startsWith(bytes, {0xFF, 0xFE}))
        return {decodeAs(bytes.sliced(2), Encoding::Utf16LE), Encoding::Utf16LE};
    if (startsWith(bytes, {0xFE, 0xFF}))
        return {decodeAs(bytes.sliced(2), Encoding::Utf16BE), Encoding::Utf16BE};
    return {fromWindows1252(bytes), Encoding::Ansi1252};
}

QByteArray encodeAs(const QString& text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        // toUtf8 adds no mark; encode supplies it.
        return text.toUtf8();
    case Encoding::Utf16LE: {
        QStringEncoder enc(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
        return enc.encode(text);
    }
    case Encoding::Utf16BE: {
        QStringEncoder enc(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
        return enc.encode(text);
    }
    case Encoding::None:
    case Encoding::Ansi1252:
        break;
    }
    return toWindows1252(text);
}

QByteArray markOf(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return QByteArray("\xEF\xBB\xBF", 3);
    case Encoding::Utf16LE:
        return QByteArray("\xFF\xFE", 2);
    case Encoding::Utf16BE:
        return QByteArray("\xFE\xFF", 2);
    case Encoding::None:
    case Encoding::Ansi1252:
        break;
    }
    return {};
}

QByteArray encode(const QString& text, Encoding encoding)
{
    return markOf(encoding) + encodeAs(text, encoding);
}

Encoding encodingFor(const QString& text, Encoding remembered)
{
    // 8-bit or never-read text stays Windows-1252 only if every character maps, as "Müller" does;
    // otherwise it becomes UTF-8. A UTF encoding can hold any text and is kept.
    if (remembered == Encoding::None || remembered == Encoding::Ansi1252)
        return fitsWindows1252(text) ? Encoding::Ansi1252 : Encoding::Utf8;
    return remembered;
}

QString singleLine(QString text)
{
    // Each CR and each LF becomes a blank, so a CR LF turns into two blanks and the length is
    // unchanged.
    return text.replace(u'\r', u' ').replace(u'\n', u' ');
}

namespace {
// The length of the line break at i, 0 where there is none: CR LF, and each of LF, CR,
// VT, FF, NEL and the line and paragraph separators, the characters Unicode breaks at.
qsizetype breakAt(QStringView text, qsizetype i)
{
    switch (text[i].unicode()) {
    case u'\r':
        // CR LF is one break of length 2, so pastedLine turns it into a single blank.
        return i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
    case u'\n':
    case u'\v':
    case u'\f':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return 1;
    default:
        return 0;
    }
}
} // namespace

QString pastedLine(const QString& text)
{
    QString zeile;
    zeile.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (const qsizetype umbruch = breakAt(text, i)) {
            i += umbruch;
            // A break becomes a blank only when text follows it: "a\r\nb\n" gives "a b", and two
            // breaks in a row give two blanks.
            if (i < text.size())
                zeile += u' ';
            continue;
        }
        zeile += text[i] == u'\t' ? QChar(u' ') : text[i];
        ++i;
    }
    return zeile;
}

} // namespace kav::text
