/*
 * Implements the parts of Dataset that build the row layout and the statements, read and assign
 * column values, present rows to a grid, and handle state signals and save hooks. The constructor
 * turns the column definitions into a compact row layout: a null bitmap, then fixed-size numbers
 * and dates at byte offsets, then a table of text slots followed by the texts. Reads come from the
 * pending buffer while editing or inserting, and otherwise are decoded from the current stored
 * row. Assignments are normalised to the column's type before they enter the buffer, then fire
 * feldGeaendert and OnChange.
 */
#include "database/dataset.h"

#include "basis/fehler.h"
#include "database/connection.h"
#include "database/datasetintern.h"
#include "database/fbclient.h"
#include "database/zahlformat.h"

#include <QLocale>

#include <cmath>

#include <limits>

namespace kav::db {

const QString Dataset::kAnderswoGeaendert =
    QStringLiteral("Der Datensatz wurde an einem anderen Arbeitsplatz geändert oder gelöscht.");

namespace {

// Bytes a column takes in the fixed part of a row. INTEGER, FLOAT and DATE take 4 and SMALLINT 2.
// VarChar takes 0, because texts are placed behind the text table.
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

[[noreturn]] void nichtImEditModus()
{
    throw kav::Fehler(QStringLiteral("Datenmenge befindet sich nicht im Editier- oder Einfügemodus."));
}

} // namespace

// ---------------------------------------------------------------------------------------
// Dataset: construction, statements

Dataset::Dataset(Connection& connection, QString tabelle, std::span<const FeldDefinition> felder, QObject* parent)
    : QObject(parent),
      m_connection(connection),
      m_tabelle(std::move(tabelle)),
      m_layout(std::make_unique<Layout>()),
      m_collator(QLocale(QLocale::German, QLocale::Germany))
{
    // Without columns there would be no key column, which Schluessel takes as the first one.
    if (felder.empty())
        throw kav::Fehler(QStringLiteral("Die Tabelle %1 hat keine Spalten.").arg(m_tabelle));
    m_sql = QStringLiteral("SELECT * FROM ") + m_tabelle;
    int fest = 0;
    int texte = 0;
    for (const FeldDefinition& def : felder) {
        const int i = int(m_felder.size());
        m_felder.push_back(std::make_unique<Feld>(*this, i, def));
        // Names are stored upper-case and FindField upper-cases too, so lookups ignore case. For a
        // repeated name the later index wins.
        m_namen.insert(QString::fromLatin1(def.name).toUpper(), i);
        // A text column records its ordinal among the text columns; a fixed column records its
        // byte offset.
        if (istText(def.typ)) {
            m_layout->ort.push_back(texte++);
        } else {
            m_layout->ort.push_back(fest);
            fest += fixGroesse(def.typ);
        }
    }
    // One bit per column, rounded up: 4 columns need 1 byte, 9 need 2.
    m_layout->nullBytes = (int(m_felder.size()) + 7) / 8;
    // Fixed offsets were counted from 0; move them behind the null bitmap.
    for (size_t i = 0; i < m_felder.size(); ++i)
        if (!istText(m_felder[i]->DataType()))
            m_layout->ort[i] += m_layout->nullBytes;
    // Example with INTEGER, VARCHAR, SMALLINT, DATE. The fixed offsets 0, 4, 6 become 1, 5, 7
    // after 1 null byte, and fest is 10, so textTabelle is 11.
    m_layout->textTabelle = m_layout->nullBytes + fest;
    // Two bytes per text column follow the text table; in that example textStart is 11 + 2 = 13.
    m_layout->textStart = m_layout->textTabelle + 2 * texte;
    // Registered so that a unit of work can take and restore this dataset's state.
    m_connection.m_datasets.push_back(this);
}

Dataset::~Dataset()
{
    // Unregisters from the connection and the master, and details stop following this dataset.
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

// Upper-cased like column names, so a parameter is found whatever case was used.
void Dataset::SetParam(const QString& name, const QVariant& wert) { m_params.insert(name.toUpper(), wert); }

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
    // Column 0, the key, is always assigned. For table T with key K and one marked column C the
    // result is "UPDATE T SET K = :K, C = :C WHERE T.K = :OLD_K", so the key itself can change.
    for (size_t i = 0; i < m_felder.size(); ++i)
        if (i == 0 || spalten.at(i))
            zuweisungen.append(QStringLiteral("  %1 = :%1").arg(m_felder[i]->FieldName()));
    return QStringLiteral("UPDATE %1 SET\n%2\nWHERE\n  %1.%3 = :OLD_%3")
        .arg(m_tabelle, zuweisungen.join(QStringLiteral(",\n")), Schluessel().FieldName());
}

QString Dataset::DeleteSQL() const
{
    // Addresses the row by its old key value, like the modify statement.
    return QStringLiteral("DELETE FROM %1\nWHERE\n  %1.%2 = :OLD_%2").arg(m_tabelle, Schluessel().FieldName());
}

fb::Anweisung& Dataset::anweisung(std::unique_ptr<fb::Anweisung>& slot, const QString& text)
{
    // A changed generation means a new attachment, so the two cached statements are dropped and
    // prepared again on demand.
    if (m_generation != m_connection.generation()) {
        m_insert.reset();
        m_delete.reset();
        m_generation = m_connection.generation();
    }
    // Prepared on first use, then reused.
    if (!slot)
        slot = m_connection.verbindung().prepare(text);
    return *slot;
}

// ---------------------------------------------------------------------------------------
// Values

QVariant Dataset::aktuellerWert(int feld) const
{
    // An empty dataset or a position of -1 yields a null QVariant.
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return m_puffer[size_t(feld)];
    if (m_pos >= 0 && m_pos < int(m_zeilen.size()))
        return dekodieren(m_zeilen[size_t(m_pos)], feld);
    return {};
}

QVariant Dataset::wert(int feld) const { return aktuellerWert(feld); }

QVariant Dataset::normalisiert(int feld, const QVariant& wert) const
{
    // A null input stays null, which is an empty column.
    if (!wert.isValid() || wert.isNull())
        return {};
    const FeldDefinition& def = m_felder[size_t(feld)]->definition();
    bool ok = true;
    switch (def.typ) {
    case FeldTyp::VarChar: {
        // Cut to the column's size; an empty text is stored as null, so "" and an empty column are
        // the same.
        const QString t = fb::aufZeichenKuerzen(wert.toString(), def.groesse);
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    case FeldTyp::Integer:
    case FeldTyp::SmallInt: {
        const qlonglong n = wert.toLongLong(&ok);
        // INTEGER accepts -2147483648 to 2147483647 and SMALLINT -32768 to 32767. Text that is not
        // a number, or 40000 for a SMALLINT, goes to ungueltig.
        const qlonglong grenze = def.typ == FeldTyp::Integer ? std::numeric_limits<qint32>::max()
                                                             : std::numeric_limits<qint16>::max();
        if (!ok || n > grenze || n < -grenze - 1)
            ungueltig(wert.toString(), "Integerwert");
        return int(n);
    }
    case FeldTyp::Float: {
        // Checked after narrowing to float: NaN, infinity, or a value such as 1e39 that overflows
        // float is rejected.
        const float x = float(wert.toDouble(&ok));
        if (!ok || !std::isfinite(x))
            throw kav::Fehler(format::keinGleitkommawert(wert.toString()));
        return x;
    }
    case FeldTyp::Date: {
        const QDate d = wert.toDate();
        if (!d.isValid())
            throw kav::Fehler(format::keinDatum(wert.toString()));
        return d;
    }
    }
    return {};
}

void Dataset::setzen(int feld, const QVariant& wert)
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        nichtImEditModus();
    // Normalised first, so a rejected value leaves the buffer and the modified flag unchanged.
    m_puffer[size_t(feld)] = normalisiert(feld, wert);
    const bool warModifiziert = m_modified;
    m_modified = true;
    if (!ControlsDisabled()) {
        emit feldGeaendert(feld);
        // zustandGeaendert is sent only on the first change, when modified goes from false to
        // true.
        if (!warModifiziert)
            emit zustandGeaendert();
    }
    Feld& f = *m_felder[size_t(feld)];
    // OnChange runs even while controls are suspended and even when the value is unchanged. This
    // is how TDaba copies right-eye values to the left-eye columns.
    if (f.OnChange)
        f.OnChange(f);
}

QString Dataset::Anzeigetext(const FeldDefinition& def, const QVariant& wert)
{
    if (wert.isNull())
        return {};
    switch (def.typ) {
    case FeldTyp::Float:
        // With a display format such as "#0.00" the float goes through double; without one the
        // value is shown in its plain form.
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
    // Trimmed and upper-cased, so " name " finds NAME.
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
    // A pending new record counts as one extra row for the grid.
    return int(m_zeilen.size()) + (m_state == DatasetState::Insert ? 1 : 0);
}

QVariant Dataset::WertIn(int zeile, int feld) const
{
    if (zeile < 0 || zeile >= Zeilenzahl() || feld < 0 || feld >= FieldCount())
        return {};
    if (m_state == DatasetState::Insert) {
        // Rows after the pending record shift down by one: inserting at 2, grid row 3 reads stored
        // row 2.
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
    // A dataset with no stored rows but a pending new record is not empty.
    return !Active() || (m_zeilen.empty() && m_state != DatasetState::Insert);
}

// ---------------------------------------------------------------------------------------
// State, signals, hooks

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
    // Whole data changes send datenGeaendert; a move sends datensatzGewechselt.
    if (daten)
        emit datenGeaendert();
    else
        emit datensatzGewechselt();
}

void Dataset::AddUpdateRecordHook(const QObject* besitzer, std::function<void()> haken)
{
    // One owner may register several hooks; RemoveUpdateRecordHooks drops all of them.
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
    // An exception from a hook leaves the remaining hooks uncalled and propagates to the caller.
    for (const auto& h : haken)
        h.second();
}

void Dataset::DisableControls() { ++m_disableCount; }

void Dataset::EnableControls()
{
    // Extra calls at zero are ignored, so the count never goes negative.
    if (m_disableCount == 0)
        return;
    // Only the call that balances the last DisableControls sends the signals.
    if (--m_disableCount == 0) {
        emit zustandGeaendert();
        emit datenGeaendert();
    }
}

} // namespace kav::db
