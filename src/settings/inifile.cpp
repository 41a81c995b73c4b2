#include "settings/inifile.h"

#include "basis/fehler.h"
#include "settings/strtoint.h"
#include "settings/textfile.h"

#include <QFileInfo>
#include <optional>

namespace kav::ini {
namespace {

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\n' || u == u'\v' || u == u'\f';
}

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

QStringView trimBlanks(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

bool sameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// "[name]" with blanks allowed around the name and the brackets.
std::optional<QStringView> sectionName(QStringView line)
{
    const QStringView t = trimBlanks(line);
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.lastIndexOf(u']');
    if (close < 1)
        return std::nullopt;
    return trimBlanks(t.sliced(1, close - 1));
}

// A key line is "name=value"; a line without "=" (a comment, say) is no key.
std::optional<QStringView> keyName(QStringView line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return trimBlanks(line.first(eq));
}

QStringView valueOf(QStringView line) { return trimBlanks(line.sliced(line.indexOf(u'=') + 1)); }

// A value must read back as written: a line break would start a new line of the file
// (and could forge keys and sections), and outer blanks or an enclosing pair of quotes
// would be dropped by the reader, so the value is kept in one more pair of quotes.
QString storable(const QString& value)
{
    const QString v = text::singleLine(value);
    if (v.isEmpty())
        return v;
    const bool quotedAlready = v.size() >= 2 && isQuote(v.front()) && v.back() == v.front();
    if (isBlank(v.front()) || isBlank(v.back()) || quotedAlready)
        return u'"' + v + u'"';
    return v;
}

bool isWide(text::Encoding encoding)
{
    return encoding == text::Encoding::Utf16LE || encoding == text::Encoding::Utf16BE;
}

// Where the line that starts at `pos` ends, its line feed included.
qsizetype nextLineStart(const QByteArray& bytes, qsizetype pos, text::Encoding encoding)
{
    if (!isWide(encoding)) {
        const qsizetype lf = bytes.indexOf('\n', pos);
        return lf < 0 ? bytes.size() : lf + 1;
    }
    const bool le = encoding == text::Encoding::Utf16LE;
    for (qsizetype i = pos; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[le ? i : i + 1]);
        const auto hi = static_cast<unsigned char>(bytes[le ? i + 1 : i]);
        if (lo == '\n' && hi == 0)
            return i + 2;
    }
    return bytes.size();
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
    // QFileInfo::exists follows links: a dangling one counts as missing.
    if (!QFileInfo::exists(m_path))
        return;
    const auto bytes = text::readBytes(m_path);
    if (!bytes) {
        m_unreadable = true;
        return;
    }
    load(*bytes);
}

void IniFile::load(const QByteArray& bytes)
{
    m_lines.clear();
    m_encoding = text::Encoding::Ansi1252;
    for (auto enc : {text::Encoding::Utf8, text::Encoding::Utf16LE, text::Encoding::Utf16BE}) {
        if (bytes.startsWith(text::markOf(enc))) {
            m_encoding = enc;
            break;
        }
    }
    qsizetype pos = text::markOf(m_encoding).size();
    while (pos < bytes.size()) {
        const qsizetype next = nextLineStart(bytes, pos, m_encoding);
        Line line;
        line.raw = bytes.mid(pos, next - pos);
        line.text = text::decodeAs(line.raw, m_encoding);
        if (line.text.endsWith(u'\n')) {
            const bool crlf = line.text.endsWith(u"\r\n");
            line.eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
            line.text.chop(line.eol.size());
        }
        m_lines.append(std::move(line));
        pos = next;
    }
}

IniFile::Place IniFile::find(const QString& section, const QString& key) const
{
    Place place;
    const qsizetype n = m_lines.size();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const auto name = sectionName(m_lines[i].text);
        if (name && sameName(*name, section))
            break;
    }
    if (i == n)
        return place;
    place.section = i;
    place.end = i + 1;
    for (qsizetype j = i + 1; j < n; ++j) {
        const QString& t = m_lines[j].text;
        if (sectionName(t))
            break;
        const auto name = keyName(t);
        if (name && sameName(*name, key)) {
            place.key = j;
            break;
        }
        // A new key goes after the section's last line that is not blank, so blank
        // lines between sections stay where they are.
        if (!trimBlanks(t).isEmpty())
            place.end = j + 1;
    }
    return place;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Place place = find(section, key);
    if (place.key < 0)
        return defaultValue;
    return valueAt(place.key);
}

IniSection IniFile::ReadSection(const QString& section) const
{
    IniSection result;
    const Place place = find(section, QString());
    if (place.section < 0)
        return result;
    for (qsizetype j = place.section + 1; j < m_lines.size(); ++j) {
        const QString& t = m_lines[j].text;
        if (sectionName(t))
            break;
        // The first of two equal keys counts, as for ReadString.
        const auto name = keyName(t);
        if (!name)
            continue;
        const QString folded = name->toString().toCaseFolded();
        if (!result.m_values.contains(folded))
            result.m_values.insert(folded, valueAt(j));
    }
    return result;
}

QString IniSection::ReadString(const QString& key, const QString& defaultValue) const
{
    const auto it = m_values.constFind(key.toCaseFolded());
    return it == m_values.cend() ? defaultValue : *it;
}

QString IniFile::valueAt(qsizetype index) const
{
    QStringView v = valueOf(m_lines[index].text);
    if (v.size() >= 2 && isQuote(v.front()) && v.back() == v.front())
        v = v.sliced(1, v.size() - 2);
    if (v.size() > kMaxValueLength) {
        qsizetype cut = kMaxValueLength;
        if (v[cut - 1].isHighSurrogate())
            --cut;  // never leave half a character behind
        v = v.first(cut);
    }
    return v.toString();
}

std::int32_t IniFile::ReadInteger(const QString& section, const QString& key, std::int32_t defaultValue) const
{
    return StrToInt(ReadString(section, key, IntToStr(defaultValue)));
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString v = storable(value);
    const Place place = find(section, key);
    if (place.key >= 0) {
        // The key keeps its spelling in the file.
        const QString name = keyName(m_lines[place.key].text)->toString();
        setLine(place.key, name + u'=' + v);
    } else if (place.section >= 0) {
        insertLine(place.end, key + u'=' + v);
    } else {
        insertLine(m_lines.size(), u'[' + section + u']');
        insertLine(m_lines.size(), key + u'=' + v);
    }
}

void IniFile::WriteInteger(const QString& section, const QString& key, std::int32_t value)
{
    WriteString(section, key, IntToStr(value));
}

void IniFile::setLine(qsizetype index, const QString& text)
{
    Line& line = m_lines[index];
    line.text = text;
    line.raw.clear();
}

void IniFile::insertLine(qsizetype index, const QString& text)
{
    const QString eol = lineEnd();
    if (index == m_lines.size() && !m_lines.isEmpty() && m_lines.last().eol.isEmpty()) {
        Line& last = m_lines.last();
        last.eol = eol;
        if (!last.raw.isEmpty()) {
            // Complete a half UTF-16 character at the end, or every line after it
            // would be read out of step.
            if (isWide(m_encoding) && last.raw.size() % 2 != 0)
                last.raw.append('\0');
            last.raw += text::encodeAs(eol, m_encoding);
        }
    }
    m_lines.insert(index, Line{{}, text, eol});
}

// New lines end like the file's first line; a new file gets Windows line ends.
QString IniFile::lineEnd() const
{
    for (const Line& line : m_lines)
        if (!line.eol.isEmpty())
            return line.eol;
    return QStringLiteral("\r\n");
}

void IniFile::UpdateFile()
{
    const QString full = QFileInfo(m_path).absoluteFilePath();
    const auto refused = [&full] {
        return Fehler(QStringLiteral("In %1 kann nicht geschrieben werden").arg(full));
    };
    if (m_unreadable)
        throw refused();

    QString written;
    for (const Line& line : m_lines)
        if (line.raw.isEmpty())
            written += line.text;
    const text::Encoding target = text::encodingFor(written, m_encoding);
    // Lines keep their bytes unless the whole file changes its encoding.
    const bool keepBytes = target == m_encoding;

    QByteArray bytes = text::markOf(target);
    for (const Line& line : m_lines)
        bytes += keepBytes && !line.raw.isEmpty() ? line.raw : text::encodeAs(line.text + line.eol, target);
    if (!text::writeFile(m_path, bytes))
        throw refused();
    load(bytes);
}

} // namespace kav::ini
