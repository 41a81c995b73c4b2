#include "database/dataset.h"

#include "database/connection.h"
#include "database/fbclient.h"
#include "database/zahlformat.h"
#include "settings/fehler.h"

#include <QCollatorSortKey>
#include <QLocale>

#include <cmath>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace kav::db {

const QString Dataset::kAnderswoGeaendert =
    QStringLiteral("Der Datensatz wurde an einem anderen Arbeitsplatz geändert oder gelöscht.");

namespace {

bool istText(FeldTyp t) { return t == FeldTyp::VarChar; }

int fixGroesse(FeldTyp t)
{
    switch (t) {
    case FeldTyp::Integer:
    case FeldTyp::Float:
    case FeldTyp::Date:
        return 4;
    case FeldTyp::SmallInt:
        return 2;
    case FeldTyp::VarChar:
        break;
    }
    return 0;
}

template <typename T>
T lies(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[noreturn]] void nichtImEditModus()
{
    throw kav::Fehler(QStringLiteral("Datenmenge befindet sich nicht im Editier- oder Einfügemodus."));
}

[[noreturn]] void ungueltig(const QString& text, const char* art)
{
    throw kav::Fehler(QStringLiteral("„%1“ ist kein gültiger %2.").arg(text, QLatin1String(art)));
}

QStringList namenListe(const QString& text, QChar trenner)
{
    QStringList out;
    for (const QString& teil : text.split(trenner, Qt::SkipEmptyParts)) {
        const QString n = teil.trimmed();
        if (!n.isEmpty())
            out.append(n);
    }
    return out;
}

} // namespace

// Where each column lies in a compact row: [null bitmap][fixed values][uint16 end of
// each text][UTF-8 texts].
struct Dataset::Layout {
    int nullBytes = 0;
    int textTabelle = 0;
    int textStart = 0;
    std::vector<int> ort;  // fixed: byte offset; text: index in the text table
};

// ---------------------------------------------------------------------------------------
// Feld

Feld::Feld(Dataset& dataset, int index, const FeldDefinition& def)
    : m_dataset(dataset), m_index(index), m_def(def)
{
}

QString Feld::DisplayLabel() const
{
    return m_def.anzeigename ? QString::fromUtf8(m_def.anzeigename) : FieldName();
}

bool Feld::IsNumeric() const
{
    return m_def.typ == FeldTyp::Integer || m_def.typ == FeldTyp::SmallInt || m_def.typ == FeldTyp::Float;
}

Qt::Alignment Feld::Alignment() const
{
    return (IsNumeric() && !m_def.linksbuendig) ? Qt::AlignRight : Qt::AlignLeft;
}

QVariant Feld::Value() const { return m_dataset.wert(m_index); }
bool Feld::IsNull() const { return Value().isNull(); }

QString Feld::AsString() const
{
    FeldDefinition ohneFormat = m_def;
    ohneFormat.anzeigeformat = nullptr;
    return Dataset::Anzeigetext(ohneFormat, Value());
}

qint32 Feld::AsInteger() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    if (m_def.typ == FeldTyp::Float)
        return qint32(qRound(v.toFloat()));
    if (m_def.typ == FeldTyp::VarChar) {
        bool ok = false;
        const int n = QLocale().toInt(v.toString().trimmed(), &ok);
        if (!ok)
            ungueltig(v.toString(), "Integerwert");
        return n;
    }
    return v.toInt();
}

float Feld::AsFloat() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0.0f;
    if (m_def.typ == FeldTyp::VarChar) {
        bool ok = false;
        const double x = format::zahlLesen(v.toString(), &ok);
        if (!ok)
            ungueltig(v.toString(), "Gleitkommawert");
        return float(x);
    }
    return v.toFloat();
}

QDate Feld::AsDate() const { return Value().toDate(); }

QString Feld::DisplayText() const { return Dataset::Anzeigetext(m_def, Value()); }

void Feld::SetValue(const QVariant& wert) { m_dataset.setzen(m_index, wert); }

void Feld::SetAsString(const QString& text)
{
    const QString t = text.trimmed();
    switch (m_def.typ) {
    case FeldTyp::VarChar:
        SetValue(text);
        return;
    case FeldTyp::Integer:
    case FeldTyp::SmallInt: {
        if (t.isEmpty())
            return Clear();
        bool ok = false;
        const int n = QLocale().toInt(t, &ok);
        if (!ok)
            ungueltig(text, "Integerwert");
        SetValue(n);
        return;
    }
    case FeldTyp::Float: {
        if (t.isEmpty())
            return Clear();
        bool ok = false;
        const double x = format::zahlLesen(t, &ok);
        // Beyond single precision the column would hold an infinity.
        if (!ok || !std::isfinite(float(x)))
            throw kav::Fehler(format::keinGleitkommawert(text));
        SetValue(float(x));
        return;
    }
    case FeldTyp::Date: {
        // An untouched date mask holds only separators and blanks.
        bool leer = true;
        for (QChar c : t)
            leer = leer && !c.isDigit();
        if (leer)
            return Clear();
        const QDate d = format::datumLesen(t);
        if (!d.isValid())
            throw kav::Fehler(QStringLiteral("„%1“ ist kein gültiges Datum.").arg(text));
        SetValue(d);
        return;
    }
    }
}

// ---------------------------------------------------------------------------------------
// Dataset: construction, statements

Dataset::Dataset(Connection& connection, QString tabelle, std::span<const FeldDefinition> felder, QObject* parent)
    : QObject(parent),
      m_connection(connection),
      m_tabelle(std::move(tabelle)),
      m_layout(std::make_unique<Layout>()),
      m_collator(QLocale(QLocale::German, QLocale::Germany))
{
    if (felder.empty())
        throw kav::Fehler(QStringLiteral("Die Tabelle %1 hat keine Spalten.").arg(m_tabelle));
    m_sql = QStringLiteral("SELECT * FROM ") + m_tabelle;
    int fest = 0;
    int texte = 0;
    for (const FeldDefinition& def : felder) {
        const int i = int(m_felder.size());
        m_felder.push_back(std::make_unique<Feld>(*this, i, def));
        m_namen.insert(QString::fromLatin1(def.name).toUpper(), i);
        if (istText(def.typ)) {
            m_layout->ort.push_back(texte++);
        } else {
            m_layout->ort.push_back(fest);
            fest += fixGroesse(def.typ);
        }
    }
    m_layout->nullBytes = (int(m_felder.size()) + 7) / 8;
    // Fixed offsets were counted from 0; move them behind the null bitmap.
    for (size_t i = 0; i < m_felder.size(); ++i)
        if (!istText(m_felder[i]->DataType()))
            m_layout->ort[i] += m_layout->nullBytes;
    m_layout->textTabelle = m_layout->nullBytes + fest;
    m_layout->textStart = m_layout->textTabelle + 2 * texte;
    m_connection.m_datasets.push_back(this);
}

Dataset::~Dataset()
{
    std::erase(m_connection.m_datasets, this);
    if (m_master)
        std::erase(m_master->m_details, this);
    for (Dataset* d : m_details)
        d->m_master = nullptr;
}

void Dataset::SetSQL(const QString& text)
{
    Close();
    m_sql = text;
}

void Dataset::SetParam(const QString& name, const QVariant& wert) { m_params.insert(name.toUpper(), wert); }

void Dataset::SetMaster(Dataset* master, const QString& linkFeld)
{
    if (m_master)
        std::erase(m_master->m_details, this);
    m_master = master;
    m_linkFeld = linkFeld.toUpper();
    if (m_master)
        m_master->m_details.push_back(this);
}

QString Dataset::InsertSQL() const
{
    QStringList namen, parameter;
    for (const auto& f : m_felder) {
        namen.append(f->FieldName());
        parameter.append(u':' + f->FieldName());
    }
    return QStringLiteral("INSERT INTO %1\n(%2)\nVALUES\n(%3)")
        .arg(m_tabelle, namen.join(QStringLiteral(", ")), parameter.join(QStringLiteral(", ")));
}

QString Dataset::ModifySQL() const
{
    return ModifySQL(std::vector<bool>(m_felder.size(), true));
}

QString Dataset::ModifySQL(const std::vector<bool>& spalten) const
{
    QStringList zuweisungen;
    for (size_t i = 0; i < m_felder.size(); ++i)
        if (i == 0 || spalten.at(i))
            zuweisungen.append(QStringLiteral("  %1 = :%1").arg(m_felder[i]->FieldName()));
    return QStringLiteral("UPDATE %1 SET\n%2\nWHERE\n  %1.%3 = :OLD_%3")
        .arg(m_tabelle, zuweisungen.join(QStringLiteral(",\n")), Schluessel().FieldName());
}

QString Dataset::DeleteSQL() const
{
    return QStringLiteral("DELETE FROM %1\nWHERE\n  %1.%2 = :OLD_%2").arg(m_tabelle, Schluessel().FieldName());
}

fb::Anweisung& Dataset::anweisung(std::unique_ptr<fb::Anweisung>& slot, const QString& text)
{
    if (m_generation != m_connection.generation()) {
        m_insert.reset();
        m_delete.reset();
        m_generation = m_connection.generation();
    }
    if (!slot)
        slot = m_connection.verbindung().prepare(text);
    return *slot;
}

// ---------------------------------------------------------------------------------------
// Compact rows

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

} // namespace

QByteArray Dataset::kodieren(const std::vector<QVariant>& werte) const
{
    Zeilenbauer b(m_layout->nullBytes, m_layout->textTabelle, m_layout->textStart);
    b.beginne();
    for (size_t i = 0; i < m_felder.size(); ++i) {
        const QVariant& v = werte[i];
        const int ort = m_layout->ort[i];
        const FeldTyp typ = m_felder[i]->DataType();
        if (v.isNull()) {
            b.null(int(i));
            if (istText(typ))
                b.text(ort, {});
            continue;
        }
        switch (typ) {
        case FeldTyp::Integer:
            b.fest(ort, qint32(v.toInt()));
            break;
        case FeldTyp::SmallInt:
            b.fest(ort, qint16(v.toInt()));
            break;
        case FeldTyp::Float:
            b.fest(ort, v.toFloat());
            break;
        case FeldTyp::Date:
            b.fest(ort, qint32(v.toDate().toJulianDay()));
            break;
        case FeldTyp::VarChar:
            b.text(ort, v.toString().toUtf8());
            break;
        }
    }
    return b.fertig();
}

void Dataset::lesen()
{
    fb::Verbindung& v = m_connection.verbindung();
    auto a = v.prepare(m_sql);
    for (const QString& name : a->parameter()) {
        if (m_master && name == m_linkFeld)
            a->setze(name, linkWert());
        else
            a->setze(name, m_params.value(name));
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
    while (e->next()) {
        b.beginne();
        for (size_t i = 0; i < m_felder.size(); ++i) {
            const int c = quelle[i];
            const int ort = m_layout->ort[i];
            const FeldTyp typ = m_felder[i]->DataType();
            if (c < 0 || e->istNull(c)) {
                b.null(int(i));
                if (istText(typ))
                    b.text(ort, {});
                continue;
            }
            switch (typ) {
            case FeldTyp::Integer:
                b.fest(ort, qint32(e->ganzzahl(c)));
                break;
            case FeldTyp::SmallInt:
                b.fest(ort, qint16(e->ganzzahl(c)));
                break;
            case FeldTyp::Float:
                b.fest(ort, e->einfach(c));
                break;
            case FeldTyp::Date:
                b.fest(ort, qint32(e->datum(c).toJulianDay()));
                break;
            case FeldTyp::VarChar:
                b.text(ort, e->textUtf8(c));
                break;
            }
        }
        zeilen.push_back(b.fertig());
    }
    m_zeilen = std::move(zeilen);
    m_pos = -1;
    sortieren();
}

// ---------------------------------------------------------------------------------------
// Sorting

int Dataset::vergleiche(const QByteArray& a, const QByteArray& b) const
{
    for (int f : m_sortFelder) {
        const bool na = istNullIn(a, f), nb = istNullIn(b, f);
        int c = 0;
        if (na || nb) {
            c = int(nb) - int(na);
        } else if (istText(m_felder[size_t(f)]->DataType())) {
            c = m_collator.compare(QString::fromUtf8(textIn(a, f)), QString::fromUtf8(textIn(b, f)));
        } else {
            const QVariant va = dekodieren(a, f), vb = dekodieren(b, f);
            c = QVariant::compare(va, vb) == QPartialOrdering::Less      ? -1
                : QVariant::compare(va, vb) == QPartialOrdering::Greater ? 1
                                                                         : 0;
        }
        if (c != 0)
            return m_absteigend ? -c : c;
    }
    return 0;
}

std::vector<std::uint32_t> Dataset::raenge(int feld) const
{
    // Rows are sorted by plain numbers: each value's place among the column's distinct
    // values (from 1; values that compare equal share it), 0 for an empty column. Shop
    // data repeats its names and places a lot, so the collator sees each distinct text
    // only once.
    const size_t n = m_zeilen.size();
    std::vector<std::uint32_t> rang(n);
    if (istText(m_felder[size_t(feld)]->DataType())) {
        std::unordered_map<std::string_view, std::uint32_t> nummer;
        std::vector<QByteArrayView> texte;
        for (size_t i = 0; i < n; ++i) {
            const QByteArrayView t = textIn(m_zeilen[i], feld);
            const auto [it, neu] = nummer.try_emplace(std::string_view(t.data(), size_t(t.size())),
                                                      std::uint32_t(texte.size()));
            if (neu)
                texte.push_back(t);
            rang[i] = it->second;
        }
        std::vector<QCollatorSortKey> schluessel;
        schluessel.reserve(texte.size());
        for (const QByteArrayView t : texte)
            schluessel.push_back(m_collator.sortKey(QString::fromUtf8(t)));
        std::vector<std::uint32_t> folge(texte.size());
        std::iota(folge.begin(), folge.end(), 0u);
        std::sort(folge.begin(), folge.end(), [&](std::uint32_t a, std::uint32_t b) {
            return schluessel[a].compare(schluessel[b]) < 0;
        });
        std::vector<std::uint32_t> platz(texte.size());
        for (size_t i = 0; i < folge.size(); ++i) {
            const bool gleich = i > 0 && schluessel[folge[i - 1]].compare(schluessel[folge[i]]) == 0;
            platz[folge[i]] = gleich ? platz[folge[i - 1]] : std::uint32_t(i + 1);
        }
        for (size_t i = 0; i < n; ++i)
            rang[i] = istNullIn(m_zeilen[i], feld) ? 0 : platz[rang[i]];
        return rang;
    }
    std::vector<std::pair<double, std::uint32_t>> werte;
    werte.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (istNullIn(m_zeilen[i], feld))
            continue;
        const QVariant v = dekodieren(m_zeilen[i], feld);
        werte.emplace_back(v.typeId() == QMetaType::QDate ? double(v.toDate().toJulianDay()) : v.toDouble(),
                           std::uint32_t(i));
    }
    std::sort(werte.begin(), werte.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::uint32_t platz = 0;
    for (size_t i = 0; i < werte.size(); ++i) {
        if (i == 0 || werte[i - 1].first < werte[i].first)
            platz = std::uint32_t(i + 1);
        rang[werte[i].second] = platz;
    }
    return rang;
}

void Dataset::sortieren()
{
    if (m_sortFelder.empty() || m_zeilen.size() < 2)
        return;
    const size_t n = m_zeilen.size();
    const size_t k = m_sortFelder.size();

    // The keys are built once, a row's keys side by side; the sort compares only them.
    std::vector<std::uint32_t> schluessel(n * k);
    for (size_t j = 0; j < k; ++j) {
        const std::vector<std::uint32_t> rang = raenge(m_sortFelder[j]);
        for (size_t i = 0; i < n; ++i)
            schluessel[i * k + j] = rang[i];
    }
    std::vector<int> ordnung(n);
    std::iota(ordnung.begin(), ordnung.end(), 0);
    std::stable_sort(ordnung.begin(), ordnung.end(), [&](int a, int b) {
        const std::uint32_t* sa = schluessel.data() + size_t(a) * k;
        const std::uint32_t* sb = schluessel.data() + size_t(b) * k;
        for (size_t j = 0; j < k; ++j)
            if (sa[j] != sb[j])
                return m_absteigend ? sa[j] > sb[j] : sa[j] < sb[j];
        return false;
    });
    std::vector<QByteArray> neu;
    neu.reserve(n);
    int neuePos = m_pos;
    for (size_t i = 0; i < n; ++i) {
        if (ordnung[i] == m_pos)
            neuePos = int(i);
        neu.push_back(std::move(m_zeilen[size_t(ordnung[i])]));
    }
    m_zeilen = std::move(neu);
    m_pos = neuePos;
}

int Dataset::einfuegePosition(const QByteArray& zeile, int fallback) const
{
    if (m_sortFelder.empty())
        return std::clamp(fallback, 0, int(m_zeilen.size()));
    const auto it = std::upper_bound(m_zeilen.begin(), m_zeilen.end(), zeile,
                                     [this](const QByteArray& a, const QByteArray& b) { return vergleiche(a, b) < 0; });
    return int(it - m_zeilen.begin());
}

void Dataset::SetSort(const QString& felder, bool absteigend)
{
    std::vector<int> idx;
    for (const QString& name : namenListe(felder, u','))
        idx.push_back(FieldByName(name).Index());
    m_sortText = felder;
    m_sortFelder = std::move(idx);
    m_absteigend = absteigend;
    if (Active()) {
        sortieren();
        melden(true);
    }
}

// ---------------------------------------------------------------------------------------
// Values

QVariant Dataset::aktuellerWert(int feld) const
{
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return m_puffer[size_t(feld)];
    if (m_pos >= 0 && m_pos < int(m_zeilen.size()))
        return dekodieren(m_zeilen[size_t(m_pos)], feld);
    return {};
}

QVariant Dataset::wert(int feld) const { return aktuellerWert(feld); }

QVariant Dataset::normalisiert(int feld, const QVariant& wert) const
{
    if (!wert.isValid() || wert.isNull())
        return {};
    const FeldDefinition& def = m_felder[size_t(feld)]->definition();
    bool ok = true;
    switch (def.typ) {
    case FeldTyp::VarChar: {
        const QString t = fb::aufZeichenKuerzen(wert.toString(), def.groesse);
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    case FeldTyp::Integer:
    case FeldTyp::SmallInt: {
        const qlonglong n = wert.toLongLong(&ok);
        const qlonglong grenze = def.typ == FeldTyp::Integer ? std::numeric_limits<qint32>::max()
                                                             : std::numeric_limits<qint16>::max();
        if (!ok || n > grenze || n < -grenze - 1)
            ungueltig(wert.toString(), "Integerwert");
        return int(n);
    }
    case FeldTyp::Float: {
        const float x = float(wert.toDouble(&ok));
        if (!ok || !std::isfinite(x))
            throw kav::Fehler(format::keinGleitkommawert(wert.toString()));
        return x;
    }
    case FeldTyp::Date: {
        const QDate d = wert.toDate();
        if (!d.isValid())
            throw kav::Fehler(QStringLiteral("„%1“ ist kein gültiges Datum.").arg(wert.toString()));
        return d;
    }
    }
    return {};
}

void Dataset::setzen(int feld, const QVariant& wert)
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        nichtImEditModus();
    m_puffer[size_t(feld)] = normalisiert(feld, wert);
    const bool warModifiziert = m_modified;
    m_modified = true;
    if (!ControlsDisabled()) {
        emit feldGeaendert(feld);
        if (!warModifiziert)
            emit zustandGeaendert();
    }
    Feld& f = *m_felder[size_t(feld)];
    if (f.OnChange)
        f.OnChange(f);
}

QString Dataset::Anzeigetext(const FeldDefinition& def, const QVariant& wert)
{
    if (wert.isNull())
        return {};
    switch (def.typ) {
    case FeldTyp::Float:
        return def.anzeigeformat ? format::zahl(double(wert.toFloat()), def.anzeigeformat)
                                 : format::einfach(wert.toFloat());
    case FeldTyp::Date:
        return format::datum(wert.toDate());
    case FeldTyp::Integer:
    case FeldTyp::SmallInt:
        return QString::number(wert.toInt());
    case FeldTyp::VarChar:
        break;
    }
    return wert.toString();
}

Feld* Dataset::FindField(const QString& name) const
{
    const auto it = m_namen.constFind(name.trimmed().toUpper());
    return it == m_namen.cend() ? nullptr : m_felder[size_t(*it)].get();
}

Feld& Dataset::FieldByName(const QString& name) const
{
    if (Feld* f = FindField(name))
        return *f;
    throw kav::Fehler(QStringLiteral("%1: Feld '%2' nicht gefunden.").arg(m_tabelle, name));
}

// ---------------------------------------------------------------------------------------
// Rows as a grid sees them

int Dataset::Zeilenzahl() const
{
    if (!Active())
        return 0;
    return int(m_zeilen.size()) + (m_state == DatasetState::Insert ? 1 : 0);
}

QVariant Dataset::WertIn(int zeile, int feld) const
{
    if (zeile < 0 || zeile >= Zeilenzahl() || feld < 0 || feld >= FieldCount())
        return {};
    if (m_state == DatasetState::Insert) {
        if (zeile == m_pos)
            return m_puffer[size_t(feld)];
        if (zeile > m_pos)
            --zeile;
    } else if (m_state == DatasetState::Edit && zeile == m_pos) {
        return m_puffer[size_t(feld)];
    }
    return dekodieren(m_zeilen[size_t(zeile)], feld);
}

QString Dataset::AnzeigeIn(int zeile, int feld) const
{
    if (feld < 0 || feld >= FieldCount())
        return {};
    return Anzeigetext(m_felder[size_t(feld)]->definition(), WertIn(zeile, feld));
}

int Dataset::RecordCount() const { return Active() ? int(m_zeilen.size()) : 0; }

int Dataset::RecNo() const
{
    if (!Active())
        return -1;
    return m_pos;
}

bool Dataset::IsEmpty() const
{
    return !Active() || (m_zeilen.empty() && m_state != DatasetState::Insert);
}

// ---------------------------------------------------------------------------------------
// Operations

void Dataset::pruefeAktiv() const
{
    if (!Active())
        throw kav::Fehler(QStringLiteral("Operation kann mit geschlossener Datenmenge nicht ausgeführt werden."));
}

void Dataset::melden(bool daten)
{
    if (ControlsDisabled())
        return;
    emit zustandGeaendert();
    if (daten)
        emit datenGeaendert();
    else
        emit datensatzGewechselt();
}

void Dataset::detailsFolgen()
{
    if (m_state == DatasetState::Edit)
        return;
    for (Dataset* d : m_details)
        d->masterGewechselt();
}

void Dataset::masterGewechselt()
{
    if (Active())
        Refresh();
}

QVariant Dataset::linkWert() const
{
    if (!m_master || !m_master->Active())
        return {};
    const Feld* f = m_master->FindField(m_linkFeld);
    return f ? f->Value() : QVariant();
}

void Dataset::Open()
{
    if (Active())
        return;
    lesen();
    m_state = DatasetState::Browse;
    m_modified = false;
    m_pos = m_zeilen.empty() ? -1 : 0;
    melden(true);
    detailsFolgen();
}

void Dataset::Close()
{
    if (!Active())
        return;
    m_zeilen.clear();
    m_zeilen.shrink_to_fit();
    m_puffer.clear();
    m_state = DatasetState::Closed;
    m_modified = false;
    m_pos = -1;
    melden(true);
    detailsFolgen();
}

void Dataset::verwerfen()
{
    const bool warNeu = m_state == DatasetState::Insert;
    m_state = DatasetState::Browse;
    m_puffer.clear();
    m_modified = false;
    m_alterSchluessel = QVariant();
    if (warNeu && m_pos >= int(m_zeilen.size()))
        m_pos = int(m_zeilen.size()) - 1;
}

void Dataset::Insert()
{
    pruefeAktiv();
    CheckBrowseMode();
    detailsAbschliessen();
    m_puffer.assign(m_felder.size(), QVariant());
    m_vorgaben.clear();
    // A new detail record belongs to the master's current record from the start.
    if (m_master)
        if (const Feld* f = FindField(m_linkFeld))
            m_puffer[size_t(f->Index())] = normalisiert(f->Index(), linkWert());
    if (m_pos < 0)
        m_pos = 0;
    m_state = DatasetState::Insert;
    m_modified = false;
    m_alterSchluessel = QVariant();
    melden(true);
    detailsFolgen();
}

void Dataset::Edit()
{
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    pruefeAktiv();
    if (m_zeilen.empty())
        return Insert();
    m_puffer.resize(m_felder.size());
    for (size_t i = 0; i < m_felder.size(); ++i)
        m_puffer[i] = dekodieren(m_zeilen[size_t(m_pos)], int(i));
    m_alterSchluessel = m_puffer[0];
    m_state = DatasetState::Edit;
    m_modified = false;
    if (!ControlsDisabled())
        emit zustandGeaendert();
}

void Dataset::Post()
{
    speicherHakenRufen();
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    const bool neu = m_state == DatasetState::Insert;
    if (m_puffer[0].isNull())
        throw kav::Fehler(QStringLiteral("Feld '%1' muss einen Wert haben.").arg(Schluessel().FieldName()));
    if (neu && m_master) {
        if (const Feld* f = FindField(m_linkFeld)) {
            QVariant& link = m_puffer[size_t(f->Index())];
            if (link.isNull())
                link = normalisiert(f->Index(), linkWert());
            if (link.isNull())
                throw kav::Fehler(QStringLiteral("Feld '%1' muss einen Wert haben.").arg(f->FieldName()));
        }
    }

    Arbeitseinheit einheit(m_connection);
    // A modify writes the key and what this record changed since it was read: another
    // workstation may have stored other columns of the row meanwhile, and those stay.
    std::vector<bool> spalten(m_felder.size(), true);
    std::unique_ptr<fb::Anweisung> modify;
    if (!neu) {
        const QByteArray& gelesen = m_zeilen[size_t(m_pos)];
        for (size_t i = 1; i < m_felder.size(); ++i)
            spalten[i] = dekodieren(gelesen, int(i)) != m_puffer[i];
        modify = m_connection.verbindung().prepare(ModifySQL(spalten));
    }
    fb::Anweisung& a = neu ? anweisung(m_insert, InsertSQL()) : *modify;
    for (size_t i = 0; i < m_felder.size(); ++i)
        if (spalten[i])
            a.setze(m_felder[i]->FieldName(), m_puffer[i]);
    if (!neu)
        a.setze(QStringLiteral("OLD_") + Schluessel().FieldName(), m_alterSchluessel);
    a.ausfuehren();
    if (!neu)
        pruefeEineZeile(a);

    // No refresh statement: the row keeps the values as posted.
    QByteArray zeile = kodieren(m_puffer);
    if (neu) {
        const int pos = einfuegePosition(zeile, m_pos);
        m_zeilen.insert(m_zeilen.begin() + pos, std::move(zeile));
        m_pos = pos;
    } else {
        m_zeilen.erase(m_zeilen.begin() + m_pos);
        const int pos = einfuegePosition(zeile, m_pos);
        m_zeilen.insert(m_zeilen.begin() + pos, std::move(zeile));
        m_pos = pos;
    }
    m_state = DatasetState::Browse;
    m_puffer.clear();
    m_modified = false;
    m_alterSchluessel = QVariant();
    melden(true);
    detailsFolgen();
    einheit.Commit();
}

void Dataset::Cancel()
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    verwerfen();
    melden(true);
    detailsFolgen();
}

void Dataset::Delete()
{
    pruefeAktiv();
    if (m_state == DatasetState::Insert)
        return Cancel();
    if (m_zeilen.empty())
        throw kav::Fehler(QStringLiteral("Löschen nicht möglich: die Datenmenge ist leer."));
    Arbeitseinheit einheit(m_connection);
    if (m_state == DatasetState::Edit)
        verwerfen();
    const QVariant schluessel = dekodieren(m_zeilen[size_t(m_pos)], 0);
    fb::Anweisung& a = anweisung(m_delete, DeleteSQL());
    a.setze(QStringLiteral("OLD_") + Schluessel().FieldName(), schluessel);
    a.ausfuehren();
    pruefeEineZeile(a);
    m_zeilen.erase(m_zeilen.begin() + m_pos);
    if (m_pos >= int(m_zeilen.size()))
        m_pos = int(m_zeilen.size()) - 1;
    melden(true);
    detailsFolgen();
    einheit.Commit();
}

void Dataset::pruefeEineZeile(fb::Anweisung& a)
{
    // The key addresses one row; none means another workstation deleted it (or changed
    // its key), several that the table holds the key twice: either way nothing of it counts.
    if (a.geaenderteZeilen() != 1)
        throw kav::Fehler(kAnderswoGeaendert);
}

std::unique_ptr<DatasetStand> Dataset::stand() const
{
    auto s = std::make_unique<DatasetStand>();
    s->zeilen = m_zeilen;
    s->pos = m_pos;
    s->state = m_state;
    s->modified = m_modified;
    s->puffer = m_puffer;
    s->alterSchluessel = m_alterSchluessel;
    return s;
}

void Dataset::zuruecksetzen(DatasetStand&& s)
{
    m_zeilen = std::move(s.zeilen);
    m_pos = s.pos;
    m_state = s.state;
    m_modified = s.modified;
    m_puffer = std::move(s.puffer);
    m_alterSchluessel = std::move(s.alterSchluessel);
    melden(true);
}

void Dataset::CheckBrowseMode()
{
    if (!Active())
        return;
    speicherHakenRufen();
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    // A record without its key, or one nobody typed into, is never stored by a settle.
    const bool nurVorgaben = m_state == DatasetState::Insert && m_puffer == m_vorgaben;
    if (m_modified && !m_puffer[0].isNull() && !nurVorgaben)
        Post();
    else
        Cancel();
}

void Dataset::VorgabenGesetzt()
{
    if (m_state == DatasetState::Insert)
        m_vorgaben = m_puffer;
}

int Dataset::sucheSchluessel(const QVariant& schluessel) const
{
    if (schluessel.isNull())
        return -1;
    for (size_t i = 0; i < m_zeilen.size(); ++i)
        if (!istNullIn(m_zeilen[i], 0) && dekodieren(m_zeilen[i], 0) == schluessel)
            return int(i);
    return -1;
}

void Dataset::Refresh()
{
    pruefeAktiv();
    CheckBrowseMode();
    const QVariant schluessel = m_pos >= 0 && m_pos < int(m_zeilen.size()) ? dekodieren(m_zeilen[size_t(m_pos)], 0)
                                                                          : QVariant();
    lesen();
    m_pos = sucheSchluessel(schluessel);
    if (m_pos < 0)
        m_pos = m_zeilen.empty() ? -1 : 0;
    melden(true);
    detailsFolgen();
}

void Dataset::detailsAbschliessen()
{
    // A pending detail record is settled while it still belongs to the current record:
    // when storing it fails, master and detail stay together where they were.
    for (Dataset* d : m_details)
        d->CheckBrowseMode();
}

void Dataset::zeigeAuf(int zeile)
{
    if (zeile == m_pos)
        return;
    detailsAbschliessen();
    m_pos = zeile;
    melden(false);
    detailsFolgen();
}

void Dataset::MoveTo(int zeile)
{
    pruefeAktiv();
    if (zeile < 0 || zeile >= Zeilenzahl() || zeile == m_pos)
        return;
    // The target is known by its row, since settling may insert or move the pending one.
    int echt = zeile;
    if (m_state == DatasetState::Insert && zeile > m_pos)
        --echt;
    const QByteArray ziel = m_zeilen[size_t(echt)];
    CheckBrowseMode();
    for (size_t i = 0; i < m_zeilen.size(); ++i) {
        if (m_zeilen[i].constData() == ziel.constData()) {
            zeigeAuf(int(i));
            return;
        }
    }
}

void Dataset::First()
{
    pruefeAktiv();
    CheckBrowseMode();
    if (!m_zeilen.empty())
        zeigeAuf(0);
}

void Dataset::Last()
{
    pruefeAktiv();
    CheckBrowseMode();
    if (!m_zeilen.empty())
        zeigeAuf(int(m_zeilen.size()) - 1);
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

void Dataset::AddUpdateRecordHook(const QObject* besitzer, std::function<void()> haken)
{
    m_haken.push_back({besitzer, std::move(haken)});
}

void Dataset::RemoveUpdateRecordHooks(const QObject* besitzer)
{
    std::erase_if(m_haken, [besitzer](const auto& h) { return h.first == besitzer; });
}

void Dataset::speicherHakenRufen()
{
    // A copy: a hook may unregister while we walk the list.
    const auto haken = m_haken;
    for (const auto& h : haken)
        h.second();
}

void Dataset::DisableControls() { ++m_disableCount; }

void Dataset::EnableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0) {
        emit zustandGeaendert();
        emit datenGeaendert();
    }
}

} // namespace kav::db
