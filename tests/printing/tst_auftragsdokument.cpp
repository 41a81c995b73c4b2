/*
 * Tests the order document's drawing by printing it to PDF and reading the words back with their
 * boxes in 0.01 mm. Each check rebuilds an expected coordinate from layout constants plus hoehe
 * line heights and compares it within kGenau or kBreit. Other cases decode the printed QR code,
 * switch the paper medium, drop most data, and check the margin helper. Word lookups take the
 * first match unless a count is given, so repeated texts are picked by their order on the page.
 */
#include "helper_pdf.h"
#include "printing/auftragsdokument.h"
#include "printing/qrencoder.h"
#include "testsupport/testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

using kavtest::hoehe;
using kavtest::Wort;

namespace {

// Left-anchored texts: a few hundredths of a millimetre.
constexpr double kGenau = 3;
// Right-aligned and centred texts also carry the rounding of the measured width.
constexpr double kBreit = 6;

// QR payload for the first data row and the full-order test. Its fields follow the order's values,
// but the QR code encodes only this string.
const QString kPayload = QStringLiteral(
    "xxxxx;Anna Beispiel;Hersteller Einstaerke 1,60 klar Super 65;Lieferant Linie Modell schwarz 52;05.09.2024;"
    "+1,25;-0,50;-0,75;0,00;90;0;2,00;2,00;32,00;31,50;22,0;22,5;GleitsichtEtui, blau;");

// Fills every tenant field, so every letterhead, phone and web line is drawn.
TMandantData vollerMandant()
{
    TMandantData m;
    m.Firma = QStringLiteral("Optik Sonnenschein");
    m.Vorname = QStringLiteral("Petra");
    m.Name = QStringLiteral("Sommer");
    m.Strasse = QStringLiteral("Lindenallee 12");
    m.Plz = QStringLiteral("10115");
    m.Ort = QStringLiteral("Berlin");
    m.Telefon = QStringLiteral("030-1234567");
    m.Mobil = QStringLiteral("0171-99");
    m.Telefax = QStringLiteral("030-1234568");
    m.Email = QStringLiteral("info@optik.example");
    m.Internet = QStringLiteral("www.optik.example");
    return m;
}

kav::druck::AuftragsWerte volleWerte()
{
    kav::druck::AuftragsWerte w;
    w.ANREDE = QStringLiteral("Frau");
    w.VORNAME = QStringLiteral("Anna");
    w.NAME = QStringLiteral("Beispiel");
    w.STRASSE = QStringLiteral("Gartenweg 3");
    w.PLZ = QStringLiteral("14467");
    w.ORT = QStringLiteral("Potsdam");
    w.AUFTRAGDATUM = QDate(2024, 9, 5);
    w.ANR = 4711;
    w.KNR = 815;
    w.SPHR = 1.25, w.SPHL = -0.5, w.CYLR = -0.75, w.ACHSER = 90, w.ADDR = 2, w.ADDL = 2;
    // NPDR 123.456 is checked in the table as "123,50".
    w.NPDR = 123.456, w.NPDL = 31.5, w.NTHR = 22, w.NTHL = 22.5, w.VISUSR = 1.2, w.HSAR = 12;
    w.BRILLENART = QStringLiteral("Gleitsicht");
    w.GLASHERSTELLER = QStringLiteral("Hersteller");
    w.GLASBEZEICHR = QStringLiteral("Einstaerke");
    w.GLASBEZEICHL = QStringLiteral("Zweistaerke");
    w.GLASVERGUETR = QStringLiteral("Super");
    w.GLASVERGUETL = QStringLiteral("Super");
    w.GLASGROESR = QStringLiteral("65");
    w.GLASFARBEL = QStringLiteral("braun");
    w.FASSUNGLIEFERANT = QStringLiteral("Lieferant");
    w.FASSUNGLINIE = QStringLiteral("Linie");
    w.FASSUNGMODELL = QStringLiteral("Modell");
    w.FASSUNGGROESSE = QStringLiteral("52");
    w.FASSUNGFARBE = QStringLiteral("schwarz");
    return w;
}

} // namespace

// All PDFs of one run go into m_dir, which lives as long as the test object.
class TstAuftragsdokument : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Prints the document to a file named in the shared temporary directory and returns its words.
    QList<Wort> drucken(const kav::druck::AuftragsDokument& dok, const QString& name)
    {
        const QString pdf = m_dir.filePath(name);
        kavtest::dokumentDrucken(dok, pdf);
        return kavtest::pdfWoerter(pdf);
    }

private slots:
    // The German locale makes dates and decimals print as "05.09.2024" and "+1,25", the forms the
    // checks search for.
    void initTestCase() { kavtest::useGermanLocale(); }

    // A4, blank sheet, full tenant and order, with the eyeglass pass.
    void blankSheetFullOrder()
    {
        kav::druck::AuftragsDokument dok;
        dok.mandant = vollerMandant();
        dok.werte = volleWerte();
        dok.Medium = 1;
        dok.QRCode = true;
        dok.qrBild = kav::qr::kodieren(kPayload);
        const auto w = drucken(dok, QStringLiteral("voll.pdf"));

        // Letterhead: the firm line ends at RightTextX 19000.
        const Wort sonnenschein = kavtest::wort(w, QStringLiteral("Sonnenschein"));
        QVERIFY(std::abs(sonnenschein.x2 - 19000) <= kBreit);
        QVERIFY(std::abs(sonnenschein.y1 - 1333) <= kGenau);
        // Each letterhead line starts one text height plus a gap below the last: the street line
        // at 1333 + hoehe(24) + 100.
        int y = 1333 + hoehe(24) + 100;
        const Wort linden = kavtest::wort(w, QStringLiteral("Lindenallee"));
        QVERIFY(std::abs(linden.y1 - y) <= kGenau);
        const Wort ort = kavtest::wort(w, QStringLiteral("Berlin"));
        // The street and town lines start at one x; the longer ends at RightTextX.
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("10115")).x1 - linden.x1) <= kGenau);
        // Whichever of the street and town lines is longer must end at 19000.
        QVERIFY(std::abs(std::max(ort.x2, kavtest::wort(w, QStringLiteral("12")).x2) - 19000) <= kBreit);
        y += hoehe(12) + 100;
        QVERIFY(std::abs(ort.y1 - y) <= kGenau);
        y += hoehe(12) + 125;
        const Wort tel = kavtest::wort(w, QStringLiteral("030-1234567"));
        const Wort mobil = kavtest::wort(w, QStringLiteral("0171-99"));
        const Wort fax = kavtest::wort(w, QStringLiteral("030-1234568"));
        QVERIFY(std::abs(tel.y1 - y) <= kGenau);
        QVERIFY(std::abs(mobil.y1 - (y + hoehe(10) + 100)) <= kGenau);
        QVERIFY(std::abs(fax.y1 - (y + 2 * (hoehe(10) + 100))) <= kGenau);
        QVERIFY(std::abs(mobil.x1 - tel.x1) <= kGenau);
        QVERIFY(std::abs(std::max({tel.x2, mobil.x2, fax.x2}) - 19000) <= kBreit);
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("Tel:")).x1 - (tel.x1 - 1125)) <= kGenau);
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("Fax:")).x1 - (tel.x1 - 1125)) <= kGenau);
        // Three phone lines of hoehe(10) + 100 each, then 25 more before the mail line.
        y += 3 * (hoehe(10) + 100) + 25;
        const Wort mail = kavtest::wort(w, QStringLiteral("info@optik.example"));
        QVERIFY(std::abs(mail.y1 - y) <= kGenau);
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("E-Mail:")).x1 - (mail.x1 - 1500)) <= kGenau);
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("Internet:")).y1 - (y + hoehe(10) + 100)) <= kGenau);

        // Sender line at LeftColumnX 2500, T + 4500.
        const Wort absender = kavtest::wort(w, QStringLiteral("Optik"), 1);
        // The second "Optik" is the sender line's, since the first is in the letterhead.
        QVERIFY(std::abs(absender.x1 - 2500) <= kGenau);
        QVERIFY(std::abs(absender.y1 - 5500) <= kGenau);
        // Firm, street and place are parted by visible hyphens on that line.
        int striche = 0;
        for (const Wort& x : w)
            if (x.text == QLatin1String("-") && std::abs(x.y1 - absender.y1) <= kGenau)
                ++striche;
        QCOMPARE(striche, 2);

        // Address.
        y = 5500 + hoehe(7) + 2 + 500;
        const Wort frau = kavtest::wort(w, QStringLiteral("Frau"));
        QVERIFY(std::abs(frau.x1 - 2500) <= kGenau);
        QVERIFY(std::abs(frau.y1 - y) <= kGenau);
        y += hoehe(12) + 100;
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("Anna")).y1 - y) <= kGenau);
        y += hoehe(12) + 100;
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("Gartenweg")).y1 - y) <= kGenau);
        y += hoehe(12) + 333;
        const Wort potsdam = kavtest::wort(w, QStringLiteral("14467"));
        QVERIFY(std::abs(potsdam.y1 - y) <= kGenau);
        QVERIFY(std::abs(potsdam.x1 - 2500) <= kGenau);

        // Title and order data.
        const Wort titel = kavtest::wort(w, QStringLiteral("KUNDENAUFTRAG"));
        QVERIFY(std::abs(titel.x1 - 2500) <= kGenau);
        QVERIFY(std::abs(titel.y1 - 11000) <= kGenau);
        const int h10 = hoehe(10);
        // Label and value columns start at 13666 and 17000; rows are one 10 pt line apart from
        // 8111.
        const struct { const char* label; const char* wert; int y; } daten[] = {
            {"Auftragsdatum:", "05.09.2024", 8111},
            {"Auftragsnummer:", "4711", 8111 + h10},
            {"Kundennummer:", "815", 8111 + 2 * h10},
        };
        for (const auto& d : daten) {
            const Wort l = kavtest::wort(w, QString::fromLatin1(d.label));
            const Wort v = kavtest::wort(w, QString::fromLatin1(d.wert));
            QVERIFY(std::abs(l.x1 - 13666) <= kGenau);
            QVERIFY(std::abs(v.x1 - 17000) <= kGenau);
            QVERIFY(std::abs(l.y1 - d.y) <= kGenau);
            QVERIFY(std::abs(v.y1 - d.y) <= kGenau);
        }
        const int yK = 8111 + 2 * h10;

        // Refraction table: every cell centred in its column and row.
        const int yR = 12000 + h10 + 12;
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("Refraktionsdaten:")).y1 - yR) <= kGenau);
        const int y0 = yR + h10 + 12;
        const int h8 = hoehe(8);
        // mitte is a cell's centre relative to 2500 and zeile its row centre relative to y0:
        // header at 250, R at 750, L at 1250.
        const struct { const char* text; int mitte; int zeile; } zellen[] = {
            {"SPH", 1050, 250}, {"CYL", 2150, 250}, {"ACHSE", 3250, 250}, {"ADD", 4300, 250}, {"PD", 5300, 250},
            {"HÖHE", 6300, 250}, {"VISUS", 7450, 250}, {"HSA", 8550, 250}, {"R", 250, 750}, {"L", 250, 1250},
            {"+1,25", 1050, 750}, {"-0,50", 1050, 1250}, {"-0,75", 2150, 750}, {"90°", 3250, 750},
            {"123,50", 5300, 750}, {"31,50", 5300, 1250}, {"22,0", 6300, 750}, {"22,5", 6300, 1250},
            {"1,20", 7450, 750}, {"12,00", 8550, 750},
        };
        for (const auto& z : zellen) {
            const Wort c = kavtest::wort(w, QString::fromUtf8(z.text));
            QVERIFY2(std::abs(c.mitteX() - (2500 + z.mitte)) <= kBreit, z.text);
            // For a centred 8 pt cell the top is half a text height above the row centre: y0 + 750
            // - h8/2 for row R.
            QVERIFY2(std::abs(c.y1 - (y0 + z.zeile - h8 / 2)) <= kGenau, z.text);
        }

        // Items.
        const int y1 = y0 + 3250;
        // The header row is centred 250 inside a band that starts 500 after y1, hence the half 10
        // pt line subtracted.
        const int yH = y1 + 500 - 250 - h10 / 2;
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("Pos.")).mitteX() - 3000) <= kBreit);
        const Wort bez = kavtest::wort(w, QStringLiteral("Bezeichnung"));
        QVERIFY(std::abs(bez.x1 - 4000) <= kGenau);
        QVERIFY(std::abs(bez.y1 - yH) <= kGenau);
        y = yH + 583;
        const Wort art = kavtest::wort(w, QStringLiteral("Gleitsicht"));
        QVERIFY(std::abs(art.x1 - 4000) <= kGenau);
        QVERIFY(std::abs(art.y1 - y) <= kGenau);
        y += 500;
        const Wort glasR = kavtest::wort(w, QStringLiteral("[R]:"));
        QVERIFY(std::abs(glasR.y1 - y) <= kGenau);
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("Brillenglas")).x1 - 4000) <= kGenau);
        const Wort eins = kavtest::wort(w, QStringLiteral("1"));
        // Position numbers are right-aligned, so their right edge sits at 3000.
        QVERIFY(std::abs(eins.x2 - 3000) <= kBreit);
        QVERIFY(std::abs(eins.y1 - y) <= kGenau);
        // The detail line stands under the lens maker.
        const Wort hersteller = kavtest::wort(w, QStringLiteral("Hersteller"));
        const Wort groesse = kavtest::wort(w, QStringLiteral("Größe:"));
        QVERIFY(std::abs(groesse.x1 - hersteller.x1) <= kGenau);
        QVERIFY(std::abs(groesse.y1 - (y + 438)) <= kGenau);
        // The right lens has no colour, so any "Farbe:" found must belong to a lower line.
        QVERIFY(!kavtest::hat(w, QStringLiteral("Farbe:")) || kavtest::wort(w, QStringLiteral("Farbe:")).y1 > y + 438);
        y += 438 + 500;
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("[L]:")).y1 - y) <= kGenau);
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("2")).x2 - 3000) <= kBreit);
        // Only the colour: the detail line begins with "Farbe: ".
        const Wort farbeL = kavtest::wort(w, QStringLiteral("Farbe:"));
        QVERIFY(std::abs(farbeL.y1 - (y + 438)) <= kGenau);
        // The second "Hersteller" is the left lens's, so its detail line must start under it.
        QVERIFY(std::abs(farbeL.x1 - kavtest::wort(w, QStringLiteral("Hersteller"), 1).x1) <= kGenau);
        y += 438 + 500;
        const Wort fassung = kavtest::wort(w, QStringLiteral("Brillenfassung:"));
        QVERIFY(std::abs(fassung.y1 - y) <= kGenau);
        // The second "3" is taken because the first is in "Gartenweg 3".
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("3"), 1).x2 - 3000) <= kBreit);
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("Lieferant")).y1 - y) <= kGenau);

        // The eyeglass pass caption centred under the QR box.
        const Wort pass = kavtest::wort(w, QStringLiteral("Brillenpass"));
        // Centred in the box from 14666 to 18000: its middle is 16333.
        QVERIFY(std::abs(pass.mitteX() - (14666 + (18000 - 14666) / 2)) <= kBreit);
        QVERIFY(std::abs(pass.y1 - (y1 - 2000)) <= kGenau);
        // The caption must lie clearly below the last order data line.
        QVERIFY(yK + 1000 < pass.y1);
    }

    // The page's QR code reads back as exactly the payload's bytes, in byte mode without
    // ECI, at level L; its modules go to the PDF losslessly, never as JPEG.
    void qrCodeOnThePageDecodes_data()
    {
        // The payloads cover plain text, umlauts and a character outside Latin-1; each must decode
        // to nutzbytes of the same payload.
        QTest::addColumn<QString>("payload");
        QTest::newRow("worked example") << kPayload;
        QTest::newRow("umlauts as single bytes") << QStringLiteral("Jürgen;Größe;");
        QTest::newRow("a character beyond Latin-1") << QStringLiteral("Zoë;Preis 5 €;Müller;");
    }
    void qrCodeOnThePageDecodes()
    {
        QFETCH(QString, payload);
        kav::druck::AuftragsDokument dok;
        dok.mandant = vollerMandant();
        dok.werte = volleWerte();
        dok.QRCode = true;
        dok.qrBild = kav::qr::kodieren(payload);
        const QString pdf = m_dir.filePath(QStringLiteral("qr.pdf"));
        kavtest::dokumentDrucken(dok, pdf);
        // Checked on the file before rasterising; a JPEG stream would blur the modules.
        QVERIFY(!kavtest::hatJpeg(pdf));
        const auto gelesen = kavtest::qrLesen(kavtest::pdfBild(pdf, 300));
        QVERIFY(gelesen.gefunden);
        // Compared with the encoder's own byte form of the payload, not with the payload's UTF-8.
        QCOMPARE(gelesen.bytes, kav::qr::nutzbytes(payload));
        QVERIFY(!gelesen.eci);
        QCOMPARE(gelesen.stufe, QStringLiteral("L"));
    }

    void letterheadPaperLeavesTheHeadOff()
    {
        kav::druck::AuftragsDokument dok;
        dok.mandant = vollerMandant();
        dok.werte = volleWerte();
        // Medium 2 is letterhead paper: nothing may start above the sender line at 5500.
        dok.Medium = 2;
        const auto w = drucken(dok, QStringLiteral("brief.pdf"));
        for (const Wort& x : w)
            QVERIFY2(x.y1 >= 5500 - kGenau, qPrintable(x.text));
        QVERIFY(!kavtest::hat(w, QStringLiteral("Sonnenschein")));
        QVERIFY(!kavtest::hat(w, QStringLiteral("Lindenallee")));
        // The salutation stands where it stands on a blank sheet.
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("Frau")).y1 - (5500 + hoehe(7) + 2 + 500)) <= kGenau);
        // Without the QR choice there is no caption and no code.
        QVERIFY(!kavtest::hat(w, QStringLiteral("Brillenpass")));
        // The QR search runs on a 150 dpi raster of the same file.
        QVERIFY(!kavtest::qrLesen(kavtest::pdfBild(m_dir.filePath(QStringLiteral("brief.pdf")), 150)).gefunden);
    }

    void anyStoredMediumButTwoIsABlankSheet()
    {
        kav::druck::AuftragsDokument dok;
        dok.mandant = vollerMandant();
        // Any medium other than 2, here 7, must still print the letterhead.
        dok.Medium = 7;
        QVERIFY(kavtest::hat(drucken(dok, QStringLiteral("sieben.pdf")), QStringLiteral("Sonnenschein")));
    }

    // A sparse tenant and a sparse order.
    void sparseTenantAndOrder()
    {
        kav::druck::AuftragsDokument dok;
        dok.mandant.Vorname = QStringLiteral("Petra");
        dok.mandant.Name = QStringLiteral("Sommer");
        dok.mandant.Mobil = QStringLiteral("0171-99");
        dok.werte.VORNAME = QStringLiteral("Anna");
        dok.werte.NAME = QStringLiteral("Beispiel");
        dok.werte.PLZ = QStringLiteral("14467");
        dok.werte.FASSUNGMODELL = QStringLiteral("Modell");
        dok.werte.GLASGROESR = QStringLiteral("65");
        const auto w = drucken(dok, QStringLiteral("sparsam.pdf"));

        // No firm: first name and name head the letterhead and the sender line.
        const Wort sommer = kavtest::wort(w, QStringLiteral("Sommer"));
        QVERIFY(std::abs(sommer.x2 - 19000) <= kBreit);
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("Petra"), 1).x1 - 2500) <= kGenau);
        // No street: the empty postcode-and-town line is still there, so the phone block
        // sits two 12 pt lines lower; the one phone set is the first line.
        const Wort mobil = kavtest::wort(w, QStringLiteral("0171-99"));
        QVERIFY(std::abs(mobil.y1 - (1333 + hoehe(24) + 100 + hoehe(12) + 125)) <= kGenau);
        QVERIFY(std::abs(mobil.x2 - 19000) <= kBreit);
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("Mobil:")).x1 - (mobil.x1 - 1125)) <= kGenau);
        // No salutation: the name stands in its place; a postcode without a town is not printed.
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("Anna")).y1 - (5500 + hoehe(7) + 2 + 500)) <= kGenau);
        QVERIFY(!kavtest::hat(w, QStringLiteral("14467")));
        // A lens size without designation gives no line; a lone frame line is number 1.
        QVERIFY(!kavtest::hat(w, QStringLiteral("[R]:")));
        QVERIFY(!kavtest::hat(w, QStringLiteral("65")));
        const Wort fassung = kavtest::wort(w, QStringLiteral("Brillenfassung:"));
        const Wort eins = kavtest::wort(w, QStringLiteral("1"));
        // Compared after rounding, so the number and the frame label share a line.
        QCOMPARE(std::lround(eins.y1), std::lround(fassung.y1));
        // Empty refraction values print as zeros.
        QVERIFY(kavtest::hat(w, QStringLiteral("0°")));
        // Each zero form matches the format of a table column that was left empty.
        QVERIFY(kavtest::hat(w, QStringLiteral("0,0")));
        QVERIFY(kavtest::hat(w, QStringLiteral("0,00")));
        QVERIFY(kavtest::hat(w, QStringLiteral("0")));
    }

    void pageBoundsAfterMargin()
    {
        // The A4 page in 0.01 mm loses 1000, that is 10 mm, on every side.
        QCOMPARE(kav::druck::seitenRandInnen(QRect(0, 0, 21000, 29700)), QRect(QPoint(1000, 1000), QPoint(20000, 28700)));
    }
};

// Creates the application and runs every private slot of the class in order.
QTEST_MAIN(TstAuftragsdokument)
#include "tst_auftragsdokument.moc"
