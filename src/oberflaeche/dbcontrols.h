#pragma once

#include "database/datasource.h"
#include "oberflaeche/zeilenfeld.h"

#include <QAbstractTableModel>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QToolButton>
#include <QValidator>

#include <functional>

// Controls bound to one column of a data source's dataset. They show the current
// record's value (nothing while the source is off or the dataset closed) and store
// their text in the column when the user leaves them after changing it, at the latest
// when the record is posted or settled. The first change the user makes puts the
// dataset into edit mode (on an empty dataset: a new, blank record). Passing through a
// control changes nothing. An error while storing on leaving goes to the error box.
namespace kav::ui {

// The link of one control to its column; the controls below own one each.
class Bindung {
public:
    Bindung(QWidget* control, std::function<void()> anzeigen, std::function<void()> speichern);
    ~Bindung();
    Bindung(const Bindung&) = delete;
    Bindung& operator=(const Bindung&) = delete;

    void setDataSource(db::DataSource* quelle);
    db::DataSource* dataSource() const { return m_quelle; }
    void setDataField(const QString& name);
    const QString& dataField() const { return m_feldname; }
    void setReadOnly(bool nurLesen);
    bool readOnly() const { return m_nurLesen; }

    db::Feld* feld() const;      // nullptr while nothing can be shown
    bool eingabeMoeglich() const;
    // The user begins a change: the dataset goes into edit mode. False when it cannot.
    bool bearbeiten();
    // The user changed the control's text: enter edit mode and remember the change. The
    // control's text may be reset while the dataset enters edit mode; `behalten` puts
    // what the user typed back.
    void benutzerAenderung(const std::function<void()>& behalten);
    bool geaendert() const { return m_geaendert; }
    // Stores the text when it was changed; errors go to the caller.
    void speichernWennGeaendert();
    // Whether the text stands for the value the column holds ("1,1" for a stored 1.10);
    // only a real change of the value reaches the column.
    bool gleicherWert(const QString& text) const;
    void textSpeichern(const QString& text);
    // The same from an event handler: an error is shown in the error box.
    void speichernBeimVerlassen();
    void anzeigen();

private:
    void verbinden();

    QWidget* m_control;
    std::function<void()> m_anzeigen;
    std::function<void()> m_speichern;
    QPointer<db::DataSource> m_quelle;
    QPointer<db::Dataset> m_dataset;
    QString m_feldname;
    bool m_nurLesen = false;
    bool m_geaendert = false;
    bool m_laedt = false;
    QList<QMetaObject::Connection> m_verbindungen;
};

// What every bound control offers its window.
class GebundenesControl {
public:
    Bindung& bindung() { return m_bindung; }
    void setDataSource(db::DataSource* quelle) { m_bindung.setDataSource(quelle); }
    void setDataField(const QString& name) { m_bindung.setDataField(name); }
    void setDataReadOnly(bool nurLesen) { m_bindung.setReadOnly(nurLesen); }

protected:
    GebundenesControl(QWidget* control, std::function<void()> anzeigen, std::function<void()> speichern)
        : m_bindung(control, std::move(anzeigen), std::move(speichern))
    {
    }
    Bindung m_bindung;
};

// Single-line edit; accepts no more than the column's characters, and pasted text as one
// line. An edit with a validator (numbers, dates) takes a pasted value without the blanks
// around it, and refuses one it cannot take with the column's conversion message.
class DBEdit : public kav::ui::Zeilenfeld, public GebundenesControl {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void einfuegen(const QString& zeile) override;
    // A text the user gave the control, typed or chosen.
    void benutzerText(const QString& text, int cursor);

private:
    void anzeigen();
};

// What a number edit lets through: digits, signs, the exponent and the decimal separator.
// On a decimal-comma locale a typed or pasted "." is taken as the decimal separator.
class ZahlValidator : public QValidator {
    Q_OBJECT
public:
    explicit ZahlValidator(QObject* parent = nullptr);
    State validate(QString& text, int& pos) const override;
};

// Multi-line text (memo); accepts no more than the column's characters, typed or pasted.
class DBMemo : public QPlainTextEdit, public GebundenesControl {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    void anzeigen();
    // Shortens a text beyond the column's size; true when it did.
    bool begrenzen();
    bool m_laedt = false;
    // Where the last change put text in.
    int m_eingefuegtAb = 0;
    int m_eingefuegtBis = 0;
};

// Editable combo box; its items (a pick list) are the window's business. Its line takes
// pasted text as one line, as DBEdit does.
class DBComboBox : public QComboBox, public GebundenesControl {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    void anzeigen();
    void benutzerAenderung();
    // A completion the user took (the text stands as completed when it is stored) is the
    // list's entry as listed.
    void vervollstaendigungAnnehmen();
    bool m_laedt = false;
    // The last completion: the text as it showed and the entry it came from.
    struct Angebot {
        QString gezeigt;
        QString eintrag;
    };
    Angebot m_angebot;
};

// Date edit: the date is typed in full ("07.10.2023", also "7.10.2023") and taken as
// typed; a text that is no date is refused when the control is left. The button beside
// the text, F4 and Alt+Down open a calendar with "Heute" and "Löschen". An empty field
// is an empty column.
class DBDateEdit : public DBEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget* parent = nullptr);
    ~DBDateEdit() override;

    QDate date() const;      // invalid while the text is no date
    bool istNull() const;    // nothing typed
    // A date chosen by the user (calendar, "Heute"); an invalid date empties the field.
    void setDate(const QDate& datum);
    void setNull() { setDate(QDate()); }

    void zeigeKalender();
    QWidget* kalenderFenster() const { return m_fenster; }
    QCalendarWidget* calendarWidget() const { return m_kalender; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QToolButton* m_knopf;
    QWidget* m_fenster;
    QCalendarWidget* m_kalender;
};

// Table model over a data source: one row per dataset row (a pending new record at its
// place), the chosen columns with their display texts and alignment. Captions are the
// grid's own where given, else the column's display label.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(db::DataSource* quelle, QObject* parent = nullptr);

    // Columns by name; captions may be shorter than names (the rest use the labels).
    void setSpalten(const QStringList& namen, const QStringList& titel = {});
    QString spaltenFeld(int spalte) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    int aktuelleZeile() const;        // the dataset's current row, -1 when none
    void zeileWaehlen(int zeile);     // makes that row current (settles a pending record)

signals:
    void aktuelleZeileGeaendert(int zeile);

private:
    db::Dataset* dataset() const;
    QPointer<db::DataSource> m_quelle;
    QStringList m_namen;
    QStringList m_titel;
    std::vector<int> m_felder;
};

// Lets the window's focused bound control store what is typed in it, as a post would.
void eingabeUebernehmen(const QWidget* fenster);

} // namespace kav::ui
