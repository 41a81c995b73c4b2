#pragma once

#include "oberflaeche/boxpresenter.h"
#include "oberflaeche/dbcontrols.h"

#include <QWidget>

// What the customer windows share: boxes over the asking window, the store of what is typed.
namespace kav::kunden {

// The program's boxes over the given window (its outer left, top, width and height).
void info(const QWidget* fenster, const QString& text);
bool frage(const QWidget* fenster, Meldungsart art, const QString& text);

// Lets the window's focused bound control store what is typed in it, as a post would.
void eingabeUebernehmen(const QWidget* fenster);

} // namespace kav::kunden
