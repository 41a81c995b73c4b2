#include "settings/picklist.h"

#include "basis/fehler.h"
#include "settings/appenvironment.h"
#include "settings/mandant.h"
#include "settings/textfile.h"

TPickListe FHerstellerListe;
TPickListe FLinieListe;
TPickListe FModellListe;
TPickListe GHerstellerListe;
TPickListe GBezeichnungListe;
TPickListe GVerguetungListe;
TPickListe BrillenartListe;

namespace {

// One entry per line, cut at CR LF, LF and CR; a break at the very end adds no entry.
QStringList zeilen(const QString& text)
{
    QStringList ergebnis;
    qsizetype anfang = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        ergebnis.append(text.mid(anfang, i - anfang));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        anfang = i + 1;
    }
    if (anfang < n)
        ergebnis.append(text.mid(anfang));
    return ergebnis;
}

struct Listendatei {
    TPickListe* liste;
    QString (TAppEnvironment::*dateiname)() const;
};

// Declaration order, which is also the load order.
const Listendatei kListen[] = {
    {&FHerstellerListe, &TAppEnvironment::Get_FHerstellerDateiname},
    {&FLinieListe, &TAppEnvironment::Get_FLinieDateiname},
    {&FModellListe, &TAppEnvironment::Get_FModellDateiname},
    {&GHerstellerListe, &TAppEnvironment::Get_GHerstellerDateiname},
    {&GBezeichnungListe, &TAppEnvironment::Get_GBezeichnungDateiname},
    {&GVerguetungListe, &TAppEnvironment::Get_GVerguetungDateiname},
    {&BrillenartListe, &TAppEnvironment::Get_BrillenartDateiname},
};

} // namespace

void TPickListe::LoadFromFile(const QString& dateiname)
{
    auto gelesen = kav::text::readFile(dateiname);
    if (!gelesen)
        throw kav::Fehler(QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(dateiname));
    eintraege = zeilen(gelesen->text);
    kodierung = gelesen->encoding;
}

void TPickListe::SaveToFile(const QString& dateiname)
{
    QString text;
    for (const QString& eintrag : std::as_const(eintraege))
        text += kav::text::singleLine(eintrag) + QStringLiteral("\r\n");  // a break would make several entries
    const auto ziel = kav::text::encodingFor(text, kodierung);
    if (!kav::text::writeFile(dateiname, kav::text::encode(text, ziel)))
        throw kav::Fehler(QStringLiteral("Datei %1 kann nicht geschrieben werden").arg(dateiname));
    // An entry 8-bit text could not hold made the file UTF-8; from now on it stays so.
    if (ziel == kav::text::Encoding::Utf8)
        kodierung = ziel;
}

void TPickListe::Clear()
{
    eintraege.clear();
    kodierung = kav::text::Encoding::None;
}

QString Get_PicklistenPfad(const QString& dateiname)
{
    const TAppEnvironment* umgebung = GetAppEnvironment();
    return umgebung->AppDataPath() + umgebung->Get_MandantDirname(GetMandant()->MandantData.MandantNummer)
        + dateiname;
}

void Laden_Picklisten()
{
    const TAppEnvironment* umgebung = GetAppEnvironment();
    for (const Listendatei& l : kListen) {
        l.liste->Clear();
        try {
            l.liste->LoadFromFile(Get_PicklistenPfad((umgebung->*l.dateiname)()));
        } catch (const std::exception&) {
            // A missing or unreadable file is an empty list; the start goes on.
        }
    }
}

void Freigeben_Picklisten()
{
    for (TPickListe* liste : {&BrillenartListe, &GHerstellerListe, &GBezeichnungListe, &GVerguetungListe,
                              &FHerstellerListe, &FLinieListe, &FModellListe})
        liste->Clear();
}
