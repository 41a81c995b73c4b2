#pragma once

#include "oberflaeche/aussehen.h"

#include <QColor>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <functional>

class Eingabefeld;
class QDialog;
class QLabel;

// The look the master-data dialogs share: a gradient background holding a plain panel
// with the entries, and a gradient button bar along the bottom with the two flat
// buttons "Speichern" and "Schliessen".
namespace kav::masterdata {

struct Rahmen {
    kav::ui::GradientPanel* PAN_Background = nullptr;
    QWidget* PAN_EditBackground = nullptr;
    kav::ui::GradientPanel* PAN_Bottom = nullptr;
    QPushButton* BTN_Speichern = nullptr;
    QPushButton* BTN_Schliessen = nullptr;
};

inline const QColor kSand{236, 198, 155};   // behind the entries of the administration dialogs
inline const QColor kCreme{249, 241, 198};  // behind the entries of the pick-list editors

// Fixes the dialog's client size and builds the frame in it: the entry panel lies at 10,10
// and fills the background less 10 pixels on each side; the bar is 60 pixels high.
Rahmen baueRahmen(QDialog* dialog, QSize innen, const QColor& editfarbe, int knopfbreite);

// A static text on the entry panel.
QLabel* beschriftung(const QString& text, QWidget* panel, int x, int y, const QFont& schrift);

// One entry row: a label and its entry field (white, borderless unless mitRahmen) on the
// panel. The field is named `name`; grenze and nurZiffern as for Eingabefeld.
struct Zeile {
    QString name;
    QString label;
    int grenze = 0;
    bool nurZiffern = false;
};
Eingabefeld* eingabezeile(QWidget* panel, const Zeile& zeile, QPoint labelOrt, QRect feld,
                          const QFont& labelSchrift, const QFont& feldSchrift, bool mitRahmen = false);

// Runs the command on each click; an error it throws goes to the application's error box.
void beiKlick(QPushButton* knopf, QObject* kontext, std::function<void()> befehl);

} // namespace kav::masterdata
