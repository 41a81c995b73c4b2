#pragma once

class QPrinter;
class QWidget;

// The program's current printer and the two printer dialogs. The dialogs go through one
// replaceable presenter, so tests can answer them as they answer message boxes.
namespace kav::druck {

// The printer every print command uses; made on first use, freed with the application.
QPrinter& Drucker();

class Druckerdialoge {
public:
    virtual ~Druckerdialoge() = default;
    // Printer choice; the page range is offered only when `bereich`. On OK true with the
    // pages to print in von..bis. Both throw kav::Fehler when the print system stopped
    // answering while the dialog showed.
    virtual bool drucken(QPrinter& drucker, QWidget* eltern, int erste, int letzte, bool bereich, int& von, int& bis);
    // Printer, paper and orientation; true on OK.
    virtual bool einrichten(QPrinter& drucker, QWidget* eltern);
};

Druckerdialoge& druckerdialoge();
// Replaces the presenter (nullptr: back to the real dialogs); returns the one before.
Druckerdialoge* setzeDruckerdialoge(Druckerdialoge* neu);

} // namespace kav::druck
