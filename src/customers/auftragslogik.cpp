/*
 * Implements the order logic that needs no window: reading refraction texts in the locale's
 * decimal form, the cylinder transposition, copying the sixteen carry-over values between the
 * record and the order dataset, the eyeglass pass payload and the search for a free order number.
 * gleitkomma is the one parser; gleitkommaLesen and Check_NegativerWert wrap it, and
 * zylinderTransponieren converts through both. qrCodeText takes its values from
 * kav::druck::werteAus and passes each field through Check_QRCodeFeld. naechsteAuftragsnummer
 * closes the order dataset, searches with freieAuftragsnummer and reopens the dataset before any
 * error of the search is raised.
 */
#include "customers/auftragslogik.h"

#include "basis/fehler.h"
#include "database/connection.h"
#include "database/dataset.h"
#include "database/fbclient.h"
#include "database/nummernsuche.h"
#include "database/zahlformat.h"
#include "printing/auftragsdokument.h"
#include "settings/mandant.h"

#include <QLocale>

#include <cfloat>
#include <charconv>
#include <cmath>

namespace kav::auftrag {
namespace {

// Only ASCII digits pass, because from_chars accepts nothing else; QChar::isDigit would also let
// through digits of other scripts.
bool ascii_ziffer(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

using kav::format::keinGleitkommawert;

// A float column as stored; the formats round this exact value once.
double zahlAus(const kav::db::Feld& f) { return f.IsNull() ? 0.0 : double(f.AsFloat()); }

QString zweiDezimal(double wert, bool plus = false) { return kav::format::zahl(wert, 2, 4, plus); }
QString einDezimal(double wert) { return kav::format::zahl(wert, 1, 3); }
// Whole degrees, a half to the even neighbour.
QString ganzzahlig(double wert) { return kav::format::zahl(wert, 0, 0, false, kav::format::Halb::ZurGeraden); }

} // namespace

std::optional<float> gleitkomma(const QString& text)
{
    // The separator of the default locale, e.g. "," in a German one; a "." then ends the digit
    // loop and the text fails at the end check.
    const QString trenner = QLocale().decimalPoint();
    qsizetype i = 0;
    qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    while (n > i && text[n - 1] == QLatin1Char(' '))
        --n;

    // Rebuilt in the C form for from_chars, which ignores the process locale.
    std::string c;
    // A "+" is dropped rather than copied because from_chars rejects a leading plus; "+1,25"
    // becomes "1.25" and "-1,25" becomes "-1.25".
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-'))
            c.push_back('-');
        ++i;
    }
    int ziffern = 0;
    bool trennerGesehen = false;
    while (i < n) {
        if (ascii_ziffer(text[i])) {
            c.push_back(char(text[i].unicode()));
            ++ziffern;
            ++i;
        } else if (!trennerGesehen && !trenner.isEmpty() && QStringView(text).mid(i).startsWith(trenner)) {
            // Only the first separator is taken; a second one ends the loop, so "1,2,3" stops at
            // the second "," and fails at the end check.
            c.push_back('.');
            trennerGesehen = true;
            i += trenner.size();
        } else {
            break;
        }
    }
    // A lone sign or separator, such as "-" or ",", has no digits and is refused here.
    if (ziffern == 0)
        return std::nullopt;
    // An exponent must have digits: "1e5" is accepted, "1e" and "1e+" are refused.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        c.push_back('e');
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            c.push_back(char(text[i++].unicode()));
        int exponentZiffern = 0;
        while (i < n && ascii_ziffer(text[i])) {
            c.push_back(char(text[i++].unicode()));
            ++exponentZiffern;
        }
        if (exponentZiffern == 0)
            return std::nullopt;
    }
    // Anything left after the number, such as "1,5x" or a blank between sign and digits, makes the
    // text invalid.
    if (i != n)
        return std::nullopt;

    double wert = 0.0;
    const auto r = std::from_chars(c.data(), c.data() + c.size(), wert);
    // A value that fits a double but not a float, such as "1e39", is refused so the cast below
    // cannot become infinity.
    if (r.ec != std::errc() || r.ptr != c.data() + c.size() || !std::isfinite(wert) || std::fabs(wert) > FLT_MAX)
        return std::nullopt;
    return float(wert);
}

float gleitkommaLesen(const QString& text)
{
    const auto wert = gleitkomma(text);
    if (!wert)
        throw kav::Fehler(keinGleitkommawert(text));
    return *wert;
}

// The sign and comma counts are taken on the raw text, so "--1" or "1,,2" return false instead of
// raising. "-0,5" is negative; "-0" is not, since -0.0f < 0 is false.
bool Check_NegativerWert(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+"))
        return false;
    if (text.count(QLatin1Char('+')) > 1 || text.count(QLatin1Char('-')) > 1 || text.count(QLatin1Char(',')) > 1)
        return false;
    const auto wert = gleitkomma(text);
    if (!wert)
        throw kav::Fehler(keinGleitkommawert(text) + QStringLiteral(" für Typ Single"));
    return *wert < 0.0f;
}

// Example: SPH "-1,00", CYL "-0,50", axis "170" give SPH -1.5, CYL 0.5 and axis 80, because 170 +
// 90 exceeds 180; an axis of 90 gives 180. Each lambda reads only the texts in t, and nothing is
// written outside w.
Zylinderwerte zylinderTransponieren(const Zylindertexte& t)
{
    Zylinderwerte w;
    // The sphere steps read the cylinder before it turns its sign.
    const auto sphaere = [](const QString& sph, const QString& cyl, std::optional<float>& ziel) {
        // An empty sphere leaves the sphere unset even when a cylinder is given.
        if (!sph.isEmpty())
            ziel = float(double(gleitkommaLesen(sph)) + double(gleitkommaLesen(cyl)));
    };
    const auto zylinder = [](const QString& cyl, std::optional<float>& ziel) {
        if (cyl.isEmpty())
            return;
        const QString gedreht = Check_NegativerWert(cyl) ? cyl.mid(1) : QStringLiteral("-") + cyl;
        ziel = gleitkommaLesen(gedreht);
    };
    const auto achse = [](const QString& text, std::optional<float>& ziel) {
        if (text.isEmpty())
            return;
        const double a = gleitkommaLesen(text);
        ziel = float(a + 90.0 > 180.0 ? a - 90.0 : a + 90.0);
    };
    sphaere(t.SPHR, t.CYLR, w.SPHR);
    sphaere(t.SPHL, t.CYLL, w.SPHL);
    zylinder(t.CYLR, w.CYLR);
    zylinder(t.CYLL, w.CYLL);
    achse(t.ACHSER, w.ACHSER);
    achse(t.ACHSEL, w.ACHSEL);
    return w;
}

void glaswerteLesen(typGlaswerte& g, const kav::db::Dataset& auftrag)
{
    // A null column keeps whatever the record held, which is kKeinWert for a freshly constructed
    // record.
    for (size_t i = 0; i < kGlaswerteSpalten.size(); ++i) {
        const kav::db::Feld& f = auftrag.FieldByName(QString::fromLatin1(kGlaswerteSpalten[i]));
        if (!f.IsNull())
            g.werte[i] = f.AsFloat();
    }
}

void glaswerteSchreiben(const typGlaswerte& g, kav::db::Dataset& auftrag)
{
    // A field equal to kKeinWert counts as empty and leaves its column unchanged.
    for (size_t i = 0; i < kGlaswerteSpalten.size(); ++i)
        if (g.werte[i] != kKeinWert)
            auftrag.FieldByName(QString::fromLatin1(kGlaswerteSpalten[i])).SetAsFloat(g.werte[i]);
}

void Check_QRCodeFeld(QString& text)
{
    if (text.isEmpty())
        text = QStringLiteral(" ");
    else
        text.replace(QLatin1Char(';'), QLatin1Char(','));
}

void Get_BemerkungKurz(QString& text)
{
    if (text.isEmpty())
        return;
    // Example: "a\r\n\r\nb\nc" gives "ab": the first pass takes "a" and skips all four break
    // characters, the second takes "b", and the loop stops. A leading break yields an empty first
    // line, so "\nx" gives "x".
    const auto umbruch = [](QChar c) { return c == QChar(13) || c == QChar(10); };
    QString kurz;
    qsizetype i = 0;
    for (int zeilen = 0; zeilen < 2 && i < text.size(); ++zeilen) {
        while (i < text.size() && !umbruch(text[i]))
            kurz += text[i++];
        while (i < text.size() && umbruch(text[i]))
            ++i;
    }
    text = kurz;
}

QString qrCodeText(const QString& benutzer, const kav::db::Dataset& kunden, const kav::db::Dataset& auftrag)
{
    const kav::druck::AuftragsWerte w = kav::druck::werteAus(kunden, auftrag);
    const QString blank = QStringLiteral(" ");

    // The user name only has its ";" replaced; it is never empty after the fallback, so it needs
    // no blank.
    QString name = benutzer.isEmpty() ? QStringLiteral("xxxxx") : benutzer;
    name.replace(QLatin1Char(';'), QLatin1Char(','));
    QString text = name + QLatin1Char(';');
    const auto feld = [&text](QString f) {
        Check_QRCodeFeld(f);
        text += f + QLatin1Char(';');
    };

    // The name parts are joined with a blank, so an empty first and last name still give " " and
    // not an empty field.
    feld(w.VORNAME + blank + w.NAME);
    // The lens index is read straight from the order column and formatted with two decimals.
    const double index = zahlAus(auftrag.FieldByName(QStringLiteral("GLASINDEXR")));
    feld(QStringList{w.GLASHERSTELLER, w.GLASBEZEICHR, zweiDezimal(index), w.GLASFARBER, w.GLASVERGUETR, w.GLASGROESR}
             .join(blank));
    feld(QStringList{w.FASSUNGLIEFERANT, w.FASSUNGLINIE, w.FASSUNGMODELL, w.FASSUNGFARBE, w.FASSUNGGROESSE}.join(blank));
    feld(kav::format::datum(w.AUFTRAGDATUM));
    feld(zweiDezimal(w.SPHR, true));
    feld(zweiDezimal(w.SPHL, true));
    feld(zweiDezimal(w.CYLR, true));
    feld(zweiDezimal(w.CYLL, true));
    feld(ganzzahlig(w.ACHSER));
    feld(ganzzahlig(w.ACHSEL));
    feld(zweiDezimal(w.ADDR));
    feld(zweiDezimal(w.ADDL));
    feld(zweiDezimal(w.NPDR));
    feld(zweiDezimal(w.NPDL));
    feld(einDezimal(w.NTHR));
    feld(einDezimal(w.NTHL));
    QString bemerkung = auftrag.FieldByName(QStringLiteral("BEMERKUNG")).AsString();
    Get_BemerkungKurz(bemerkung);
    feld(bemerkung);
    return text;
}

void naechsteAuftragsnummer(kav::db::Connection& verbindung, kav::db::Dataset& auftraege, TNummernkreis& nummernkreis)
{
    std::exception_ptr fehler;
    try {
        // Closing first drops a pending order before the search runs.
        auftraege.Close();
        nummernkreis.Set_Auftragsnummer(freieAuftragsnummer(verbindung, nummernkreis.Get_Auftragsnummer()));
    } catch (...) {
        // The first error is kept so that the reopening below still runs; if only the reopening
        // fails, its error is raised instead.
        fehler = std::current_exception();
    }
    try {
        // The query is set again to the current customer's orders before the dataset is reopened.
        auftraege.SetSQL(QStringLiteral("SELECT * FROM AUFTRAGTAB WHERE AUFTRAGTAB.KNR = :KNR"));
        auftraege.Open();
    } catch (...) {
        if (!fehler)
            fehler = std::current_exception();
    }
    if (fehler)
        std::rethrow_exception(fehler);
}

std::int32_t freieAuftragsnummer(kav::db::Connection& verbindung, std::int32_t ab)
{
    const auto frei = [&verbindung](std::int32_t n) {
        return kav::db::ersteFreieNummer(verbindung, QLatin1StringView("AUFTRAGTAB"), QLatin1StringView("ANR"), n, true);
    };
    return kav::db::naechsteFreieNummer(ab, frei, QStringLiteral("Es ist keine Auftragsnummer mehr frei."));
}

void kundeNochGespeichert(kav::db::Connection& verbindung, std::int32_t knr)
{
    // The row stays locked until the save commits: a delete at another workstation waits
    // for it instead of removing the customer between this check and the order's insert.
    // A delete that another workstation has not committed yet is waited for in turn; once
    // committed, the row is simply not found.
    auto anweisung = verbindung.verbindung().prepare(QStringLiteral("SELECT KNR FROM KUNDENTAB WHERE KNR = :KNR WITH LOCK"));
    anweisung->setze(QStringLiteral("KNR"), knr);
    // No row means the customer is gone, and the save is refused with the message below.
    if (!anweisung->oeffnen()->next())
        throw kav::Fehler(QStringLiteral("Der Kunde wurde an einem anderen Arbeitsplatz gelöscht. "
                                         "Der Auftrag wurde nicht gespeichert."));
}

} // namespace kav::auftrag
