#pragma once

#include "database/felddefinitionen.h"

#include <QByteArray>
#include <QCollator>
#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kav::fb {
class Anweisung;
}

namespace kav::db {

class Connection;
class Dataset;

// One column of a dataset. Reads give the current record (the pending one while editing
// or inserting); an empty column reads as 0, "" or an invalid date. Assigning needs the
// dataset in edit or insert state, else it raises kav::Fehler. Every assignment runs
// OnChange, also when the value stays the same.
class Feld {
public:
    Feld(Dataset& dataset, int index, const FeldDefinition& def);

    QString FieldName() const { return QString::fromLatin1(m_def.name); }
    const FeldDefinition& definition() const { return m_def; }
    FeldTyp DataType() const { return m_def.typ; }
    int Size() const { return m_def.groesse; }
    int Index() const { return m_index; }
    Dataset& DataSet() const { return m_dataset; }
    QString DisplayLabel() const;          // the label, else the column name
    Qt::Alignment Alignment() const;       // texts left, numbers right unless marked left
    bool IsNumeric() const;

    bool IsNull() const;
    QVariant Value() const;    // null QVariant when empty; int, float, QDate or QString
    QString AsString() const;  // numbers plain (FLOAT shortest), dates as short date
    qint32 AsInteger() const;
    float AsFloat() const;
    QDate AsDate() const;
    QString DisplayText() const;  // with the display format ("#0.00"), as controls show it

    void SetValue(const QVariant& wert);  // null QVariant clears
    // Parses numbers and dates in the locale's form; an empty text clears the column;
    // a text that is no number/date raises kav::Fehler. Texts are cut to Size().
    void SetAsString(const QString& text);
    void SetAsInteger(qint32 wert) { SetValue(wert); }
    void SetAsFloat(float wert) { SetValue(wert); }
    void SetAsDate(const QDate& wert) { SetValue(wert.isValid() ? QVariant(wert) : QVariant()); }
    void Clear() { SetValue(QVariant()); }

    std::function<void(Feld&)> OnChange;

private:
    Dataset& m_dataset;
    int m_index;
    const FeldDefinition& m_def;
};

enum class DatasetState { Closed, Browse, Edit, Insert };

enum LocateOption { loCaseInsensitive = 1, loPartialKey = 2 };

// What a dataset holds, taken before a unit of work and given back when it fails.
struct DatasetStand {
    std::vector<QByteArray> zeilen;
    int pos = -1;
    DatasetState state = DatasetState::Closed;
    bool modified = false;
    std::vector<QVariant> puffer;
    QVariant alterSchluessel;
    std::optional<QVariant> gelesenFuer;
};

// A table's rows held in memory, with one current row and one pending record.
//
// Rows are read by the query text (named parameters ":NAME"), kept compact (a null
// bitmap, fixed-size numbers and dates, UTF-8 texts; a few hundred bytes a customer) and
// sorted on the client side. Post and delete run one parameterised statement each, as a
// unit of work of their own (Arbeitseinheit): permanent at once unless a larger unit
// around them (a window's save) decides. A modify or delete must change exactly one row;
// any other count undoes it and raises kav::Fehler (kAnderswoGeaendert), the record
// staying as it was.
//
// "Settling" a pending record (CheckBrowseMode) means: let the focused control store its
// text, then post the record when it was modified (committed at once, like any post) and
// discard it when not. A pending record whose key column is empty, or a new one that
// holds only its defaults (VorgabenGesetzt), is always discarded, never stored. A move or
// insert settles the details before the current record changes.
//
// A detail dataset (SetMaster) reads with its link parameter taken from the master's
// current record, and follows the master: whenever the master's current record changes
// as a whole (move, open, refresh, insert, post, cancel, delete) and the master is not
// being edited, the detail settles and reads again. A post or cancel that leaves the
// master on the record the detail was read for (the same link value) is no such change:
// the detail keeps its rows and its pending record, which only the detail's own post or
// cancel settles. A detail whose rows cannot be read again holds none, never the rows of
// the master's record before; the error goes on.
//
// Signals go to the data source and the bound controls; while the controls are
// suspended (DisableControls) none is sent, and the last EnableControls sends
// datenGeaendert.
class Dataset : public QObject {
    Q_OBJECT
public:
    static const QString kAnderswoGeaendert;

    Dataset(Connection& connection, QString tabelle, std::span<const FeldDefinition> felder,
            QObject* parent = nullptr);
    ~Dataset() override;

    // Query text; setting it closes an open dataset (a pending record is dropped).
    const QString& SQL() const { return m_sql; }
    void SetSQL(const QString& text);
    // Parameters other than the master link, by name; a missing one binds NULL.
    void SetParam(const QString& name, const QVariant& wert);

    // The key column (first column of the table) addresses rows in modify and delete.
    const QString& Tabelle() const { return m_tabelle; }
    Feld& Schluessel() const { return *m_felder.front(); }
    QString InsertSQL() const;
    QString ModifySQL() const;
    // The modify statement for the key column and the columns marked in `spalten`.
    QString ModifySQL(const std::vector<bool>& spalten) const;
    QString DeleteSQL() const;

    void SetMaster(Dataset* master, const QString& linkFeld);
    Dataset* Master() const { return m_master; }

    void Open();
    void Close();  // drops a pending record without posting it
    bool Active() const { return m_state != DatasetState::Closed; }
    DatasetState State() const { return m_state; }
    bool Modified() const { return m_modified; }
    bool IsEmpty() const;

    void Insert();  // settles, then starts a blank record before the current row
    void Edit();    // no-op while editing/inserting; on an empty dataset same as Insert
    void Post();    // kav::Fehler before any SQL when the key column is empty
    void Cancel();
    void Delete();  // while inserting: Cancel; on an empty dataset: kav::Fehler
    void CheckBrowseMode();  // settles a pending record (see above)
    // What the new record holds now is what the program set for it, not the user: a
    // settle discards it while it holds no more than that.
    void VorgabenGesetzt();
    void Refresh();  // settles, reads again, keeps the current row by key (else the first)

    // Moves to the first row, in sort order, whose columns ("NAME;VORNAME") match the
    // values (one per column). Settles first. Not found: the current row stays.
    // On a closed dataset: false, no error.
    bool Locate(const QString& felder, const QVariantList& werte, int optionen = 0);
    bool Locate(const QString& feld, const QVariant& wert, int optionen = 0)
    {
        return Locate(feld, QVariantList{wert}, optionen);
    }
    // Whether Locate would find a stored row, without settling or moving; a pending
    // record is not searched.
    bool Enthaelt(const QString& felder, const QVariantList& werte, int optionen = 0) const;
    bool Enthaelt(const QString& feld, const QVariant& wert, int optionen = 0) const
    {
        return Enthaelt(feld, QVariantList{wert}, optionen);
    }

    int RecordCount() const;  // stored rows, a pending new record not counted
    int RecNo() const;        // 0-based row of the current record in view order; -1 when none
    void First();
    void Last();
    void MoveTo(int zeile);   // a row in view order (as Zeilenzahl counts); settles first

    // Client-side sort: comma-separated columns ("NAME, VORNAME"), stable, German
    // collation for texts, empty values first. Keeps the current record.
    void SetSort(const QString& felder, bool absteigend = false);
    const QString& SortedFields() const { return m_sortText; }
    bool SortDescending() const { return m_absteigend; }

    // Called at the start of every post and settle, so that the focused control stores
    // the text typed so far; an exception from a hook stops the post.
    void AddUpdateRecordHook(const QObject* besitzer, std::function<void()> haken);
    void RemoveUpdateRecordHooks(const QObject* besitzer);

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    int FieldCount() const { return int(m_felder.size()); }
    Feld& Field(int index) const { return *m_felder[size_t(index)]; }
    Feld* FindField(const QString& name) const;
    Feld& FieldByName(const QString& name) const;  // kav::Fehler for an unknown column

    // Rows as a grid sees them: the stored rows plus the pending new record at its place.
    int Zeilenzahl() const;
    QVariant WertIn(int zeile, int feld) const;
    QString AnzeigeIn(int zeile, int feld) const;

    // The text a column shows for a value, with its display format.
    static QString Anzeigetext(const FeldDefinition& def, const QVariant& wert);

signals:
    void datenGeaendert();          // rows or the whole current record changed
    void datensatzGewechselt();     // another row became current
    void feldGeaendert(int feld);   // one column of the pending record was assigned
    void zustandGeaendert();        // state or modified flag changed

private:
    friend class Feld;
    friend class Arbeitseinheit;
    struct Layout;
    class Suchkriterium;

    std::unique_ptr<DatasetStand> stand() const;
    void zuruecksetzen(DatasetStand&& stand);
    void pruefeEineZeile(fb::Anweisung& a);

    QVariant wert(int feld) const;
    void setzen(int feld, const QVariant& wert);
    QVariant normalisiert(int feld, const QVariant& wert) const;
    QVariant aktuellerWert(int feld) const;

    void pruefeAktiv() const;
    void lesen();
    void sortieren();
    std::vector<std::uint32_t> raenge(int feld) const;
    int einfuegePosition(const QByteArray& zeile, int ohne) const;
    int vergleiche(const QByteArray& a, const QByteArray& b) const;
    int sucheSchluessel(const QVariant& schluessel) const;
    int suchen(const QString& felder, const QVariantList& werte, int optionen) const;  // stored row or -1
    void zeigeAuf(int zeile);
    void verwerfen();
    void zeilenVerwerfen() noexcept;  // a detail that cannot read its rows holds none
    void melden(bool daten);
    void detailsAbschliessen();
    void detailsFolgen();
    void detailsFolgenWennGewechselt();
    void masterGewechselt();
    QVariant linkWert() const;
    void speicherHakenRufen();
    fb::Anweisung& anweisung(std::unique_ptr<fb::Anweisung>& slot, const QString& text);

    QByteArray kodieren(const std::vector<QVariant>& werte) const;
    QVariant dekodieren(const QByteArray& zeile, int feld) const;
    bool istNullIn(const QByteArray& zeile, int feld) const;
    QByteArrayView textIn(const QByteArray& zeile, int feld) const;

    Connection& m_connection;
    QString m_tabelle;
    QString m_sql;
    QHash<QString, QVariant> m_params;
    std::vector<std::unique_ptr<Feld>> m_felder;
    QHash<QString, int> m_namen;
    std::unique_ptr<Layout> m_layout;

    std::vector<QByteArray> m_zeilen;
    int m_pos = -1;  // current row; while inserting the place of the new record
    DatasetState m_state = DatasetState::Closed;
    bool m_modified = false;
    std::vector<QVariant> m_puffer;
    QVariant m_alterSchluessel;
    std::vector<QVariant> m_vorgaben;  // the new record's defaults; empty when none were set

    QString m_sortText;
    std::vector<int> m_sortFelder;
    bool m_absteigend = false;
    QCollator m_collator;

    std::vector<std::pair<const QObject*, std::function<void()>>> m_haken;
    int m_disableCount = 0;
    Dataset* m_master = nullptr;
    QString m_linkFeld;
    std::optional<QVariant> m_gelesenFuer;  // the link value the rows were read for
    std::vector<Dataset*> m_details;

    std::unique_ptr<fb::Anweisung> m_insert, m_delete;
    quint64 m_generation = 0;
};

} // namespace kav::db
