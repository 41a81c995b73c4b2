#pragma once

#include "printing/auftragsdokument.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QString>

namespace kavtest {

// A word of a PDF page as pdftotext -bbox reports it, in 0.01 mm from the paper's corner.
struct Wort {
    QString text;
    double x1, y1, x2, y2;
    double mitteX() const { return (x1 + x2) / 2; }
};

QList<Wort> pdfWoerter(const QString& pdf);
// The first word with this text; fails the test when there is none.
Wort wort(const QList<Wort>& woerter, const QString& text, int nr = 0);
bool hat(const QList<Wort>& woerter, const QString& text);

// The page rasterised in grey at dpi.
QImage pdfBild(const QString& pdf, int dpi);

// Whether the PDF holds a JPEG-compressed image.
bool hatJpeg(const QString& pdf);

struct QRGelesen {
    bool gefunden = false;
    QByteArray bytes;
    bool eci = true;
    QString stufe;
};
// Finds and decodes the one QR code in the image.
QRGelesen qrLesen(const QImage& bild);

// Draws the document with the one drawing function on a PDF printer.
void dokumentDrucken(const kav::druck::AuftragsDokument& dok, const QString& pdf,
                     QPageSize papier = QPageSize(QPageSize::A4));

// Height of a text at a size in points, in 0.01 mm, for Liberation Sans (Arial's metrics).
int hoehe(int punkt);

} // namespace kavtest
