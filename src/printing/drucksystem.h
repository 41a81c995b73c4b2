#pragma once

#include <QByteArray>
#include <QPageSize>
#include <QString>
#include <QStringList>

class QPrinter;

// The shop's print system (CUPS), asked with short waits: the program has one thread, and a
// print server that takes connections without answering must not hold the window.
namespace kav::druck {

// The print server the program talks to, for messages.
QString druckserver();

// Throws kav::Fehler when the print server takes the connection but gives no answer within a
// few seconds. Where no server listens at all nothing waits, and the print dialog still offers
// printing into a file.
void drucksystemPruefen();

struct Druckauftrag {
    QString drucker;        // the queue, as the print dialog names it
    QString name;           // the job's name in the queue
    QByteArray pdf;         // the document
    QPageSize papier;
    int kopien = 1;
    QStringList optionen;   // further job options, name and value in turn
};

// Hands the job to the print system and returns its job id. Throws kav::Fehler naming the
// printer and the print system's reason when the job was not taken.
int auftragSenden(const Druckauftrag& auftrag);

// The job options chosen in the print dialog that hold for a one-page document (no page
// choice), name and value in turn.
QStringList auftragsOptionen(const QPrinter& drucker);

} // namespace kav::druck
