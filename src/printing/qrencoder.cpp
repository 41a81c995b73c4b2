/*
 * Turns a text into a QR code image of one pixel per module, and draws such an image without
 * smoothing. nutzbytes fixes the bytes; kodieren widens each byte to one wide character for zxing
 * and copies the resulting matrix into a black and white image.
 */
#include "printing/qrencoder.h"

#include "basis/fehler.h"

#include <QPainter>
#include <QRect>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <stdexcept>
#include <string>

namespace kav::qr {

QByteArray nutzbytes(const QString& text)
{
    // A single character at U+0100 or above switches the whole text to UTF-8. Otherwise each
    // character stays one byte, so "Müller" gives 6 bytes.
    for (QChar c : text)
        if (c.unicode() >= 0x100)
            return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    return text.toLatin1();
}

QImage kodieren(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QByteArray bytes = nutzbytes(text);
    std::wstring inhalt;
    inhalt.reserve(size_t(bytes.size()));
    // Each byte is widened as unsigned, so bytes above 0x7F become 128..255 rather than negative
    // values.
    for (char b : bytes)
        inhalt.push_back(wchar_t(static_cast<unsigned char>(b)));

    ZXing::BitMatrix matrix;
    try {
        // No setEncoding: that would add an ECI segment the reader does not expect.
        // Level 1 of zxing's 0..8 scale is QR level L.
        matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(4).setEccLevel(1).encode(inhalt, 0, 0);
    } catch (const std::exception& e) {
        throw kav::Fehler(QStringLiteral("Der QR-Code kann nicht erzeugt werden: %1").arg(QString::fromUtf8(e.what())));
    }

    QImage bild(matrix.width(), matrix.height(), QImage::Format_RGB32);
    for (int r = 0; r < matrix.height(); ++r) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(r));
        // matrix.get takes the column first, then the row.
        for (int c = 0; c < matrix.width(); ++c)
            zeile[c] = matrix.get(c, r) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return bild;
}

void zeichnen(QPainter& painter, const QRect& ziel, const QImage& code)
{
    painter.save();
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(ziel, code);
    painter.restore();
}

} // namespace kav::qr
