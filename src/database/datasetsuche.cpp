// Dataset: Locate and its relatives, searching the compact rows in place.

#include "basis/fehler.h"
#include "database/datasetintern.h"

#include <string>

namespace kav::db {

int Dataset::sucheSchluessel(const QVariant& schluessel) const
{
    if (schluessel.isNull())
        return -1;
    for (size_t i = 0; i < m_zeilen.size(); ++i)
        if (!istNullIn(m_zeilen[i], 0) && dekodieren(m_zeilen[i], 0) == schluessel)
            return int(i);
    return -1;
}

namespace {

// Decodes the UTF-8 code point at p; false for a malformed sequence.
bool codepunkt(const char*& p, const char* ende, char32_t& c)
{
    const auto b = static_cast<unsigned char>(*p);
    int folgebytes = 0;
    if (b < 0x80) {
        c = b;
    } else if ((b & 0xE0) == 0xC0) {
        c = b & 0x1F;
        folgebytes = 1;
    } else if ((b & 0xF0) == 0xE0) {
        c = b & 0x0F;
        folgebytes = 2;
    } else if ((b & 0xF8) == 0xF0) {
        c = b & 0x07;
        folgebytes = 3;
    } else {
        return false;
    }
    if (ende - p <= folgebytes)
        return false;
    for (int i = 1; i <= folgebytes; ++i) {
        const auto f = static_cast<unsigned char>(p[i]);
        if ((f & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (f & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are no text either.
    static constexpr char32_t kKleinste[] = {0, 0x80, 0x800, 0x10000};
    if (c < kKleinste[folgebytes] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return false;
    p += folgebytes + 1;
    return true;
}

char32_t gefaltet(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

} // namespace

// One column and value of a Locate. Texts are compared on the stored UTF-8 bytes, so a
// search over many rows builds no string per row; the result is that of comparing the
// texts as QStrings (case folded code point by code point when asked to ignore case).
class Dataset::Suchkriterium {
public:
    Suchkriterium(int feld, FeldTyp typ, QVariant wert, QString suchtext, int optionen)
        : m_feld(feld),
          m_typ(typ),
          m_wert(std::move(wert)),
          m_suchtext(std::move(suchtext)),
          m_cs((optionen & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive),
          m_teil(optionen & loPartialKey)
    {
        m_utf8 = m_suchtext.toUtf8();
        // A text with a lone surrogate has no exact UTF-8 form: compare it as a QString.
        m_schnell = QString::fromUtf8(m_utf8) == m_suchtext;
        if (m_cs == Qt::CaseInsensitive)
            for (const char32_t c : m_suchtext.toUcs4())
                m_gefaltet.push_back(gefaltet(c));
    }

    bool passt(const Dataset& d, const QByteArray& z) const
    {
        if (istText(m_typ))
            return textPasst(d.textIn(z, m_feld));
        if (m_wert.isNull())
            return d.istNullIn(z, m_feld);
        if (d.istNullIn(z, m_feld))
            return false;
        const char* p = z.constData() + d.m_layout->ort[size_t(m_feld)];
        if (m_typ == FeldTyp::Integer)
            return lies<qint32>(p) == m_wert.toInt();
        if (m_typ == FeldTyp::SmallInt)
            return lies<qint16>(p) == m_wert.toInt();
        return d.dekodieren(z, m_feld) == m_wert;
    }

    // Prefetches the bytes passt() will read first in a row: a text's end in the text
    // table and the first texts, else the null bitmap and the value.
    void vorab(const Dataset& d, const char* zeile) const
    {
        const Layout& l = *d.m_layout;
        const int ort = l.ort[size_t(m_feld)];
        if (istText(m_typ)) {
            __builtin_prefetch(zeile + l.textTabelle + 2 * ort);
            __builtin_prefetch(zeile + l.textStart);
        } else {
            __builtin_prefetch(zeile);
            __builtin_prefetch(zeile + ort);
        }
    }

private:
    bool textPasst(QByteArrayView t) const
    {
        if (!m_schnell)
            return langsam(t);
        if (m_cs == Qt::CaseSensitive)
            return m_teil ? t.startsWith(m_utf8) : t == QByteArrayView(m_utf8);
        const char* p = t.data();
        const char* ende = p + t.size();
        for (const char32_t c : m_gefaltet) {
            char32_t z = 0;
            if (p == ende)
                return false;
            if (!codepunkt(p, ende, z))
                return langsam(t);
            if (gefaltet(z) != c)
                return false;
        }
        return m_teil || p == ende;
    }
    bool langsam(QByteArrayView t) const
    {
        const QString s = QString::fromUtf8(t);
        return m_teil ? s.startsWith(m_suchtext, m_cs) : s.compare(m_suchtext, m_cs) == 0;
    }

    int m_feld;
    FeldTyp m_typ;
    QVariant m_wert;
    QString m_suchtext;
    Qt::CaseSensitivity m_cs;
    bool m_teil;
    QByteArray m_utf8;
    bool m_schnell = true;
    std::u32string m_gefaltet;
};

bool Dataset::Locate(const QString& felder, const QVariantList& werte, int optionen)
{
    if (!Active())
        return false;
    CheckBrowseMode();
    const int zeile = suchen(felder, werte, optionen);
    if (zeile < 0)
        return false;
    zeigeAuf(zeile);
    return true;
}

bool Dataset::Enthaelt(const QString& felder, const QVariantList& werte, int optionen) const
{
    return Active() && suchen(felder, werte, optionen) >= 0;
}

int Dataset::suchen(const QString& felder, const QVariantList& werte, int optionen) const
{
    const QStringList namen = namenListe(felder, u';');
    if (namen.isEmpty() || namen.size() != werte.size())
        throw kav::Fehler(QStringLiteral("Suche: %1 Felder, aber %2 Werte.").arg(namen.size()).arg(werte.size()));
    std::vector<Suchkriterium> kriterien;
    for (qsizetype i = 0; i < namen.size(); ++i) {
        const Feld& f = FieldByName(namen[i]);
        const bool text = istText(f.DataType());
        const QVariant& w = werte[i];
        QVariant ziel;
        if (!text && !w.isNull()) {
            bool ok = true;
            switch (f.DataType()) {
            case FeldTyp::Integer:
            case FeldTyp::SmallInt:
                ziel = int(w.toLongLong(&ok));
                break;
            case FeldTyp::Float:
                ziel = float(w.toDouble(&ok));
                break;
            case FeldTyp::Date:
                ziel = w.toDate();
                ok = ziel.toDate().isValid();
                break;
            case FeldTyp::VarChar:
                break;
            }
            if (!ok)
                return -1;  // a value of the wrong kind matches no row
        }
        kriterien.push_back(Suchkriterium(f.Index(), f.DataType(), ziel, w.isNull() ? QString() : w.toString(), optionen));
    }
    // Sorted rows lie scattered in memory: ask early for what the first column's test
    // reads in the rows a little ahead, so the scan does not wait for each row in turn.
    constexpr size_t kVoraus = 16;
    const Suchkriterium& erstes = kriterien.front();
    for (size_t i = 0; i < m_zeilen.size(); ++i) {
        if (i + kVoraus < m_zeilen.size())
            erstes.vorab(*this, m_zeilen[i + kVoraus].constData());
        const QByteArray& z = m_zeilen[i];
        bool passt = true;
        for (const Suchkriterium& k : kriterien) {
            passt = k.passt(*this, z);
            if (!passt)
                break;
        }
        if (passt)
            return int(i);
    }
    return -1;
}

} // namespace kav::db
