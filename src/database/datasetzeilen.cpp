// Dataset: compact rows (a null bitmap, fixed-size numbers and dates, UTF-8 texts) and
// reading them from the query.

#include "database/connection.h"
#include "database/datasetintern.h"
#include "database/fbclient.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace kav::db {

bool Dataset::istNullIn(const QByteArray& zeile, int feld) const
{
    return (static_cast<unsigned char>(zeile[feld / 8]) >> (feld % 8)) & 1u;
}

QByteArrayView Dataset::textIn(const QByteArray& zeile, int feld) const
{
    const int k = m_layout->ort[size_t(feld)];
    const char* tabelle = zeile.constData() + m_layout->textTabelle;
    std::uint16_t ende = 0, anfang = 0;
    std::memcpy(&ende, tabelle + 2 * k, 2);
    if (k > 0)
        std::memcpy(&anfang, tabelle + 2 * (k - 1), 2);
    return QByteArrayView(zeile.constData() + m_layout->textStart + anfang, ende - anfang);
}

QVariant Dataset::dekodieren(const QByteArray& zeile, int feld) const
{
    if (istNullIn(zeile, feld))
        return {};
    const char* p = zeile.constData() + m_layout->ort[size_t(feld)];
    switch (m_felder[size_t(feld)]->DataType()) {
    case FeldTyp::Integer:
        return lies<qint32>(p);
    case FeldTyp::SmallInt:
        return int(lies<qint16>(p));
    case FeldTyp::Float:
        return lies<float>(p);
    case FeldTyp::Date:
        return QDate::fromJulianDay(lies<qint32>(p));
    case FeldTyp::VarChar:
        break;
    }
    return QString::fromUtf8(textIn(zeile, feld));
}

namespace {

// Builds one compact row; texts must arrive in column order.
class Zeilenbauer {
public:
    Zeilenbauer(int nullBytes, int textTabelle, int textStart)
        : m_nullBytes(nullBytes), m_tabelle(textTabelle), m_start(textStart)
    {
        m_buf.reserve(textStart + 256);
    }
    void beginne()
    {
        m_buf.resize(m_start);
        std::memset(m_buf.data(), 0, size_t(m_start));
    }
    void null(int feld) { m_buf[feld / 8] = char(m_buf[feld / 8] | (1 << (feld % 8))); }
    template <typename T>
    void fest(int ort, T wert)
    {
        std::memcpy(m_buf.data() + ort, &wert, sizeof wert);
    }
    void text(int k, QByteArrayView bytes)
    {
        // The engine never returns more than 4 bytes a character; the column sizes
        // keep a whole row far below 64 KB.
        m_buf.append(bytes.data(), bytes.size());
        const auto ende = std::uint16_t(m_buf.size() - m_start);
        std::memcpy(m_buf.data() + m_tabelle + 2 * k, &ende, 2);
    }
    QByteArray fertig() const { return QByteArray(m_buf.constData(), m_buf.size()); }

private:
    QByteArray m_buf;
    int m_nullBytes;
    int m_tabelle;
    int m_start;
};

// Builds the row of `quelle` into `b`, field by field. A null field sets its bit; a null
// text keeps its place in the text table, empty. `quelle` answers for field i: istNull,
// ganzzahl, einfach, datum, text.
template <typename Quelle>
void zeileBauen(Zeilenbauer& b, const std::vector<int>& orte, const std::vector<std::unique_ptr<Feld>>& felder,
                const Quelle& quelle)
{
    b.beginne();
    for (size_t i = 0; i < felder.size(); ++i) {
        const int ort = orte[i];
        const FeldTyp typ = felder[i]->DataType();
        if (quelle.istNull(i)) {
            b.null(int(i));
            if (istText(typ))
                b.text(ort, {});
            continue;
        }
        switch (typ) {
        case FeldTyp::Integer:
            b.fest(ort, qint32(quelle.ganzzahl(i)));
            break;
        case FeldTyp::SmallInt:
            b.fest(ort, qint16(quelle.ganzzahl(i)));
            break;
        case FeldTyp::Float:
            b.fest(ort, float(quelle.einfach(i)));
            break;
        case FeldTyp::Date:
            b.fest(ort, qint32(quelle.datum(i).toJulianDay()));
            break;
        case FeldTyp::VarChar:
            b.text(ort, quelle.text(i));
            break;
        }
    }
}

// The edit buffer's values, one a field.
struct AusWerten {
    const std::vector<QVariant>& werte;
    bool istNull(size_t i) const { return werte[i].isNull(); }
    int ganzzahl(size_t i) const { return werte[i].toInt(); }
    float einfach(size_t i) const { return werte[i].toFloat(); }
    QDate datum(size_t i) const { return werte[i].toDate(); }
    QByteArray text(size_t i) const { return werte[i].toString().toUtf8(); }
};

// The fetched row under the result's cursor; `spalten` holds each field's column in the
// result, -1 where the query has none (read as null).
struct AusErgebnis {
    const fb::Ergebnis& ergebnis;
    const std::vector<int>& spalten;
    bool istNull(size_t i) const { return spalten[i] < 0 || ergebnis.istNull(spalten[i]); }
    std::int64_t ganzzahl(size_t i) const { return ergebnis.ganzzahl(spalten[i]); }
    float einfach(size_t i) const { return ergebnis.einfach(spalten[i]); }
    QDate datum(size_t i) const { return ergebnis.datum(spalten[i]); }
    QByteArrayView text(size_t i) const { return ergebnis.textUtf8(spalten[i]); }
};

} // namespace

QByteArray Dataset::kodieren(const std::vector<QVariant>& werte) const
{
    Zeilenbauer b(m_layout->nullBytes, m_layout->textTabelle, m_layout->textStart);
    zeileBauen(b, m_layout->ort, m_felder, AusWerten{werte});
    return b.fertig();
}

void Dataset::lesen()
{
    fb::Verbindung& v = m_connection.verbindung();
    auto a = v.prepare(m_sql);
    std::optional<QVariant> gelesenFuer;
    for (const QString& name : a->parameter()) {
        if (m_master && name == m_linkFeld) {
            gelesenFuer = linkWert();
            a->setze(name, *gelesenFuer);
        } else {
            a->setze(name, m_params.value(name));
        }
    }
    auto e = a->oeffnen();
    std::vector<int> quelle(m_felder.size(), -1);
    for (int c = 0; c < e->spaltenzahl(); ++c) {
        const auto it = m_namen.constFind(e->spalte(c).name.toUpper());
        if (it != m_namen.cend())
            quelle[size_t(*it)] = c;
    }
    std::vector<QByteArray> zeilen;
    Zeilenbauer b(m_layout->nullBytes, m_layout->textTabelle, m_layout->textStart);
    const AusErgebnis zeile{*e, quelle};
    while (e->next()) {
        zeileBauen(b, m_layout->ort, m_felder, zeile);
        zeilen.push_back(b.fertig());
    }
    m_zeilen = std::move(zeilen);
    m_gelesenFuer = std::move(gelesenFuer);
    m_pos = -1;
    sortieren();
}

} // namespace kav::db
