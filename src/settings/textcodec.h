#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Text files of the program (INI files, pick lists) are read with a byte-order mark
// when they have one, else as Windows-1252, the code page of German Windows, so that
// files brought over from a Windows installation read correctly.
namespace kav::text {

enum class Encoding {
    None,      // nothing read yet
    Ansi1252,  // 8-bit, no mark
    Utf8,      // EF BB BF
    Utf16LE,   // FF FE
    Utf16BE,   // FE FF
};

struct Decoded {
    QString text;
    Encoding encoding = Encoding::Ansi1252;
};

// Mark detection in the order EF BB BF, FF FE, FE FF; anything else is Windows-1252.
// The mark is not part of the text.
Decoded decode(QByteArrayView bytes);

// The text in the given encoding, preceded by its mark where it has one.
// Encoding::None writes Windows-1252. Characters outside Windows-1252 must have been
// ruled out by the caller (see encodingFor).
QByteArray encode(const QString& text, Encoding encoding);

// The encoding to write `text` in when the file was `remembered`: the remembered one,
// except that 8-bit text that cannot hold every character becomes UTF-8 with its mark
// instead of losing characters.
Encoding encodingFor(const QString& text, Encoding remembered);

// The same without the mark: for pieces of a file whose encoding is already known.
QString decodeAs(QByteArrayView bytes, Encoding encoding);
QByteArray encodeAs(const QString& text, Encoding encoding);
QByteArray markOf(Encoding encoding);  // empty for 8-bit text

// Every CR and LF replaced by a blank: a value of a line-based file (an INI value, a
// pick-list entry) must stay on its one line.
QString singleLine(QString text);

// The text a one-line entry field takes in at once (a paste, a drop, an input method's
// commit): a line break at its end is dropped (a copied spreadsheet cell ends with one),
// every other line break (CR LF counts as one) and every tab becomes a blank. So the
// field holds what a list and a pick-list file show of it.
QString pastedLine(const QString& text);

bool fitsWindows1252(const QString& text);
QString fromWindows1252(QByteArrayView bytes);
QByteArray toWindows1252(const QString& text);  // only for text that fits

} // namespace kav::text
