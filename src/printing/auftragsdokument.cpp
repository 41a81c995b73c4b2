/*
 * Lays out and draws the one-page customer order on any QPainter in units of 0.01 mm. werteAus
 * copies the current customer and order records into AuftragsWerte, turning null columns into
 * empty texts, 0 or an invalid date. A caller first scales the painter with aufEinheitenStellen
 * and then calls zeichneAuftrag. zeichneAuftrag works inside the 1 cm margin from seitenRandInnen
 * and draws through a Leinwand, which keeps the current font and its metrics. Most positions are
 * fixed offsets from the margin's corners; the letterhead, the address and the item list grow with
 * the lines they hold.
 */
#include "printing/auftragsdokument.h"

#include "database/dataset.h"
#include "database/zahlformat.h"
#include "printing/qrencoder.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace kav::druck {
namespace {

// A float column as stored; the number formats round this exact value once.
double zahlAus(const kav::db::Feld& f) { return f.IsNull() ? 0.0 : double(f.AsFloat()); }

// Null columns read as an empty text, which the layout treats as absent through gesetzt.
QString textAus(const kav::db::Dataset& ds, const char* name)
{
    const kav::db::Feld& f = ds.FieldByName(QString::fromLatin1(name));
    return f.IsNull() ? QString() : f.AsString();
}

// The sender line's separator: a soft hyphen between blanks was meant to show as a
// hyphen, but Qt draws a soft hyphen as nothing; the page shows the hyphen itself.
const QString kTrenner = QStringLiteral(" - ");

// The page canvas: texts placed by their top-left corner, sizes in points, in 0.01 mm.
class Leinwand {
public:
    // A dpi of zero or less falls back to 96, so the division in schrift always has a positive
    // divisor.
    Leinwand(QPainter& p, int dpi) : m_p(p), m_dpi(dpi > 0 ? dpi : 96)
    {
        // The families are tried in the order listed, so the page uses the first one installed.
        m_font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
        m_font.setHintingPreference(QFont::PreferNoHinting);
        m_font.setKerning(false);
        // Sets a 10-point font and real metrics before any text is measured; m_fm starts from a
        // default QFont.
        schrift(10);
    }

    // Every width and height the canvas reports belongs to the font set last, so a caller that
    // changes the size must change it back before measuring again, as position does with 8 and 10.
    // Example: at dpi 96 a 10-point font gets a point size of 10 * 2540 / 96 ≈ 264.6.
    void schrift(int punkt, bool kursiv = false)
    {
        // Under the painter's 0.01 mm transform a font of P points is P * 2540 / 72 units high.
        m_font.setPointSizeF(punkt * 2540.0 / m_dpi);
        m_font.setItalic(kursiv);
        m_p.setFont(m_font);
        // Metrics are taken for the painter's device rather than for the screen.
        m_fm = QFontMetricsF(m_font, m_p.device());
    }

    // Widths and heights are rounded to whole units; mitte then halves them with integer division.
    int breite(const QString& s) const { return int(std::lround(m_fm.horizontalAdvance(s))); }
    int hoehe() const { return int(std::lround(m_fm.height())); }

    // y is the top of the text; adding the ascent gives the baseline that drawText expects.
    void text(int x, int y, const QString& s) { m_p.drawText(QPointF(x, y + m_fm.ascent()), s); }
    // Right-aligns the text so that it ends at x.
    void rechts(int x, int y, const QString& s) { text(x - breite(s), y, s); }
    // Centres the text on (x, y) in both directions; e.g. a text 300 wide and 200 high at (1000,
    // 500) gets its top-left corner at (850, 400).
    void mitte(int x, int y, const QString& s) { text(x - breite(s) / 2, y - hoehe() / 2, s); }
    void linie(int x1, int y1, int x2, int y2) { m_p.drawLine(x1, y1, x2, y2); }
    QPainter& painter() { return m_p; }

private:
    QPainter& m_p;
    int m_dpi;
    QFont m_font;
    QFontMetricsF m_fm{QFont()};
};

// Only an empty text counts as unset; a text of blanks alone counts as set.
bool gesetzt(const QString& s) { return !s.isEmpty(); }

// Draws the letterhead flush right at rechtsX, starting 3.33 mm below the margin top: the firm at
// 24 pt, then street and town at 12 pt, then phone and mail lines at 10 pt. Each block is
// left-aligned at an x chosen so that its widest value ends at rechtsX; when every value in a
// block is empty, the width is 0 and x stays at rechtsX.
void briefkopf(Leinwand& c, const TMandantData& m, const QString& firma, int T, int rechtsX)
{
    c.schrift(24);
    int y = T + 333;
    c.rechts(rechtsX, y, firma);
    y += c.hoehe() + 100;

    c.schrift(12);
    // The postcode and town line always prints, even when both values are empty.
    const QString plzOrt = m.Plz + QLatin1Char(' ') + m.Ort;
    int breit = std::max(c.breite(m.Strasse), c.breite(plzOrt));
    int x = breit > 0 ? rechtsX - breit : rechtsX;
    if (gesetzt(m.Strasse)) {
        c.text(x, y, m.Strasse);
        y += c.hoehe() + 100;
    }
    c.text(x, y, plzOrt);
    y += c.hoehe() + 125;

    c.schrift(10);
    breit = std::max({c.breite(m.Telefon), c.breite(m.Mobil), c.breite(m.Telefax)});
    x = breit > 0 ? rechtsX - breit : rechtsX;
    // Labels stand 11.25 mm left of their values' shared column; the fax line leaves 1.25 mm after
    // it instead of 1 mm, before the mail block.
    const struct {
        const char* label;
        const QString& wert;
        int abstand;
    } telefone[] = {{"Tel:", m.Telefon, 100}, {"Mobil:", m.Mobil, 100}, {"Fax:", m.Telefax, 125}};
    // Empty numbers are skipped without leaving a gap, so the later lines move up.
    for (const auto& t : telefone) {
        if (!gesetzt(t.wert))
            continue;
        c.text(x - 1125, y, QString::fromLatin1(t.label));
        c.text(x, y, t.wert);
        y += c.hoehe() + t.abstand;
    }

    // Mail and web address share a value column of their own, with their labels 15 mm to the left.
    breit = std::max(c.breite(m.Email), c.breite(m.Internet));
    x = breit > 0 ? rechtsX - breit : rechtsX;
    if (gesetzt(m.Email)) {
        c.text(x - 1500, y, QStringLiteral("E-Mail:"));
        c.text(x, y, m.Email);
        y += c.hoehe() + 100;
    }
    if (gesetzt(m.Internet)) {
        c.text(x - 1500, y, QStringLiteral("Internet:"));
        c.text(x, y, m.Internet);
    }
}

// One numbered item line with its optional size/colour detail line below; returns the next y.
int position(Leinwand& c, int& p, int linksX, int textX, int y, const QString& label, const QString& zeile,
             const QString& groesse, const QString& farbe)
{
    // The number is right-aligned 5 mm in from linksX, the same x at which the item head "Pos." is
    // centred; p counts only the items actually printed.
    c.rechts(linksX + 500, y, QString::number(p));
    ++p;
    c.text(textX, y, label + zeile);
    if (gesetzt(groesse) || gesetzt(farbe)) {
        // The detail line starts below the text that follows the label, 4.38 mm lower, at 8 pt,
        // and the font goes back to 10 pt afterwards. With a detail line a call advances y by 938
        // units; without one, by 500.
        const int x = textX + c.breite(label);
        c.schrift(8);
        y += 438;
        QString detail;
        if (gesetzt(groesse))
            detail += QStringLiteral("Größe: ") + groesse + QStringLiteral("   ");
        if (gesetzt(farbe))
            detail += QStringLiteral("Farbe: ") + farbe;
        c.text(x, y, detail);
        c.schrift(10);
    }
    return y + 500;
}

} // namespace

// A page from (0, 0) at 21000 x 29700 gives a rectangle from (1000, 1000) to (20000, 28700).
QRect seitenRandInnen(const QRect& seite)
{
    const int L = seite.left() + 1000;
    const int T = seite.top() + 1000;
    const int R = seite.left() + seite.width() - 1000;
    const int B = seite.top() + seite.height() - 1000;
    return QRect(QPoint(L, T), QPoint(R, B));
}

AuftragsWerte werteAus(const kav::db::Dataset& k, const kav::db::Dataset& a)
{
    AuftragsWerte w;
    w.ANREDE = textAus(k, "ANREDE");
    w.VORNAME = textAus(k, "VORNAME");
    w.NAME = textAus(k, "NAME");
    w.STRASSE = textAus(k, "STRASSE");
    w.PLZ = textAus(k, "PLZ");
    w.ORT = textAus(k, "ORT");

    // A null date stays an invalid QDate.
    const auto& datum = a.FieldByName(QStringLiteral("AUFTRAGDATUM"));
    w.AUFTRAGDATUM = datum.IsNull() ? QDate() : datum.AsDate();
    const auto ganz = [&a](const char* n) {
        const auto& f = a.FieldByName(QString::fromLatin1(n));
        return f.IsNull() ? 0 : f.AsInteger();
    };
    w.ANR = ganz("ANR");
    w.KNR = ganz("KNR");
    const auto zahl = [&a](const char* n) { return zahlAus(a.FieldByName(QString::fromLatin1(n))); };
    w.SPHR = zahl("SPHR"), w.SPHL = zahl("SPHL"), w.CYLR = zahl("CYLR"), w.CYLL = zahl("CYLL");
    w.ACHSER = zahl("ACHSER"), w.ACHSEL = zahl("ACHSEL"), w.ADDR = zahl("ADDR"), w.ADDL = zahl("ADDL");
    w.NPDR = zahl("NPDR"), w.NPDL = zahl("NPDL"), w.NTHR = zahl("NTHR"), w.NTHL = zahl("NTHL");
    w.VISUSR = zahl("VISUSR"), w.VISUSL = zahl("VISUSL"), w.HSAR = zahl("HSAR"), w.HSAL = zahl("HSAL");

    w.BRILLENART = textAus(a, "BRILLENART");
    w.GLASHERSTELLER = textAus(a, "GLASHERSTELLER");
    w.GLASBEZEICHR = textAus(a, "GLASBEZEICHR");
    w.GLASBEZEICHL = textAus(a, "GLASBEZEICHL");
    w.GLASVERGUETR = textAus(a, "GLASVERGUETR");
    w.GLASVERGUETL = textAus(a, "GLASVERGUETL");
    w.GLASGROESR = textAus(a, "GLASGROESR");
    w.GLASGROESL = textAus(a, "GLASGROESL");
    w.GLASFARBER = textAus(a, "GLASFARBER");
    w.GLASFARBEL = textAus(a, "GLASFARBEL");
    w.FASSUNGLIEFERANT = textAus(a, "FASSUNGLIEFERANT");
    w.FASSUNGLINIE = textAus(a, "FASSUNGLINIE");
    w.FASSUNGMODELL = textAus(a, "FASSUNGMODELL");
    w.FASSUNGGROESSE = textAus(a, "FASSUNGGROESSE");
    w.FASSUNGFARBE = textAus(a, "FASSUNGFARBE");
    return w;
}

// One unit of 0.01 mm is dpi / 2540 device pixels. At 600 dpi and zoom 1 the scale is about 0.236,
// so 1 mm (100 units) spans about 23.6 pixels. The scale multiplies whatever transform the painter
// already has.
void aufEinheitenStellen(QPainter& painter, double dpi, double zoom)
{
    const double s = zoom * dpi / 2540.0;
    painter.scale(s, s);
}

QRect zeichneAuftrag(QPainter& painter, int dpi, const QRect& seite, const AuftragsDokument& dok)
{
    const QRect rand = seitenRandInnen(seite);
    const int L = rand.left();
    const int T = rand.top();
    const int R = rand.right();
    // The letterhead and the rules end 1 cm inside the right margin, the address and the table
    // start 1.5 cm in, item texts start 3 cm in, and the order data starts 6.5 cm left of the
    // right margin.
    const int RightTextX = R - 1000;
    const int LeftColumnX = L + 1500;
    const int ItemTextX = L + 3000;
    const int OrderDataX = R - 6500;

    // The painter's state is restored before returning, so the pen, brush and fonts set for the
    // page do not reach the caller.
    painter.save();
    // A pen 20 units wide draws lines of 0.2 mm.
    painter.setPen(QPen(Qt::black, 20, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.setBackgroundMode(Qt::TransparentMode);
    Leinwand c(painter, dpi);

    const TMandantData& m = dok.mandant;
    const AuftragsWerte& w = dok.werte;
    const QString firma = gesetzt(m.Firma) ? m.Firma : m.Vorname + QLatin1Char(' ') + m.Name;
    // Any Medium other than 2 means a blank sheet, which gets the letterhead and the sender line;
    // on letterhead paper both are left out.
    const bool leeresBlatt = dok.Medium != 2;

    if (leeresBlatt)
        briefkopf(c, m, firma, T, RightTextX);

    // Sender line and the customer's address.
    int y = T + 4500;
    c.schrift(7);
    // The sender line is underlined across its own width, 2 units below its text.
    if (leeresBlatt) {
        const QString absender = firma + kTrenner + m.Strasse + kTrenner + m.Plz + QLatin1Char(' ') + m.Ort;
        c.text(LeftColumnX, y, absender);
        y += c.hoehe() + 2;
        c.linie(LeftColumnX, y, LeftColumnX + c.breite(absender), y);
    } else {
        // The address stands at the same height on letterhead paper.
        y += c.hoehe() + 2;
    }
    y += 500;
    c.schrift(12);
    if (gesetzt(w.ANREDE)) {
        c.text(LeftColumnX, y, w.ANREDE);
        y += c.hoehe() + 100;
    }
    // The name line always prints; street and town print only when set, so an empty street lets
    // the town line move up.
    c.text(LeftColumnX, y, w.VORNAME + QStringLiteral("  ") + w.NAME);
    if (gesetzt(w.STRASSE)) {
        y += c.hoehe() + 100;
        c.text(LeftColumnX, y, w.STRASSE);
    }
    if (gesetzt(w.ORT)) {
        y += c.hoehe() + 333;
        c.text(LeftColumnX, y, w.PLZ + QStringLiteral("  ") + w.ORT);
    }

    c.schrift(18);
    // The title sits at a fixed 10 cm below the margin top, whatever the length of the address.
    c.text(LeftColumnX, T + 10000, QStringLiteral("KUNDENAUFTRAG"));

    // Order data on the right.
    c.schrift(10);
    const int labelX = OrderDataX + 166;
    const int wertX = OrderDataX + 3500;
    // Order data rows start 7.11 cm down and follow each other without extra gap; yK keeps the top
    // of the last row, under which the QR box begins.
    y = T + 7000 + 111;
    c.text(labelX, y, QStringLiteral("Auftragsdatum:"));
    c.text(wertX, y, kav::format::datum(w.AUFTRAGDATUM));
    y += c.hoehe();
    c.text(labelX, y, QStringLiteral("Auftragsnummer:"));
    c.text(wertX, y, QString::number(w.ANR));
    y += c.hoehe();
    c.text(labelX, y, QStringLiteral("Kundennummer:"));
    c.text(wertX, y, QString::number(w.KNR));
    const int yK = y;

    // Refraction table.
    y = T + 11000 + c.hoehe() + 12;
    c.text(LeftColumnX, y, QStringLiteral("Refraktionsdaten:"));
    const int y0 = y + c.hoehe() + 12;
    const int x0 = LeftColumnX;
    // A frame 9 cm wide and 1.5 cm high with three 5 mm rows: heads, then R, then L. The first 5
    // mm column holds the side letters.
    const QPoint rahmen[] = {{x0, y0}, {x0 + 9000, y0}, {x0 + 9000, y0 + 1500}, {x0, y0 + 1500}, {x0, y0}};
    painter.drawPolyline(rahmen, 5);
    c.linie(x0, y0 + 500, x0 + 9000, y0 + 500);
    c.linie(x0, y0 + 1000, x0 + 9000, y0 + 1000);
    for (int sx : {500, 1600, 2700, 3800, 4800, 5800, 6900, 8000})
        c.linie(x0 + sx, y0, x0 + sx, y0 + 1500);

    c.schrift(8);
    const struct {
        int mitte;
        const char* kopf;
        double r, l;
        int stellen, nachkomma;
        bool plus;
        const char* nach;
        kav::format::Halb halb = kav::format::Halb::WegVonNull;
    } spalten[] = {
        {1050, "SPH", w.SPHR, w.SPHL, 4, 2, true, ""},
        {2150, "CYL", w.CYLR, w.CYLL, 4, 2, true, ""},
        // Whole degrees as in the eyeglass pass, so page and code agree.
        {3250, "ACHSE", w.ACHSER, w.ACHSEL, 3, 0, false, "°", kav::format::Halb::ZurGeraden},
        {4300, "ADD", w.ADDR, w.ADDL, 4, 2, false, ""},
        {5300, "PD", w.NPDR, w.NPDL, 4, 2, false, ""},
        {6300, "HÖHE", w.NTHR, w.NTHL, 3, 1, false, ""},
        {7450, "VISUS", w.VISUSR, w.VISUSL, 4, 2, false, ""},
        {8550, "HSA", w.HSAR, w.HSAL, 4, 2, false, ""},
    };
    c.mitte(x0 + 250, y0 + 750, QStringLiteral("R"));
    c.mitte(x0 + 250, y0 + 1250, QStringLiteral("L"));
    // A column's head and both values are centred on its mitte; e.g. SPH's 1050 lies midway
    // between the separators at 500 and 1600. The suffix, the degree sign for ACHSE, is added
    // after formatting.
    for (const auto& s : spalten) {
        const QString nach = QString::fromUtf8(s.nach);
        c.mitte(x0 + s.mitte, y0 + 250, QString::fromUtf8(s.kopf));
        c.mitte(x0 + s.mitte, y0 + 750, kav::format::zahl(s.r, s.nachkomma, s.stellen, s.plus, s.halb) + nach);
        c.mitte(x0 + s.mitte, y0 + 1250, kav::format::zahl(s.l, s.nachkomma, s.stellen, s.plus, s.halb) + nach);
    }

    // Item heads and items.
    const int y1 = y0 + 3250;
    c.linie(LeftColumnX, y1, RightTextX, y1);
    const int y2 = y1 + 500;
    c.linie(LeftColumnX, y2, RightTextX, y2);
    c.schrift(10);
    const int yH = y2 - 250 - c.hoehe() / 2;
    c.text(LeftColumnX + 500 - c.breite(QStringLiteral("Pos.")) / 2, yH, QStringLiteral("Pos."));
    c.text(ItemTextX, yH, QStringLiteral("Bezeichnung"));

    // Numbering starts at 1 and counts only the items printed, so the frame becomes item 1 when no
    // lens is set.
    y = yH + 583;
    int p = 1;
    const QString drei = QStringLiteral("   ");
    // The spectacles type heads the list in italics and gets no number.
    if (gesetzt(w.BRILLENART)) {
        c.schrift(9, true);
        c.text(ItemTextX, y, w.BRILLENART);
        c.schrift(10);
        y += 500;
    }
    // A lens line prints only when its designation is set; both sides show the same manufacturer.
    if (gesetzt(w.GLASBEZEICHR))
        y = position(c, p, LeftColumnX, ItemTextX, y, QStringLiteral("Brillenglas [R]:  "),
                     w.GLASHERSTELLER + drei + w.GLASBEZEICHR + drei + w.GLASVERGUETR, w.GLASGROESR, w.GLASFARBER);
    if (gesetzt(w.GLASBEZEICHL))
        y = position(c, p, LeftColumnX, ItemTextX, y, QStringLiteral("Brillenglas [L]:  "),
                     w.GLASHERSTELLER + drei + w.GLASBEZEICHL + drei + w.GLASVERGUETL, w.GLASGROESL, w.GLASFARBEL);
    // The frame line prints when any of supplier, line or model is set.
    if (gesetzt(w.FASSUNGLIEFERANT) || gesetzt(w.FASSUNGLINIE) || gesetzt(w.FASSUNGMODELL))
        y = position(c, p, LeftColumnX, ItemTextX, y, QStringLiteral("Brillenfassung:  "),
                     w.FASSUNGLIEFERANT + drei + w.FASSUNGLINIE + drei + w.FASSUNGMODELL, w.FASSUNGGROESSE,
                     w.FASSUNGFARBE);
    // The closing rule is 1.25 mm below the point where the next item would start.
    c.linie(LeftColumnX, y + 125, RightTextX, y + 125);

    // The eyeglass pass.
    if (dok.QRCode) {
        // The QR box runs from 1 cm below the last order data row to 1 cm above the item heads'
        // rule, and ends 1 cm left of RightTextX.
        const QRect box(QPoint(OrderDataX + 1166, yK + 1000), QPoint(RightTextX - 1000, y1 - 1000));
        const int bw = box.right() - box.left();
        const int bh = box.bottom() - box.top();
        if (!dok.qrBild.isNull() && bw > 0 && bh > 0) {
            // The image is scaled by the smaller of the two ratios, which keeps its aspect, and
            // then centred. Example: a 25 x 25 image in a 4000 x 3000 box gets s = 120, which
            // gives a 3000 x 3000 square with 500 units free on each side.
            const double s = std::min(double(bw) / dok.qrBild.width(), double(bh) / dok.qrBild.height());
            const int iw = int(dok.qrBild.width() * s);
            const int ih = int(dok.qrBild.height() * s);
            kav::qr::zeichnen(painter, QRect(box.left() + (bw - iw) / 2, box.top() + (bh - ih) / 2, iw, ih), dok.qrBild);
        }
        // The caption prints 1 cm above the box's bottom, even when there is no image to draw.
        c.schrift(10);
        const QString pass = QStringLiteral("Brillenpass");
        c.text(box.left() + bw / 2 - c.breite(pass) / 2, box.bottom() - 1000, pass);
    }

    painter.restore();
    // Returns the margin rectangle, the same one seitenRandInnen gives for this page.
    return rand;
}

} // namespace kav::druck
