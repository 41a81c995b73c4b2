#pragma once

#include <QPixmap>

// The program's own pictures, drawn in code so that they show alike on every desktop,
// whatever icon theme it has. Each is laid out on 32 x 32 and drawn at any size.
namespace kav::bilder {

enum class Motiv { Brille, Ende, Lupe, Person, PersonPlus, PersonStift, PersonKreuz, Liste, Haus, Info,
                   Zahnrad, Raute, Schluessel, Blatt, Auftrag, LupePlus, LupeMinus, SeiteGanz };

QPixmap zeichnen(Motiv motiv, int groesse = 32);

} // namespace kav::bilder
