#pragma once

#include "settings/textcodec.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>

namespace kav::ini {

// The keys of one section, read in one pass for a caller that asks many of them
// (ReadString searches the file from its start each time).
class IniSection {
public:
    // As IniFile::ReadString for this section.
    QString ReadString(const QString& key, const QString& defaultValue) const;

private:
    friend class IniFile;
    QHash<QString, QString> m_values;  // case-folded key name -> value
};

// One INI file, read once into memory and saved once, with the rules of the Windows
// profile files that the program's INI files come from:
// - section and key names match without regard to case; the first matching section
//   and, inside it, the first matching key count;
// - a missing file, section or key reads as the default; a key present with an empty
//   value reads as empty text;
// - blanks around a value and one pair of enclosing quotation marks (" or ') are
//   dropped, and at most kMaxValueLength characters are read;
// - a write replaces the value where it stands or adds the key at the end of its
//   section, the section at the end of the file; every other line keeps its bytes.
// The encoding is kept: a file with a UTF-8 or UTF-16 mark keeps it, a new file is
// Windows-1252, and 8-bit text that cannot hold a written value becomes UTF-8 with mark.
class IniFile {
public:
    static constexpr qsizetype kMaxValueLength = 2047;

    // Reads the file; a missing file is an empty one.
    explicit IniFile(QString path);

    const QString& fileName() const { return m_path; }
    text::Encoding encoding() const { return m_encoding; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    IniSection ReadSection(const QString& section) const;
    // StrToInt of the stored text; throws kav::Fehler when it is no number.
    std::int32_t ReadInteger(const QString& section, const QString& key, std::int32_t defaultValue) const;

    // Changes the file in memory only; UpdateFile saves it.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, std::int32_t value);

    // Saves the whole file at once; a refused write leaves the old file as it was and
    // throws kav::Fehler "In <file> kann nicht geschrieben werden".
    void UpdateFile();

private:
    struct Line {
        QByteArray raw;  // the bytes as they stand in the file, line end included; empty once changed
        QString text;    // without the line end
        QString eol;     // "\r\n", "\n", or empty on a last line without one
    };
    struct Place {
        qsizetype section = -1;  // the section's header line
        qsizetype key = -1;      // the key's line
        qsizetype end = -1;      // where a new key of the section goes
    };

    void load(const QByteArray& bytes);
    Place find(const QString& section, const QString& key) const;
    QString valueAt(qsizetype index) const;  // the value of a key line, as ReadString gives it
    void setLine(qsizetype index, const QString& text);
    void insertLine(qsizetype index, const QString& text);
    QString lineEnd() const;

    QString m_path;
    QList<Line> m_lines;
    text::Encoding m_encoding = text::Encoding::None;  // None: no file yet
    bool m_unreadable = false;  // present but not readable: never overwrite it blind
};

} // namespace kav::ini
