/*
 * Binds Qt input widgets and a table model to a DataSource. Each control holds a binding made from
 * two callbacks: one redraws the control from the current field, the other writes the control's
 * value into the field. User input goes through benutzerAenderung. It puts the dataset into edit
 * mode once per pending change, puts back what the user typed and marks the change. The change is
 * written when the control loses focus, or when the dataset calls the update-record hook
 * registered for the control. DatasetModel shows chosen fields as table columns and turns the
 * source's signals into resets, row notices and dataChanged.
 */
#include "database/dbcontrols.h"

#include "database/zahlformat.h"
#include "settings/anwendung.h"

namespace kav::db {

namespace {
// Edit and Insert are the two states in which a field can take a value; bearbeiten and
// speichernWennGeaendert both test for them.
bool bearbeitet(const Dataset& d)
{
    return d.State() == DatasetState::Edit || d.State() == DatasetState::Insert;
}
} // namespace

// ---------------------------------------------------------------------------------------
// Bindung

Bindung::Bindung(QWidget* control, std::function<void()> anzeigen, std::function<void()> speichern)
    : m_control(control), m_anzeigen(std::move(anzeigen)), m_speichern(std::move(speichern))
{
}

// The hook is keyed by the control widget, so removing it by m_control undoes what verbinden
// added.
Bindung::~Bindung()
{
    if (m_dataset)
        m_dataset->RemoveUpdateRecordHooks(m_control);
}

void Bindung::setDataSource(DataSource* quelle)
{
    m_quelle = quelle;
    verbinden();
    anzeigen();
}

void Bindung::setDataField(const QString& name)
{
    m_feldname = name;
    anzeigen();
}

void Bindung::setReadOnly(bool nurLesen)
{
    m_nurLesen = nurLesen;
    anzeigen();
}

// Everything tied to the previous source is torn down first: the signal connections and the hook
// on the dataset it was added to. m_dataset remembers that dataset, since the source may point
// elsewhere by now.
void Bindung::verbinden()
{
    for (const auto& c : m_verbindungen)
        QObject::disconnect(c);
    m_verbindungen.clear();
    if (m_dataset)
        m_dataset->RemoveUpdateRecordHooks(m_control);
    m_dataset = m_quelle ? m_quelle->DataSet() : nullptr;
    if (!m_quelle)
        return;
    auto alles = [this] { anzeigen(); };
    // m_control is the context object, so Qt drops these connections when the widget is destroyed.
    m_verbindungen << QObject::connect(m_quelle, &DataSource::datenGeaendert, m_control, alles);
    m_verbindungen << QObject::connect(m_quelle, &DataSource::datensatzGewechselt, m_control, alles);
    // A change to one column redraws only a control bound to that column's index.
    m_verbindungen << QObject::connect(m_quelle, &DataSource::feldGeaendert, m_control, [this](int i) {
        if (const Feld* f = feld(); f && f->Index() == i)
            anzeigen();
    });
    // Lets the dataset ask this control to write a pending change into its field before it goes
    // on.
    if (m_dataset)
        m_dataset->AddUpdateRecordHook(m_control, [this] { speichernWennGeaendert(); });
}

// Returns null while the source is switched off or absent, its dataset is not open, or no field
// name is set. Every caller reads null as "show empty, take no input".
Feld* Bindung::feld() const
{
    if (!m_quelle || !m_quelle->Bereit() || m_feldname.isEmpty())
        return nullptr;
    return m_quelle->DataSet()->FindField(m_feldname);
}

bool Bindung::eingabeMoeglich() const { return !m_nurLesen && feld(); }

// Returns true only when the dataset ends up in Edit or Insert. A read-only binding or a missing
// field returns false without touching the dataset.
bool Bindung::bearbeiten()
{
    Feld* f = feld();
    if (m_nurLesen || !f)
        return false;
    // Entering edit mode may show the record anew (a blank one on an empty dataset);
    // the control keeps what the user is typing.
    m_laedt = true;
    // m_laedt is cleared on failure as well; otherwise every later anzeigen would be swallowed.
    // The exception goes on to the caller.
    try {
        f->DataSet().Edit();
    } catch (...) {
        m_laedt = false;
        throw;
    }
    m_laedt = false;
    return bearbeitet(f->DataSet());
}

// Called on every keystroke or pick. After the first one, m_geaendert returns early, so Edit runs
// once per pending change. If edit mode cannot be entered, the control is redrawn from the field,
// which drops the input. Otherwise behalten restores the input captured before Edit, and the
// change is marked as pending.
void Bindung::benutzerAenderung(const std::function<void()>& behalten)
{
    if (m_geaendert)
        return;
    if (!bearbeiten()) {
        anzeigen();
        return;
    }
    behalten();
    m_geaendert = true;
}

// Writes through m_speichern, then redraws so the control shows the value as the field now formats
// it. m_geaendert is cleared only after m_speichern returns, so a throwing store leaves the change
// pending.
void Bindung::speichernWennGeaendert()
{
    if (!m_geaendert)
        return;
    Feld* f = feld();
    if (!f || !bearbeitet(f->DataSet())) {
        m_geaendert = false;  // the record was given up meanwhile; nothing to store into
        return;
    }
    m_speichern();
    m_geaendert = false;
    anzeigen();
}

// Focus loss runs inside an event handler, so errors are shown here instead of propagating. The
// change stays pending and is tried again at the next focus loss or hook call.
void Bindung::speichernBeimVerlassen()
{
    try {
        speichernWennGeaendert();
    } catch (...) {
        kav::zeigeAktuellenFehler();
    }
}

// While bearbeiten enters edit mode, redraws are ignored so the typed input survives. Any other
// redraw discards a pending change, because the control shows the field again.
void Bindung::anzeigen()
{
    if (m_laedt)
        return;
    m_geaendert = false;
    m_anzeigen();
}

// ---------------------------------------------------------------------------------------
// DBEdit

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent), GebundenesControl(this, [this] { anzeigen(); }, [this] {
          // This relies on feld() being non-null: speichernWennGeaendert checks feld() before it
          // calls here.
          m_bindung.feld()->SetAsString(text());
      })
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        // Text and cursor are taken before benutzerAenderung, which may enter edit mode. The
        // lambda captures them by reference and runs inside that call.
        const QString getippt = text();
        const int cursor = cursorPosition();
        m_bindung.benutzerAenderung([&] {
            setText(getippt);
            setCursorPosition(cursor);
        });
    });
    anzeigen();
}

void DBEdit::anzeigen()
{
    const Feld* f = m_bindung.feld();
    setText(f ? f->DisplayText() : QString());
    // A VARCHAR with a known size limits input to that many characters; otherwise the limit is
    // 32767, QLineEdit's default maximum.
    setMaxLength(f && f->DataType() == FeldTyp::VarChar && f->Size() > 0 ? f->Size() : 32767);
    setReadOnly(!m_bindung.eingabeMoeglich());
    if (f)
        setAlignment(f->Alignment() | Qt::AlignVCenter);
}

void DBEdit::focusOutEvent(QFocusEvent* e)
{
    // The base handler runs first; only then is a pending change stored.
    QLineEdit::focusOutEvent(e);
    m_bindung.speichernBeimVerlassen();
}

// ---------------------------------------------------------------------------------------
// DBMemo

DBMemo::DBMemo(QWidget* parent)
    : QPlainTextEdit(parent), GebundenesControl(this, [this] { anzeigen(); }, [this] {
          m_bindung.feld()->SetAsString(toPlainText());
      })
{
    // setPlainText also emits textChanged, so redraws and restores set m_laedt to be told apart
    // from typing. Once a change is pending, later keystrokes need nothing here.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_laedt || m_bindung.geaendert())
            return;
        const QString getippt = toPlainText();
        const QTextCursor cursor = textCursor();
        m_bindung.benutzerAenderung([&] {
            m_laedt = true;
            setPlainText(getippt);
            setTextCursor(cursor);
            m_laedt = false;
        });
    });
    anzeigen();
}

void DBMemo::anzeigen()
{
    const Feld* f = m_bindung.feld();
    m_laedt = true;
    setPlainText(f ? f->DisplayText() : QString());
    m_laedt = false;
    setReadOnly(!m_bindung.eingabeMoeglich());
}

void DBMemo::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    m_bindung.speichernBeimVerlassen();
}

// ---------------------------------------------------------------------------------------
// DBComboBox

DBComboBox::DBComboBox(QWidget* parent)
    : QComboBox(parent), GebundenesControl(this, [this] { anzeigen(); }, [this] {
          m_bindung.feld()->SetAsString(currentText());
      })
{
    // NoInsert keeps typed text out of the item list; the typed value only goes to the field.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Only the user's typing and picking count, not the window filling the list.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (!m_laedt)
            benutzerAenderung();
    });
    // activated comes only from a pick by the user, never from setCurrentIndex.
    connect(this, &QComboBox::activated, this, [this] { benutzerAenderung(); });
    anzeigen();
}

void DBComboBox::benutzerAenderung()
{
    const QString getippt = currentText();
    m_bindung.benutzerAenderung([&] {
        m_laedt = true;
        setEditText(getippt);
        m_laedt = false;
    });
}

void DBComboBox::anzeigen()
{
    const Feld* f = m_bindung.feld();
    m_laedt = true;
    // With no item selected, the edit text alone shows the field's value.
    setCurrentIndex(-1);
    setEditText(f ? f->DisplayText() : QString());
    m_laedt = false;
    if (lineEdit()) {
        lineEdit()->setReadOnly(!m_bindung.eingabeMoeglich());
        lineEdit()->setMaxLength(f && f->DataType() == FeldTyp::VarChar && f->Size() > 0 ? f->Size() : 32767);
    }
}

void DBComboBox::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    m_bindung.speichernBeimVerlassen();
}

// ---------------------------------------------------------------------------------------
// DBDateEdit

DBDateEdit::DBDateEdit(QWidget* parent)
    : QDateEdit(parent), GebundenesControl(this, [this] { anzeigen(); }, [this] {
          // istNull decides between an empty column (an invalid QDate) and the chosen date.
          m_bindung.feld()->SetAsDate(istNull() ? QDate() : date());
      })
{
    setCalendarPopup(true);
    setDisplayFormat(format::datumsformat());
    // The smallest date stands for an empty column and shows as an empty field.
    setMinimumDate(QDate(100, 1, 1));
    // QDateEdit shows specialValueText while its value equals the minimum, so a single space
    // renders the empty state.
    setSpecialValueText(QStringLiteral(" "));
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (m_laedt || m_bindung.geaendert())
            return;
        const QDate gewaehlt = date();
        m_bindung.benutzerAenderung([&] {
            m_laedt = true;
            setDate(gewaehlt);
            m_laedt = false;
        });
    });
    anzeigen();
}

void DBDateEdit::setNull()
{
    // This fires dateChanged like a choice by the user, so clearing the date enters edit mode and
    // marks a change.
    setDate(minimumDate());
}

void DBDateEdit::anzeigen()
{
    const Feld* f = m_bindung.feld();
    m_laedt = true;
    const QDate d = f ? f->AsDate() : QDate();
    // A missing field or an invalid date falls back to the minimum, which is shown blank.
    setDate(d.isValid() ? d : minimumDate());
    m_laedt = false;
    setReadOnly(!m_bindung.eingabeMoeglich());
}

void DBDateEdit::focusOutEvent(QFocusEvent* e)
{
    QDateEdit::focusOutEvent(e);
    m_bindung.speichernBeimVerlassen();
}

// ---------------------------------------------------------------------------------------
// DatasetModel

DatasetModel::DatasetModel(DataSource* quelle, QObject* parent) : QAbstractTableModel(parent), m_quelle(quelle)
{
    // A full redraw resets the model, since the row count and all values may have changed; the
    // current row is reported afterwards.
    auto neu = [this] {
        beginResetModel();
        endResetModel();
        emit aktuelleZeileGeaendert(aktuelleZeile());
    };
    connect(quelle, &DataSource::datenGeaendert, this, neu);
    connect(quelle, &DataSource::datensatzGewechselt, this, [this] { emit aktuelleZeileGeaendert(aktuelleZeile()); });
    // Only the current row can hold the pending record, so a field change repaints that row across
    // all columns.
    connect(quelle, &DataSource::feldGeaendert, this, [this](int) {
        const int z = aktuelleZeile();
        if (z >= 0 && columnCount() > 0)
            emit dataChanged(index(z, 0), index(z, columnCount() - 1));
    });
    // Starts with every field of the dataset as a column, in field order; setSpalten can replace
    // this.
    if (Dataset* d = dataset()) {
        QStringList alle;
        for (int i = 0; i < d->FieldCount(); ++i)
            alle.append(d->Field(i).FieldName());
        setSpalten(alle);
    }
}

Dataset* DatasetModel::dataset() const { return m_quelle ? m_quelle->DataSet() : nullptr; }

// Field indexes are resolved once here. A name the dataset lacks maps to -1: its cells stay empty
// and its header shows the name itself. titel may be shorter than namen; a missing or empty title
// falls back to the field's DisplayLabel.
void DatasetModel::setSpalten(const QStringList& namen, const QStringList& titel)
{
    beginResetModel();
    m_namen = namen;
    m_titel = titel;
    m_felder.clear();
    for (const QString& n : namen) {
        const Feld* f = dataset() ? dataset()->FindField(n) : nullptr;
        m_felder.push_back(f ? f->Index() : -1);
    }
    endResetModel();
}

QString DatasetModel::spaltenFeld(int spalte) const { return m_namen.value(spalte); }

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    // A switched-off or closed source presents zero rows, which empties attached views.
    if (parent.isValid() || !m_quelle || !m_quelle->Bereit())
        return 0;
    return dataset()->Zeilenzahl();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_namen.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_quelle || !m_quelle->Bereit())
        return {};
    // m_felder has one entry per column, filled by setSpalten; -1 marks a column without a field.
    const int feld = m_felder[size_t(index.column())];
    if (feld < 0)
        return {};
    Dataset* d = dataset();
    if (role == Qt::DisplayRole)
        return d->AnzeigeIn(index.row(), feld);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(d->Field(feld).Alignment() | Qt::AlignVCenter);
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Other orientations, other roles and sections out of range go to the base class.
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_namen.size())
        return QAbstractTableModel::headerData(section, o, role);
    if (section < m_titel.size() && !m_titel[section].isEmpty())
        return m_titel[section];
    const int feld = m_felder[size_t(section)];
    return feld >= 0 ? dataset()->Field(feld).DisplayLabel() : m_namen[section];
}

// -1 means no current row, which is what views get while the source is not ready.
int DatasetModel::aktuelleZeile() const
{
    return m_quelle && m_quelle->Bereit() ? dataset()->RecNo() : -1;
}

void DatasetModel::zeileWaehlen(int zeile)
{
    // Ignored while the source is not ready.
    if (m_quelle && m_quelle->Bereit())
        dataset()->MoveTo(zeile);
}

} // namespace kav::db
