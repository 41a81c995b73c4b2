/*
 * Tests the QR encoder kav::qr and the window TDlg_QRCode. The encoder turns text into payload
 * bytes (Latin-1 where possible, otherwise UTF-8) and then into a one-pixel-per-module image with
 * a four-module white border. The window encodes QRCode_Text each time it is shown, paints it, and
 * prints it through the shared printer from kav::druck::Drucker(). Antwort answers that printer's
 * dialog in place of a user. Printed output goes to PDF files in a temporary folder and is
 * measured and decoded there. cleanup calls FreeMandantObjects after each test.
 */
#include "helper_pdf.h"
#include "printing/druckerdialoge.h"
#include "printing/druckvorschauseite.h"
#include "printing/qrcode.h"
#include "printing/qrencoder.h"
#include "settings/mandant.h"
#include "testsupport/scriptedboxes.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Fixed payloads whose lengths, 79 and 187, are checked in bitmapSizes, which keeps the expected
// symbol versions honest. kBeispiel holds only Latin-1 characters.
const QString kLeer = QStringLiteral("xxxxx; ;  0,00   ;    ; ;0,00;0,00;0,00;0,00;0;0;0,00;0,00;0,00;0,00;0,0;0,0; ;");
const QString kBeispiel = QStringLiteral(
    "xxxxx;Anna Beispiel;Hersteller Einstaerke 1,60 klar Super 65;Lieferant Linie Modell schwarz 52;05.09.2024;"
    "+1,25;-0,50;-0,75;0,00;90;0;2,00;2,00;32,00;31,50;22,0;22,5;GleitsichtEtui, blau;");

// Answers the print dialog without showing it.
class Antwort : public kav::druck::Druckerdialoge {
public:
    // Counts how often it is asked and gives a fixed answer. It leaves the printer and the page
    // range untouched.
    explicit Antwort(bool ok) : m_ok(ok) {}
    bool drucken(QPrinter&, QWidget*, int, int, bool, int&, int&) override { ++gefragt; return m_ok; }
    int gefragt = 0;
private:
    bool m_ok;
};

} // namespace

class TstQRCode : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Configures and returns the one shared printer, so the resolution set here is what the window
    // later reads for its pixel sizes.
    static QPrinter& pdfDrucker(const QString& datei, int dpi = 1200)
    {
        QPrinter& d = kav::druck::Drucker();
        d.setOutputFormat(QPrinter::PdfFormat);
        d.setOutputFileName(datei);
        d.setResolution(dpi);
        return d;
    }

private slots:
    void initTestCase() { kavtest::useGermanLocale(); }
    void cleanup() { FreeMandantObjects(); }

    void byteForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain") << QStringLiteral("A;b;") << QByteArray("A;b;");
        // Every character fits Latin-1, so each one is a single byte.
        QTest::newRow("umlauts one byte each") << QStringLiteral("Größe;") << QByteArray("Gr\xF6\xDF" "e;");
        // The euro sign is beyond Latin-1, so the whole text becomes UTF-8 behind a byte order
        // mark, and the ä takes two bytes as well.
        QTest::newRow("one char beyond Latin-1 makes all UTF-8")
            << QStringLiteral("ä€") << QByteArray("\xEF\xBB\xBF\xC3\xA4\xE2\x82\xAC");
    }
    void byteForms()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(kav::qr::nutzbytes(text), bytes);
        // The symbol itself carries exactly those bytes, without ECI, at level L.
        const QImage bild = kav::qr::kodieren(text).scaled(400, 400, Qt::KeepAspectRatio, Qt::FastTransformation);
        const auto g = kavtest::qrLesen(bild);
        QVERIFY(g.gefunden);
        QCOMPARE(g.bytes, bytes);
        QVERIFY(!g.eci);
        QCOMPARE(g.stufe, QStringLiteral("L"));
    }

    void bitmapSizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("laenge");
        QTest::addColumn<int>("seite");
        // Version v has 17 + 4v modules. Version 5 has 37, plus 4 quiet modules on each side,
        // giving 45. Version 8 has 49, giving 57.
        QTest::newRow("empty order, version 5") << kLeer << 79 << 45;
        QTest::newRow("worked example, version 8") << kBeispiel << 187 << 57;
    }
    void bitmapSizes()
    {
        QFETCH(QString, text);
        QFETCH(int, laenge);
        QFETCH(int, seite);
        QCOMPARE(text.size(), laenge);
        // One pixel per module, so the image side equals the module count including the quiet
        // zone.
        const QImage b = kav::qr::kodieren(text);
        QCOMPARE(b.size(), QSize(seite, seite));
        // Black and white only; the quiet zone of four modules is white.
        for (int y = 0; y < seite; ++y)
            for (int x = 0; x < seite; ++x) {
                const QRgb p = b.pixel(x, y);
                QVERIFY(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255));
                if (x < 4 || y < 4 || x >= seite - 4 || y >= seite - 4)
                    QCOMPARE(p, qRgb(255, 255, 255));
            }
        // The finder pattern's corner starts right inside the quiet zone.
        QCOMPARE(b.pixel(4, 4), qRgb(0, 0, 0));
    }

    void emptyTextGivesNoCode()
    {
        QVERIFY(kav::qr::kodieren(QString()).isNull());
    }

    void windowEncodesTheTextSetBeforeEachShowing()
    {
        kavtest::TestHome home;
        QDir().mkpath(home.appDataPath() + QStringLiteral("M1"));
        TDlg_QRCode dlg;
        dlg.FormCreate();
        QVERIFY(dlg.QRCode_Text.isEmpty());
        QVERIFY(dlg.QRCodeBitmap.isNull());
        dlg.QRCode_Text = kBeispiel;
        dlg.show();
        QCOMPARE(dlg.QRCodeBitmap.size(), QSize(57, 57));
        // Painted from the top-left corner at 270 / 57 pixels per module.
        const QImage bild = dlg.PaintBox1->grab().toImage();
        // The first dark module starts after four quiet modules: 4 * 270 / 57 = 18 in integer
        // arithmetic, and 2 pixels more lands inside it.
        QCOMPARE(bild.pixelColor(4 * 270 / 57 + 2, 4 * 270 / 57 + 2), QColor(Qt::black));
        QCOMPARE(bild.pixelColor(1, 1), QColor(Qt::white));
        dlg.close();
        dlg.QRCode_Text = kLeer;
        dlg.show();
        QCOMPARE(dlg.QRCodeBitmap.size(), QSize(45, 45));
        QImage fremd;
        // Make_QRCode fills any image passed to it with the same symbol as the window's own
        // bitmap.
        dlg.Make_QRCode(fremd);
        QCOMPARE(fremd, dlg.QRCodeBitmap);
        dlg.close();
        dlg.FormDestroy();
    }

    // A text no code can hold: the error box as the window opens, and the window without a
    // code; the error never unwinds through Qt's showing of the window.
    void aTextNoCodeHoldsIsReportedOnShowing()
    {
        kavtest::TestHome home;
        QDir().mkpath(home.appDataPath() + QStringLiteral("M1"));
        kavtest::ScriptedBoxes boxen;
        TDlg_QRCode dlg;
        dlg.FormCreate();
        // 3000 bytes exceed the largest QR symbol, version 40 at level L, which holds 2953 bytes.
        dlg.QRCode_Text = QString(3000, QLatin1Char('x'));
        dlg.show();
        QVERIFY(dlg.isVisible());
        QCOMPARE(boxen.boxes().size(), 1);
        QVERIFY2(boxen.last().text.startsWith("Der QR-Code kann nicht erzeugt werden: "), qPrintable(boxen.last().text));
        QVERIFY(dlg.QRCodeBitmap.isNull());
        dlg.close();
        dlg.FormDestroy();
    }

    void printerPixels_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("pixel");
        QTest::newRow("600 dpi") << 600 << 1063;
        QTest::newRow("300 dpi") << 300 << 531;
        QTest::newRow("1200 dpi") << 1200 << 2126;
    }
    // A 4.5 cm side converted at the printer's resolution and rounded. At 600 dpi, 45 / 25.4 * 600
    // = 1062.99, which rounds to 1063. At 300 dpi, 531.50 rounds to 531, and at 1200 dpi, 2125.98
    // rounds to 2126.
    void printerPixels()
    {
        QFETCH(int, dpi);
        QFETCH(int, pixel);
        kavtest::TestHome home;
        QDir().mkpath(home.appDataPath() + QStringLiteral("M1"));
        TDlg_QRCode dlg;
        pdfDrucker(m_dir.filePath(QStringLiteral("px.pdf")), dpi);
        QCOMPARE(dlg.Get_PixelX(4.5), pixel);
        QCOMPARE(dlg.Get_PixelY(4.5), pixel);
    }

    // The code printed alone is a 4.5 cm square, quiet zone included, also when an order
    // document went to the same printer before.
    void printedSquareMeasures45mm_data()
    {
        QTest::addColumn<bool>("dokumentVorher");
        QTest::newRow("first job") << false;
        QTest::newRow("after a document") << true;
    }
    void printedSquareMeasures45mm()
    {
        QFETCH(bool, dokumentVorher);
        kavtest::TestHome home;
        QDir().mkpath(home.appDataPath() + QStringLiteral("M1"));
        TDlg_QRCode dlg;
        dlg.FormCreate();
        dlg.QRCode_Text = kBeispiel;
        dlg.Update_QRCode();
        if (dokumentVorher) {
            pdfDrucker(m_dir.filePath(QStringLiteral("dokument.pdf")));
            TPrintPreview vorschau;
            // A one-page document printed on the same shared printer first, so any state that job
            // leaves must not change the square's size.
            vorschau.SetSeite([](QPainter& p, int) { p.drawRect(QRect(1000, 1000, 5000, 5000)); });
            vorschau.PrintPages(kav::druck::Drucker(), 1, 1, QStringLiteral("Seite"));
        }
        const QString pdf = m_dir.filePath(QStringLiteral("quadrat.pdf"));
        pdfDrucker(pdf);
        Antwort ja(true);
        kav::druck::setzeDruckerdialoge(&ja);
        dlg.show();
        dlg.BTN_DruckenClick();
        kav::druck::setzeDruckerdialoge(nullptr);
        QCOMPARE(ja.gefragt, 1);
        // Printing closes the window.
        QVERIFY(!dlg.isVisible());

        // The 49 modules of the symbol take 49 / 57 of the 45 mm square.
        const QImage seite = kavtest::pdfBild(pdf, 600);
        // Bounding box of the dark pixels. Each scan-line byte counts as one gray level, and
        // anything below 128 counts as a module.
        int x1 = seite.width(), y1 = seite.height(), x2 = -1, y2 = -1;
        for (int y = 0; y < seite.height(); ++y) {
            const uchar* z = seite.constScanLine(y);
            for (int x = 0; x < seite.width(); ++x)
                if (z[x] < 128) {
                    x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
                }
        }
        // The white quiet zone leaves no dark pixels, so only the 49 of 57 modules show: 45 * 49 /
        // 57 = 38.68 mm.
        const double soll = 45.0 * 49 / 57;
        // At 600 dpi one pixel is 25.4 / 600 mm.
        const double breit = (x2 - x1 + 1) * 25.4 / 600;
        const double hoch = (y2 - y1 + 1) * 25.4 / 600;
        QVERIFY2(std::abs(breit - soll) < 0.1, qPrintable(QString::number(breit)));
        QVERIFY2(std::abs(hoch - soll) < 0.1, qPrintable(QString::number(hoch)));
        // And it reads back, its modules stored losslessly.
        QVERIFY(!kavtest::hatJpeg(pdf));
        const auto g = kavtest::qrLesen(kavtest::pdfBild(pdf, 200));
        QVERIFY(g.gefunden);
        QCOMPARE(g.bytes, kBeispiel.toLatin1());
        dlg.FormDestroy();
    }

    void cancellingThePrintDialogClosesWithoutPrinting()
    {
        kavtest::TestHome home;
        QDir().mkpath(home.appDataPath() + QStringLiteral("M1"));
        TDlg_QRCode dlg;
        dlg.FormCreate();
        dlg.QRCode_Text = kLeer;
        const QString pdf = m_dir.filePath(QStringLiteral("nie.pdf"));
        pdfDrucker(pdf);
        Antwort nein(false);
        kav::druck::setzeDruckerdialoge(&nein);
        dlg.show();
        // With a refused dialog the window still closes, and no PDF file is ever written.
        QTest::mouseClick(dlg.BTN_Drucken, Qt::LeftButton);
        kav::druck::setzeDruckerdialoge(nullptr);
        QCOMPARE(nein.gefragt, 1);
        QVERIFY(!dlg.isVisible());
        QVERIFY(!QFile::exists(pdf));
        dlg.FormDestroy();
    }
};

QTEST_MAIN(TstQRCode)
#include "tst_qrcode.moc"
