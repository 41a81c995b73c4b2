#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QPainter;
class QRect;

// The program's one QR encoder. The eyeglass pass reader expects byte mode without an
// ECI segment, so the bytes are fixed here and zxing only sees one byte per character.
namespace kav::qr {

// ISO-8859-1 when every character lies below U+0100, else EF BB BF + UTF-8.
QByteArray nutzbytes(const QString& text);

// The QR code of text at level L with a quiet zone of 4 modules: one pixel per module,
// black RGB 0,0,0 and white RGB 255,255,255. An empty text gives a null image (nothing
// to show); a text too long for any QR version raises kav::Fehler.
QImage kodieren(const QString& text);

// Draws a code made by kodieren into ziel, module edges kept sharp: on a PDF or a printer
// the image goes in losslessly, since Qt's PDF engine would otherwise store it as JPEG and
// blur the modules a phone has to read.
void zeichnen(QPainter& painter, const QRect& ziel, const QImage& code);

} // namespace kav::qr
