#pragma once

#include "settings/textcodec.h"

#include <QString>
#include <QStringList>

// A pick list: the entries the order dialog offers for one field, kept in a plain text
// file of the tenant's folder, one entry per line. Entries stay exactly as read or typed
// (blanks, empty entries and duplicates included) and in the file's order; only a line
// break inside an entry is written as a blank, or it would read back as two entries.
//
// The file keeps its encoding: the list remembers the one it was last read in (a UTF-8,
// UTF-16 LE or UTF-16 BE mark, else Windows-1252) and writes it back so, every entry
// followed by CR LF. A list never read is written as Windows-1252 without mark; an entry
// that Windows-1252 cannot hold makes the file UTF-8 with mark instead of losing it.
class TPickListe {
public:
    TPickListe() = default;

    // Replaces entries and encoding with the file's. When the file cannot be read, throws
    // kav::Fehler and leaves the list as it was.
    void LoadFromFile(const QString& dateiname);

    // Writes all entries, atomically: when the write is refused, throws kav::Fehler and
    // the old file stays whole. The entries are unchanged either way.
    void SaveToFile(const QString& dateiname);

    // Replaces the entries (a list box's items); the encoding stays the file's.
    void Assign(const QStringList& items) { eintraege = items; }
    void Add(const QString& eintrag) { eintraege.append(eintrag); }

    qsizetype Count() const { return eintraege.size(); }
    const QString& Strings(qsizetype index) const { return eintraege.at(index); }
    const QStringList& Items() const { return eintraege; }
    kav::text::Encoding Kodierung() const { return kodierung; }

    // Back to a fresh list: no entries, no remembered encoding.
    void Clear();

private:
    QStringList eintraege;
    kav::text::Encoding kodierung = kav::text::Encoding::None;
};

// The seven lists of the process. They exist, empty, from the program's start to its end;
// the main window fills them at start-up and empties them when it closes, so a window
// never meets a list that is not there. Users copy the entries into their own controls.
extern TPickListe FHerstellerListe;
extern TPickListe FLinieListe;
extern TPickListe FModellListe;
extern TPickListe GHerstellerListe;
extern TPickListe GBezeichnungListe;
extern TPickListe GVerguetungListe;
extern TPickListe BrillenartListe;

// The list file's full path for the current tenant, built anew on every call:
// AppDataPath + the tenant folder + dateiname.
QString Get_PicklistenPfad(const QString& dateiname);

// Start-up: empties and loads all seven lists from their files, in declaration order.
// A file that is missing or cannot be read leaves its list empty, without a message.
void Laden_Picklisten();

// Closing: empties all seven lists (Brillenart, GHersteller, GBezeichnung, GVerguetung,
// FHersteller, FLinie, FModell).
void Freigeben_Picklisten();
