#pragma once

// What the parts of Dataset (dataset*.cpp, feld.cpp) share: the layout of a compact row
// and a few small helpers. Nothing outside them includes this.

#include "basis/fehler.h"
#include "database/dataset.h"

#include <QStringList>

#include <cstring>
#include <vector>

namespace kav::db {

inline bool istText(FeldTyp t) { return t == FeldTyp::VarChar; }

template <typename T>
T lies(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[noreturn]] inline void ungueltig(const QString& text, const char* art)
{
    throw kav::Fehler(QStringLiteral("„%1“ ist kein gültiger %2.").arg(text, QLatin1String(art)));
}

inline QStringList namenListe(const QString& text, QChar trenner)
{
    QStringList out;
    for (const QString& teil : text.split(trenner, Qt::SkipEmptyParts)) {
        const QString n = teil.trimmed();
        if (!n.isEmpty())
            out.append(n);
    }
    return out;
}

// Where each column lies in a compact row: [null bitmap][fixed values][uint16 end of
// each text][UTF-8 texts].
struct Dataset::Layout {
    int nullBytes = 0;
    int textTabelle = 0;
    int textStart = 0;
    std::vector<int> ort;  // fixed: byte offset; text: index in the text table
};

} // namespace kav::db
