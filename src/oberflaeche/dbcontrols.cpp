/*
 * Binds editing controls to one field of a data source's dataset, and offers a table model over
 * that dataset. Each control owns a Bindung, which shows the field's text through the control's
 * anzeigen callback and puts the dataset into edit mode at the user's first change. It stores the
 * text through the speichern callback when the focus leaves, when eingabeUebernehmen runs, or when
 * the dataset calls its update-record hook. m_geaendert marks a change that has not been stored
 * yet, and the controls' m_laedt flags keep their own text settings from counting as typing.
 * DatasetModel turns the data source's signals into model resets, current-row reports and row
 * repaints.
 */
#include "oberflaeche/dbcontrols.h"

#include "database/fbclient.h"
#include "database/zahlformat.h"
#include "oberflaeche/anwendung.h"

#include <QApplication>
#include <QCompleter>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace kav::ui {

namespace {
bool bearbeitet(const db::Dataset& d)
{
    // Only in these two states may field values be set, so both saving and the result of
    // bearbeiten hinge on them.
    return d.State() == db::DatasetState::Edit || d.State() == db::DatasetState::Insert;
}

// Opening a control's own popup (its context menu, a date's calendar) is no leaving: the
// text stays as the user has it, selection included, for what the popup does with it.
bool eigenesPopup(const QWidget* control, const QFocusEvent* e)
{
    // Only a popup whose parent is the control itself or lies inside it counts; losing the focus
    // to any other popup still stores.
    const QWidget* popup = QApplication::activePopupWidget();
    const QWidget* von = popup ? popup->parentWidget() : nullptr;  // a memo's menu: its viewport
    return e->reason() == Qt::PopupFocusReason && von && (von == control || control->isAncestorOf(von));
}
} // namespace

// ---------------------------------------------------------------------------------------
// Bindung

Bindung::Bindung(QWidget* control, std::function<void()> anzeigen, std::function<void()> speichern)
    : m_control(control), m_anzeigen(std::move(anzeigen)), m_speichern(std::move(speichern))
{
}

Bindung::~Bindung()
{
    // The hook was added under m_control as its key, so it must be removed from the dataset that
    // holds it before the binding goes away.
    if (m_dataset)
        m_dataset->RemoveUpdateRecordHooks(m_control);
}

void Bindung::setDataSource(db::DataSource* quelle)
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

void Bindung::verbinden()
{
    // Old connections and the old hook go first, so a second data source never leaves two sets of
    // signals calling anzeigen.
    for (const auto& c : m_verbindungen)
        QObject::disconnect(c);
    m_verbindungen.clear();
    if (m_dataset)
        m_dataset->RemoveUpdateRecordHooks(m_control);
    // Remembers the dataset that gets the hook, so the hook is later removed from that same
    // dataset.
    m_dataset = m_quelle ? m_quelle->DataSet() : nullptr;
    if (!m_quelle)
        return;
    auto alles = [this] { anzeigen(); };
    m_verbindungen << QObject::connect(m_quelle, &db::DataSource::datenGeaendert, m_control, alles);
    m_verbindungen << QObject::connect(m_quelle, &db::DataSource::datensatzGewechselt, m_control, alles);
    // A field change is shown only when it is this control's field, compared by index.
    m_verbindungen << QObject::connect(m_quelle, &db::DataSource::feldGeaendert, m_control, [this](int i) {
        if (const db::Feld* f = feld(); f && f->Index() == i)
            anzeigen();
    });
    if (m_dataset)
        m_dataset->AddUpdateRecordHook(m_control, [this] { speichernWennGeaendert(); });
}

db::Feld* Bindung::feld() const
{
    // Null without a source, while it is not ready, or without a field name; callers treat null as
    // nothing to show or edit.
    if (!m_quelle || !m_quelle->Bereit() || m_feldname.isEmpty())
        return nullptr;
    return m_quelle->DataSet()->FindField(m_feldname);
}

bool Bindung::eingabeMoeglich() const { return !m_nurLesen && feld(); }

bool Bindung::bearbeiten()
{
    db::Feld* f = feld();
    if (m_nurLesen || !f)
        return false;
    // Entering edit mode may show the record anew (a blank one on an empty dataset);
    // the control keeps what the user is typing.
    m_laedt = true;
    try {
        f->DataSet().Edit();
    } catch (...) {
        // The flag is reset on the failure path too; otherwise every later anzeigen would be
        // skipped.
        m_laedt = false;
        throw;
    }
    m_laedt = false;
    // True only if the dataset really ended in Edit or Insert; Edit may leave it otherwise without
    // throwing.
    return bearbeitet(f->DataSet());
}

void Bindung::benutzerAenderung(const std::function<void()>& behalten)
{
    // Only the first change of a cycle enters edit mode; further typing just stays in the control
    // until it is stored.
    if (m_geaendert)
        return;
    if (!bearbeiten()) {
        // Where editing is refused (read-only, no field, dataset not editable), the control falls
        // back to the field's value.
        anzeigen();
        return;
    }
    behalten();
    // Set only after behalten, so a throw from bearbeiten leaves no change pending.
    m_geaendert = true;
}

void Bindung::speichernWennGeaendert()
{
    if (!m_geaendert)
        return;
    db::Feld* f = feld();
    if (!f || !bearbeitet(f->DataSet())) {
        m_geaendert = false;  // the record was given up meanwhile; nothing to store into
        return;
    }
    // If m_speichern throws, m_geaendert stays set and the exception goes to the caller.
    m_speichern();
    m_geaendert = false;
    // The field's display text replaces what was typed, in the field's own formatting.
    anzeigen();
}

bool Bindung::gleicherWert(const QString& text) const
{
    const db::Feld* f = feld();
    // True means storing the text would not change the field, so only a real difference is
    // written.
    if (!f || text == f->DisplayText())
        return true;
    const bool leer = text.trimmed().isEmpty();
    if (f->IsNull())
        return leer;
    switch (f->DataType()) {
    case db::FeldTyp::Float: {
        bool ok = false;
        const double x = format::zahlLesen(text, &ok);
        // Compared at float precision: digits beyond what a float holds do not count as a change.
        return ok && float(x) == f->AsFloat();
    }
    case db::FeldTyp::Date:
        return format::datumLesen(text) == f->AsDate();
    case db::FeldTyp::Integer:
    case db::FeldTyp::SmallInt:
        // Blanks around a whole number do not count: " 42" equals a displayed "42".
        return text.trimmed() == f->DisplayText();
    case db::FeldTyp::VarChar:
        // For text fields, any difference from DisplayText is a change.
        break;
    }
    return false;
}

void Bindung::textSpeichern(const QString& text)
{
    if (!gleicherWert(text))
        feld()->SetAsString(text);
}

void Bindung::speichernBeimVerlassen()
{
    try {
        speichernWennGeaendert();
    } catch (...) {
        // Errors are shown here, because this runs from focus-out handlers, where an exception
        // must not go up into Qt.
        kav::zeigeAktuellenFehler();
    }
}

void Bindung::anzeigen()
{
    if (m_laedt)
        return;
    // Showing the field drops any pending typing, so a change of record never stores old text into
    // the new one.
    m_geaendert = false;
    m_anzeigen();
}

// ---------------------------------------------------------------------------------------
// DBEdit

DBEdit::DBEdit(QWidget* parent)
    : Zeilenfeld(parent), GebundenesControl(this, [this] { anzeigen(); }, [this] { m_bindung.textSpeichern(text()); })
{
    // textEdited comes only from the user's editing, never from setText, so the field's own
    // display is not taken as a change.
    kav::geschuetztVerbinden(this, &QLineEdit::textEdited, this, [this] { benutzerText(text(), cursorPosition()); });
    anzeigen();
}

void DBEdit::benutzerText(const QString& getippt, int cursor)
{
    // setDate passes text that the line does not hold yet, so it is put in first.
    if (text() != getippt)
        setText(getippt);
    m_bindung.benutzerAenderung([&] {
        setText(getippt);
        setCursorPosition(cursor);
    });
}

void DBEdit::anzeigen()
{
    const db::Feld* f = m_bindung.feld();
    setText(f ? f->DisplayText() : QString());
    // A text field limits the length to its size; anything else gets 32767.
    setMaxLength(f && f->DataType() == db::FeldTyp::VarChar && f->Size() > 0 ? f->Size() : 32767);
    setReadOnly(!m_bindung.eingabeMoeglich());
    if (f)
        setAlignment(f->Alignment() | Qt::AlignVCenter);
}

void DBEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (!eigenesPopup(this, e))
        m_bindung.speichernBeimVerlassen();
}

void DBEdit::einfuegen(const QString& zeile)
{
    // Without a validator, pasting works as in any line.
    if (!validator()) {
        Zeilenfeld::einfuegen(zeile);
        return;
    }
    // A value copied elsewhere often comes with a blank around it: the value is what counts.
    const QString wert = zeile.trimmed();
    // The candidate is the text with the selection, or nothing at the cursor, replaced: with "12"
    // and the cursor at 2, pasting " 5 " gives "125" and pos 3.
    const int anfang = hasSelectedText() ? selectionStart() : cursorPosition();
    QString neu = this->text();
    neu.replace(anfang, hasSelectedText() ? selectionLength() : 0, wert);
    // Kept before validating, because validate may rewrite neu (ZahlValidator replaces points).
    const QString gemeldet = neu;
    int pos = anfang + int(wert.size());
    if (validator()->validate(neu, pos) != QValidator::Invalid) {
        insert(wert);
        return;
    }
    // Nothing pasted vanishes without a word.
    const db::Feld* f = m_bindung.feld();
    // A validator is set by the date edit and for numbers, hence the two messages.
    zeigeFehlermeldung(f && f->DataType() == db::FeldTyp::Date ? format::keinDatum(gemeldet)
                                                            : format::keinGleitkommawert(gemeldet));
}

// ---------------------------------------------------------------------------------------
// DBMemo

DBMemo::DBMemo(QWidget* parent)
    : QPlainTextEdit(parent), GebundenesControl(this, [this] { anzeigen(); }, [this] {
          m_bindung.textSpeichern(toPlainText());
      })
{
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int hinzu) {
        // Records the range just typed or pasted, which begrenzen takes from first.
        m_eingefuegtAb = position;
        m_eingefuegtBis = position + hinzu;
    });
    kav::geschuetztVerbinden(this, &QPlainTextEdit::textChanged, this, [this] {
        // The control's own setPlainText calls are no typing.
        if (m_laedt)
            return;
        // Shortening the text fires textChanged again inside begrenzen; that nested call has done
        // the rest.
        if (begrenzen())
            return;  // the shortened text came round here already
        // Once a change is pending, further typing needs nothing until it is stored.
        if (m_bindung.geaendert())
            return;
        const QString getippt = toPlainText();
        // A position, not the cursor: setting the text moves every cursor to its start.
        const int position = textCursor().position();
        m_bindung.benutzerAenderung([&] {
            // Suppresses the textChanged that setPlainText would fire again.
            m_laedt = true;
            setPlainText(getippt);
            QTextCursor cursor = textCursor();
            cursor.setPosition(position);
            setTextCursor(cursor);
            m_laedt = false;
        });
    });
    anzeigen();
}

void DBMemo::anzeigen()
{
    const db::Feld* f = m_bindung.feld();
    // Without the flag, showing the field would count as the user's typing.
    m_laedt = true;
    setPlainText(f ? f->DisplayText() : QString());
    m_laedt = false;
    setReadOnly(!m_bindung.eingabeMoeglich());
}

bool DBMemo::begrenzen()
{
    const db::Feld* f = m_bindung.feld();
    // Only text fields with a size are limited.
    if (!f || f->DataType() != db::FeldTyp::VarChar || f->Size() <= 0)
        return false;
    const QString text = toPlainText();
    // The number of UTF-16 units that fit the column; nothing to cut when that is the whole text.
    const qsizetype behalten = fb::aufZeichenKuerzen(text, f->Size()).size();
    if (behalten == text.size())
        return false;
    // Characters as the column counts them: a surrogate pair is one.
    qsizetype zuviel = QStringView(text).mid(behalten).toUcs4().size();
    const auto paar = [&text](qsizetype i) { return i >= 2 && text[i - 1].isLowSurrogate() && text[i - 2].isHighSurrogate(); };
    // What was just typed or pasted gives way from its end, as in the line edits; what
    // stood there stays.
    qsizetype bis = std::clamp<qsizetype>(m_eingefuegtBis, 0, text.size());
    qsizetype von = bis;
    const qsizetype grenze = std::clamp<qsizetype>(m_eingefuegtAb, 0, bis);
    // Removes the excess from the end of the insertion backwards. Size 5, "abcde" with "xy" pasted
    // at 0: the insertion is 0..2, the excess 2, so von moves 2 → 0, "xy" goes and "abcde" stays.
    for (; zuviel > 0 && von > grenze; --zuviel)
        von -= paar(von) ? 2 : 1;
    if (zuviel > 0) {
        von = behalten;  // no insertion to take it from: the end goes
        bis = text.size();
    }
    QTextCursor c(document());
    // Joined to the previous edit block, so one undo takes back both the typing and its
    // shortening.
    c.joinPreviousEditBlock();
    c.setPosition(int(von));
    c.setPosition(int(bis), QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.endEditBlock();
    return true;
}

void DBMemo::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    if (!eigenesPopup(this, e))
        m_bindung.speichernBeimVerlassen();
}

// ---------------------------------------------------------------------------------------
// DBComboBox

DBComboBox::DBComboBox(QWidget* parent)
    : QComboBox(parent), GebundenesControl(this, [this] { anzeigen(); }, [this] {
          // A completion left as shown is turned into the list's spelling before the text is
          // stored.
          vervollstaendigungAnnehmen();
          m_bindung.textSpeichern(currentText());
      })
{
    setEditable(true);
    auto* zeile = new kav::ui::Zeilenfeld(this);  // in place of Qt's plain line
    zeile->setPalette(palette());
    setLineEdit(zeile);
    // NoInsert: typed text is stored into the field, never added to the list.
    setInsertPolicy(QComboBox::NoInsert);
    // Qt matches the text against the list when the line edit is left, without regard to
    // case, and then puts the list's spelling in and reports the item as activated. The
    // text is stored as typed, and passing through is no change: only the user's typing
    // and a pick from the list count.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    // Only the user's typing and picking count, not the window filling the list.
    kav::geschuetztVerbinden(lineEdit(), &QLineEdit::textEdited, this, [this] {
        // New typing drops any completion offer.
        m_angebot = {};
        if (!m_laedt)
            benutzerAenderung();
    });
    // Picking from the list is a change even where the text stays the same.
    kav::geschuetztVerbinden(this, &QComboBox::activated, this, [this] { benutzerAenderung(); });
    // Qt's inline completion follows the typing: it shows the rest of a list entry after
    // what was typed, in the typed letters' case.
    if (QCompleter* c = completer())
        connect(c, qOverload<const QString&>(&QCompleter::highlighted), this, [this, c](const QString& eintrag) {
            const QString getippt = c->completionPrefix();
            // Typed "ber" with the entry "Berlin" shows "berlin": it differs from the entry, so
            // the offer is {"berlin", "Berlin"}; typed "Ber" shows the entry itself, so there is
            // no offer.
            const QString gezeigt = getippt + eintrag.mid(getippt.size());
            const bool ergaenzt = eintrag.size() > getippt.size() && gezeigt != eintrag;
            m_angebot = ergaenzt ? Angebot{gezeigt, eintrag} : Angebot{};
        });
    anzeigen();
}

void DBComboBox::benutzerAenderung()
{
    // Read before entering edit mode; behalten puts it back under m_laedt.
    const QString getippt = currentText();
    m_bindung.benutzerAenderung([&] {
        m_laedt = true;
        setEditText(getippt);
        m_laedt = false;
    });
}

void DBComboBox::anzeigen()
{
    m_angebot = {};
    const db::Feld* f = m_bindung.feld();
    m_laedt = true;
    // No list item stays chosen; the field's text stands on its own.
    setCurrentIndex(-1);
    setEditText(f ? f->DisplayText() : QString());
    m_laedt = false;
    if (lineEdit()) {
        lineEdit()->setReadOnly(!m_bindung.eingabeMoeglich());
        lineEdit()->setMaxLength(f && f->DataType() == db::FeldTyp::VarChar && f->Size() > 0 ? f->Size() : 32767);
    }
}

void DBComboBox::vervollstaendigungAnnehmen()
{
    // A completion taken as it stands would be neither what was typed nor the entry.
    const Angebot angebot = std::exchange(m_angebot, {});
    // std::exchange clears the offer in every case; the entry's spelling replaces the text only
    // when it still reads exactly as offered, such as "berlin" becoming "Berlin".
    if (angebot.gezeigt.isEmpty() || currentText() != angebot.gezeigt)
        return;
    m_laedt = true;
    setEditText(angebot.eintrag);
    m_laedt = false;
}

void DBComboBox::focusOutEvent(QFocusEvent* e)
{
    // Before the base handler, so the stored text is the accepted completion; the combo stores on
    // every focus-out.
    vervollstaendigungAnnehmen();
    QComboBox::focusOutEvent(e);
    m_bindung.speichernBeimVerlassen();
}

// ---------------------------------------------------------------------------------------
// ZahlValidator

ZahlValidator::ZahlValidator(QObject* parent) : QValidator(parent) {}

QValidator::State ZahlValidator::validate(QString& text, int& pos) const
{
    Q_UNUSED(pos);
    const QString trenner = QLocale().decimalPoint();
    // With a comma as decimal point, a typed "1.5" becomes "1,5" as it is entered.
    if (trenner != QLatin1String("."))
        text.replace(QLatin1Char('.'), trenner);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only the characters are checked, not their order: "1,5e-3" is Acceptable, "1a" Invalid;
        // Intermediate is never returned.
        const bool erlaubt = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')
            || c == QLatin1Char('-') || c == QLatin1Char('e') || c == QLatin1Char('E')
            || QStringView(text).mid(i).startsWith(trenner);
        if (!erlaubt)
            return Invalid;
    }
    return Acceptable;
}

// ---------------------------------------------------------------------------------------
// DBDateEdit

DBDateEdit::DBDateEdit(QWidget* parent)
    : DBEdit(parent), m_knopf(new QToolButton(this)), m_fenster(new QWidget(this, Qt::Popup)),
      m_kalender(new QCalendarWidget(m_fenster))
{
    // Digits and the locale's separators, no more than a full date.
    QString zeichen;
    // Each non-letter character of the date format once; a format such as "dd.MM.yyyy" gives ".",
    // so the pattern becomes [0-9\.]{0,10}.
    for (QChar c : format::datumsformat())
        if (!c.isLetter() && !zeichen.contains(c))
            zeichen += c;
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9%1]{0,10}").arg(QRegularExpression::escape(zeichen))), this));
    setPlaceholderText(QString());

    m_knopf->setObjectName(QStringLiteral("Kalenderknopf"));
    m_knopf->setArrowType(Qt::DownArrow);
    // The button never takes the focus, so clicking it does not leave the field and store.
    m_knopf->setFocusPolicy(Qt::NoFocus);
    m_knopf->setCursor(Qt::ArrowCursor);
    m_knopf->setAutoRaise(true);
    kav::geschuetztVerbinden(m_knopf, &QToolButton::clicked, this, &DBDateEdit::zeigeKalender);

    m_fenster->setObjectName(QStringLiteral("Kalenderfenster"));
    auto* lay = new QVBoxLayout(m_fenster);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->setSpacing(2);
    m_kalender->setObjectName(QStringLiteral("Kalender"));
    lay->addWidget(m_kalender);
    // Below the month, never over its last week.
    auto* leiste = new QHBoxLayout;
    leiste->setContentsMargins(4, 0, 4, 2);
    auto* heute = new QPushButton(QStringLiteral("Heute"), m_fenster);
    auto* loeschen = new QPushButton(QStringLiteral("Löschen"), m_fenster);
    heute->setObjectName(QStringLiteral("Heute"));
    loeschen->setObjectName(QStringLiteral("Loeschen"));
    for (QPushButton* b : {heute, loeschen}) {
        b->setAutoDefault(false);
        leiste->addWidget(b);
    }
    lay->addLayout(leiste);
    // The popup takes exactly the layout's size, which zeigeKalender reads for its placement.
    lay->setSizeConstraint(QLayout::SetFixedSize);

    const auto waehlen = [this](const QDate& d) {
        m_fenster->hide();
        // The popup also closes on a read-only field, but the date stays.
        if (isReadOnly())
            return;
        // The focus returns with PopupFocusReason before the date is set, and setDate counts as
        // the user's typing.
        setFocus(Qt::PopupFocusReason);
        setDate(d);
    };
    kav::geschuetztVerbinden(m_kalender, &QCalendarWidget::clicked, this, waehlen);
    kav::geschuetztVerbinden(m_kalender, &QCalendarWidget::activated, this, waehlen);
    kav::geschuetztVerbinden(heute, &QPushButton::clicked, this, [waehlen] { waehlen(QDate::currentDate()); });
    kav::geschuetztVerbinden(loeschen, &QPushButton::clicked, this, [waehlen] { waehlen(QDate()); });
}

DBDateEdit::~DBDateEdit() = default;

QDate DBDateEdit::date() const { return format::datumLesen(text()); }

bool DBDateEdit::istNull() const
{
    // No digit means no date: separators alone count as empty.
    for (QChar c : text())
        if (c.isDigit())
            return false;
    return true;
}

void DBDateEdit::setDate(const QDate& datum)
{
    const QString t = format::datum(datum);
    // The cursor goes to the end of the new text.
    benutzerText(t, int(t.size()));
}

void DBDateEdit::zeigeKalender()
{
    if (isReadOnly())
        return;
    const QDate d = date();
    // The calendar opens on the typed date, or on today when the text is no valid date.
    m_kalender->setSelectedDate(d.isValid() ? d : QDate::currentDate());
    // Sized first, so the width and height used below are the popup's own.
    m_fenster->adjustSize();
    QPoint pos = mapToGlobal(QPoint(0, height()));
    if (const QScreen* bildschirm = screen()) {
        const QRect frei = bildschirm->availableGeometry();
        // Kept inside the free area: with free x 0..1919, a popup 300 wide and the field at x
        // 1800, x becomes 1619.
        pos.setX(std::clamp(pos.x(), frei.left(), std::max(frei.left(), frei.right() - m_fenster->width())));
        if (pos.y() + m_fenster->height() > frei.bottom())
            pos.setY(mapToGlobal(QPoint(0, 0)).y() - m_fenster->height());
    }
    m_fenster->move(pos);
    m_fenster->show();
    // The calendar takes the keys, so arrows and Enter pick a day.
    m_kalender->setFocus(Qt::PopupFocusReason);
}

void DBDateEdit::keyPressEvent(QKeyEvent* e)
{
    // As in Qt's date edits and combo boxes.
    if ((e->key() == Qt::Key_F4 && !(e->modifiers() & ~Qt::KeypadModifier))
        || (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier))) {
        zeigeKalender();
        e->accept();
        return;
    }
    DBEdit::keyPressEvent(e);
}

void DBDateEdit::resizeEvent(QResizeEvent* e)
{
    DBEdit::resizeEvent(e);
    // A square button at most 20 high, 1 pixel in from the right; the text margin keeps the text
    // from running under it.
    const int b = std::min(height(), 20);
    m_knopf->setGeometry(width() - b - 1, (height() - b) / 2, b, b);
    setTextMargins(0, 0, b, 0);
}

// ---------------------------------------------------------------------------------------
// DatasetModel

DatasetModel::DatasetModel(db::DataSource* quelle, QObject* parent) : QAbstractTableModel(parent), m_quelle(quelle)
{
    auto neu = [this] {
        // A reset drops the view's current index, so the current row is reported again afterwards.
        beginResetModel();
        endResetModel();
        emit aktuelleZeileGeaendert(aktuelleZeile());
    };
    connect(quelle, &db::DataSource::datenGeaendert, this, neu);
    connect(quelle, &db::DataSource::datensatzGewechselt, this, [this] { emit aktuelleZeileGeaendert(aktuelleZeile()); });
    connect(quelle, &db::DataSource::feldGeaendert, this, [this](int) {
        const int z = aktuelleZeile();
        // A field change repaints only the current row, all its columns.
        if (z >= 0 && columnCount() > 0)
            emit dataChanged(index(z, 0), index(z, columnCount() - 1));
    });
    // By default the columns are all fields in dataset order.
    if (db::Dataset* d = dataset()) {
        QStringList alle;
        for (int i = 0; i < d->FieldCount(); ++i)
            alle.append(d->Field(i).FieldName());
        setSpalten(alle);
    }
}

db::Dataset* DatasetModel::dataset() const { return m_quelle ? m_quelle->DataSet() : nullptr; }

void DatasetModel::setSpalten(const QStringList& namen, const QStringList& titel)
{
    beginResetModel();
    m_namen = namen;
    m_titel = titel;
    m_felder.clear();
    for (const QString& n : namen) {
        const db::Feld* f = dataset() ? dataset()->FindField(n) : nullptr;
        // A name not found maps to -1: its cells stay empty and its title is the name.
        m_felder.push_back(f ? f->Index() : -1);
    }
    endResetModel();
}

QString DatasetModel::spaltenFeld(int spalte) const { return m_namen.value(spalte); }

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    // Zero rows while the source is missing or not ready.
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
    // index.column() lies below columnCount, which is the size of m_namen and m_felder.
    const int feld = m_felder[size_t(index.column())];
    if (feld < 0)
        return {};
    db::Dataset* d = dataset();
    if (role == Qt::DisplayRole)
        return d->AnzeigeIn(index.row(), feld);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(d->Field(feld).Alignment() | Qt::AlignVCenter);
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_namen.size())
        return QAbstractTableModel::headerData(section, o, role);
    // A non-empty given title wins; otherwise the field's label, or the bare name for an unknown
    // field.
    if (section < m_titel.size() && !m_titel[section].isEmpty())
        return m_titel[section];
    const int feld = m_felder[size_t(section)];
    return feld >= 0 ? dataset()->Field(feld).DisplayLabel() : m_namen[section];
}

int DatasetModel::aktuelleZeile() const
{
    // -1 while not ready, which makes the grid clear its selection.
    return m_quelle && m_quelle->Bereit() ? dataset()->RecNo() : -1;
}

void DatasetModel::zeileWaehlen(int zeile)
{
    // The dataset may refuse or throw; callers re-read aktuelleZeile afterwards.
    if (m_quelle && m_quelle->Bereit())
        dataset()->MoveTo(zeile);
}

// Stores the focused control's pending change without waiting for a focus-out; unlike
// speichernBeimVerlassen, errors go to the caller.
void eingabeUebernehmen(const QWidget* fenster)
{
    // A combo box or date edit has the focus in its inner line edit.
    for (QWidget* w = fenster->focusWidget(); w && w != fenster; w = w->parentWidget()) {
        Bindung* b = nullptr;
        if (auto* e = qobject_cast<DBEdit*>(w))
            b = &e->bindung();
        else if (auto* m = qobject_cast<DBMemo*>(w))
            b = &m->bindung();
        else if (auto* c = qobject_cast<DBComboBox*>(w))
            b = &c->bindung();
        else if (auto* d = qobject_cast<DBDateEdit*>(w))
            b = &d->bindung();
        if (b) {
            b->speichernWennGeaendert();
            // Only the nearest bound control is stored; the walk stops at fenster.
            return;
        }
    }
}

} // namespace kav::ui
