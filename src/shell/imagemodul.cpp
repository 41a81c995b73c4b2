/*
 * Builds every picture once, at construction: each index from 0 to kAnzahl - 1 is mapped to a
 * motif and drawn at 32 x 32 into ImageList32, and icon() wraps one of those pixmaps as an icon.
 * zeichnen draws the same motif at any size without using the list, so a caller can have a larger
 * picture before any TImageModule exists.
 */
#include "shell/imagemodul.h"

#include "oberflaeche/bilder.h"

TImageModule* ImageModule = nullptr;

namespace {

using kav::bilder::Motiv;

// The menu's indices keep their old meaning; the pictures in between are plain tiles.
Motiv motivFuer(int index)
{
    switch (index) {
    case TImageModule::kLogo: return Motiv::Brille;
    case TImageModule::kEnde: return Motiv::Ende;
    case TImageModule::kSuche: return Motiv::Lupe;
    case 12: return Motiv::PersonPlus;
    case 13: return Motiv::PersonStift;
    case 16: return Motiv::Liste;
    case 18: return Motiv::Haus;
    case 21: return Motiv::Info;
    case 27: return Motiv::Zahnrad;
    case 33: return Motiv::Raute;
    case 36: return Motiv::PersonKreuz;
    case 48: return Motiv::Schluessel;
    // Unlisted indices alternate by parity: 3 gives Blatt and 4 gives Person.
    default: return index % 2 ? Motiv::Blatt : Motiv::Person;
    }
}

} // namespace

TImageModule::TImageModule(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ImageModule"));
    ImageList32.reserve(kAnzahl);
    for (int i = 0; i < kAnzahl; ++i)
        ImageList32.append(zeichnen(i));
}

QIcon TImageModule::icon(int index) const
{
    if (index < 0 || index >= ImageList32.size())
        return {};
    return QIcon(ImageList32.at(index));
}

QPixmap TImageModule::zeichnen(int index, int groesse)
{
    return kav::bilder::zeichnen(motivFuer(index), groesse);
}
