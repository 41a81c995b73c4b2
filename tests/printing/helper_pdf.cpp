/*
 * Reads PDFs back for layout tests and writes a document to PDF through a QPrinter. pdftotext
 * supplies word boxes, which are converted to 0.01 mm so they compare directly with the drawing
 * code's coordinates. pdftoppm rasterises a page to grey for ZXing to read the QR code. hoehe
 * gives the expected text heights in the same unit.
 */
#include "helper_pdf.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QFile>
#include <QFont>
#include <QImageReader>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace kavtest {

namespace {
// Waits up to 60 s. A timeout or nonzero exit code only logs stderr; whatever stdout held is still
// returned.
QByteArray ausfuehren(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning() << programm << argumente << p.readAllStandardError();
    return p.readAllStandardOutput();
}
} // namespace

QList<Wort> pdfWoerter(const QString& pdf)
{
    const QString text = QString::fromUtf8(ausfuehren(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    static const QRegularExpression re(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Wort> woerter;
    // Points to 0.01 mm: 72 pt are 25.4 mm, so 72 pt become 2540 and 12 pt about 423.3.
    const double f = 2540.0 / 72.0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        QString w = m.captured(5);
        // pdftotext escapes these characters in its HTML output; the words are compared as plain
        // text.
        w.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        woerter.append({w, m.captured(1).toDouble() * f, m.captured(2).toDouble() * f, m.captured(3).toDouble() * f,
                        m.captured(4).toDouble() * f});
    }
    return woerter;
}

// Returns the nr-th word, counting from 0, whose text matches exactly; nr counts down only on
// matches, so nr 1 gives the second match. When there is none, it only warns, and the box at -1e9
// makes every position check on it fail.
Wort wort(const QList<Wort>& woerter, const QString& text, int nr)
{
    for (const Wort& w : woerter)
        if (w.text == text && nr-- == 0)
            return w;
    qWarning() << "word not on the page:" << text;
    return {text, -1e9, -1e9, -1e9, -1e9};
}

bool hat(const QList<Wort>& woerter, const QString& text)
{
    return std::any_of(woerter.begin(), woerter.end(), [&](const Wort& w) { return w.text == text; });
}

// Looks for the name of the JPEG filter anywhere in the raw file bytes. An unreadable file aborts
// the test run.
bool hatJpeg(const QString& pdf)
{
    QFile f(pdf);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("%s cannot be read", qPrintable(pdf));
    return f.readAll().contains("/DCTDecode");
}

// -singlefile writes only the first page, to basis plus ".png". The temporary directory is removed
// on return, after the image has been loaded.
QImage pdfBild(const QString& pdf, int dpi)
{
    QTemporaryDir dir;
    const QString basis = dir.filePath(QStringLiteral("seite"));
    ausfuehren(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                            QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, basis});
    // Lifts the image reader's allocation limit, which large rasters at high dpi can exceed.
    QImageReader::setAllocationLimit(0);
    return QImage(basis + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

QRGelesen qrLesen(const QImage& bild)
{
    const QImage grau = bild.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    // The stride is passed because Qt pads each scanline, so width alone would misread rows.
    const ZXing::ImageView view(grau.constBits(), grau.width(), grau.height(), ZXing::ImageFormat::Lum,
                                int(grau.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    QRGelesen g;
    g.gefunden = r.isValid();
    if (g.gefunden) {
        const auto& b = r.bytes();
        g.bytes = QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
        g.eci = r.hasECI();
        g.stufe = QString::fromStdString(r.ecLevel());
    }
    return g;
}

// Prints the document at high resolution onto a one-page PDF; the painter finishes the file when
// it is destroyed at the end of the function.
void dokumentDrucken(const kav::druck::AuftragsDokument& dok, const QString& pdf, QPageSize papier)
{
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(pdf);
    drucker.setPageSize(papier);
    // Full page puts the origin at the paper's corner, the same origin as the word boxes.
    drucker.setFullPage(true);
    QPainter p(&drucker);
    kav::druck::aufEinheitenStellen(p, drucker.logicalDpiX());
    const QSizeF mm = papier.size(QPageSize::Millimeter);
    // The page rectangle is in 0.01 mm: A4's 210 by 297 mm give 21000 by 29700.
    kav::druck::zeichneAuftrag(p, drucker.logicalDpiX(), QRect(0, 0, int(mm.width() * 100), int(mm.height() * 100)), dok);
}

// Measures the font's line height at 1000 px to get its ratio to the size, then converts points to
// 0.01 mm. For 10 pt that is about 352.8 times the ratio, rounded to the nearest whole unit.
int hoehe(int punkt)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(1000);
    const double em = QFontMetricsF(f).height() / 1000.0;
    return int(std::lround(punkt * 2540.0 / 72.0 * em));
}

} // namespace kavtest
