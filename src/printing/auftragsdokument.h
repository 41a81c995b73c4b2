#pragma once

#include "settings/mandant.h"

#include <QDate>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace kav::db {
class Dataset;
}

// The one-page order document ("KUNDENAUFTRAG"). Everything is laid out in 0.01 mm from
// the paper's top-left corner; the same drawing runs on the screen preview, the printer
// and in tests.
namespace kav::druck {

// Customer and order values the document prints; empty texts and 0 where a column is null.
struct AuftragsWerte {
    QString ANREDE, VORNAME, NAME, STRASSE, PLZ, ORT;
    QDate AUFTRAGDATUM;
    qint32 ANR = 0;
    qint32 KNR = 0;
    double SPHR = 0, SPHL = 0, CYLR = 0, CYLL = 0, ACHSER = 0, ACHSEL = 0, ADDR = 0, ADDL = 0;
    double NPDR = 0, NPDL = 0, NTHR = 0, NTHL = 0, VISUSR = 0, VISUSL = 0, HSAR = 0, HSAL = 0;
    QString BRILLENART, GLASHERSTELLER;
    QString GLASBEZEICHR, GLASBEZEICHL, GLASVERGUETR, GLASVERGUETL;
    QString GLASGROESR, GLASGROESL, GLASFARBER, GLASFARBEL;
    QString FASSUNGLIEFERANT, FASSUNGLINIE, FASSUNGMODELL, FASSUNGGROESSE, FASSUNGFARBE;
};

// Everything one drawing of the page reads.
struct AuftragsDokument {
    TMandantData mandant;
    int Medium = 1;       // 2 letterhead paper; any other value a blank sheet
    bool QRCode = false;  // the eyeglass pass is printed
    AuftragsWerte werte;
    QImage qrBild;        // one pixel per module; a null image leaves the QR box empty
};

// The current records of the customer and the order dataset (both open).
AuftragsWerte werteAus(const kav::db::Dataset& kunden, const kav::db::Dataset& auftrag);

// The page's bounds shrunk by 1 cm on every side.
QRect seitenRandInnen(const QRect& seite);

// Draws the document on painter, whose coordinates must be 0.01 mm from the paper's
// corner. dpi is the logical resolution of the painter's device (fonts are sized from it).
// seite: the paper in 0.01 mm. Returns PageBoundsAfterMargin.
QRect zeichneAuftrag(QPainter& painter, int dpi, const QRect& seite, const AuftragsDokument& dok);

// Puts painter in 0.01 mm for a device of dpi, at zoom (1 = life size), from origin.
void aufEinheitenStellen(QPainter& painter, double dpi, double zoom = 1.0);

} // namespace kav::druck
