/*
 * Builds the customer edit dialog, whose fields are bound to the customer data source and whose
 * grid lists the orders, and carries a new customer from creation to save, discard or delete.
 * Neuer_Kunde inserts a record under the next free number, sets neuerkunde and m_neueNummer and
 * turns the order data source off; neuerKundeBeendet clears the flag and turns it back on. Each
 * command calls neuenKundenPruefen before it reads neuerkunde, so that a new customer settled by a
 * move in another window is ended first. A save runs in one unit of work and may store the
 * customer under another number than the one shown, telling the user so; each stored new customer
 * advances the number counter and writes it to the counter's settings file.
 */
#include "customers/kundenedit.h"

#include "customers/auftragedit.h"
#include "customers/kundenlogik.h"
#include "database/daba.h"
#include "database/zahlformat.h"
#include "oberflaeche/anwendung.h"
#include "oberflaeche/aussehen.h"
#include "oberflaeche/datensatzgrid.h"
#include "oberflaeche/dbcontrols.h"
#include "oberflaeche/meldungen.h"
#include "settings/appenvironment.h"
#include "settings/inisettings.h"
#include "settings/mandant.h"

#include <QDate>
#include <QLabel>
#include <QList>

#include <algorithm>
#include <memory>

// Global instance through which the customer list shows this dialog, starts a new customer and
// deletes one; the list checks it for null before each use.
TDlg_KundenEdit* Dlg_KundenEdit = nullptr;

using kav::kunden::daba;

namespace {

// Notices shared by the commands that refuse to act while customer or order data is unsaved.
const QString kZuerstKundendaten = QStringLiteral("Zuerst Kundendaten speichern!");
const QString kZuerstAuftragsdaten = QStringLiteral("Zuerst Auftragsdaten speichern!");

} // namespace

TDlg_KundenEdit::TDlg_KundenEdit(QWidget* parent)
    : TFensterDialog(GetAppEnvironment()->Get_KundenINIDateiname(), QStringLiteral("SettingsKundenEdit"), Groesse::Fest, parent)
{
    setObjectName(QStringLiteral("Dlg_KundenEdit"));
    setWindowTitle(QStringLiteral("Kundendaten bearbeiten"));
    setFixedSize(689, 533);
    // Both are null when no database is open: the fields and the grid then get no data source, and
    // the dataset signals at the end are not connected.
    kav::db::DataSource* kunden = Daba ? &Daba->kunden_datasource : nullptr;
    kav::db::DataSource* auftraege = Daba ? &Daba->auftrag_datasource : nullptr;

    QList<QLabel*> beschriftungen;
    // Puts a label at x 16 and a bound edit at x 110 on row y, the label 3 pixels lower so its
    // text lines up with the edit's; labels are collected so that their column can be sized once
    // all of them exist.
    auto feld = [&](kav::ui::DBEdit*& edit, const char* name, const QString& beschriftung, const char* spalte, int y) {
        auto* lbl = new QLabel(beschriftung, this);
        lbl->setGeometry(16, y + 3, 90, 20);
        beschriftungen << lbl;
        edit = new kav::ui::DBEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setGeometry(110, y, 200, 24);
        edit->setDataField(QLatin1String(spalte));
        edit->setDataSource(kunden);
        lbl->setBuddy(edit);
    };
    feld(DBED_Kundennummer, "DBED_Kundennummer", QStringLiteral("Kundennummer"), "KNR", 12);
    // The number gets a narrower box that is read-only and takes no focus, since Neuer_Kunde sets
    // it and it is not typed.
    DBED_Kundennummer->setGeometry(110, 12, 90, 24);
    DBED_Kundennummer->setDataReadOnly(true);
    DBED_Kundennummer->setFocusPolicy(Qt::NoFocus);
    // Painting the base in the button colour shows the box as not editable.
    QPalette knopfflaeche = DBED_Kundennummer->palette();
    knopfflaeche.setColor(QPalette::Base, knopfflaeche.color(QPalette::Button));
    DBED_Kundennummer->setPalette(knopfflaeche);

    // Rows start at y 52, 32 pixels apart; naechste hands out the current row and advances, so
    // after the ten fields y is 52 + 10 * 32 = 372, the row of Bemerkung.
    int y = 52;
    const auto naechste = [&y] { const int jetzt = y; y += 32; return jetzt; };
    feld(DBED_Anrede, "DBED_Anrede", QStringLiteral("Anrede"), "ANREDE", naechste());
    feld(DBED_Titel, "DBED_Titel", QStringLiteral("Titel"), "TITEL", naechste());
    feld(DBED_Vorname, "DBED_Vorname", QStringLiteral("Vorname"), "VORNAME", naechste());
    feld(DBED_Name, "DBED_Name", QStringLiteral("Name"), "NAME", naechste());
    feld(DBED_Strasse, "DBED_Strasse", QStringLiteral("Strasse/Nr"), "STRASSE", naechste());
    feld(DBED_PLZ, "DBED_PLZ", QStringLiteral("PLZ"), "PLZ", naechste());
    feld(DBED_Ort, "DBED_Ort", QStringLiteral("Ort"), "ORT", naechste());
    feld(DBED_TelefonPrivat, "DBED_TelefonPrivat", QStringLiteral("Telefon"), "TELPRIVAT", naechste());
    feld(DBED_Mobil, "DBED_Mobil", QStringLiteral("Mobil"), "MOBIL", naechste());
    feld(DBED_Email, "DBED_Email", QStringLiteral("E-Mail"), "EMAIL", naechste());
    // Tab order follows the rows from top to bottom; the number box is left out since it takes no
    // focus.
    QWidget* reihenfolge[] = {DBED_Anrede, DBED_Titel, DBED_Vorname, DBED_Name, DBED_Strasse,
                              DBED_PLZ, DBED_Ort, DBED_TelefonPrivat, DBED_Mobil, DBED_Email};
    for (size_t i = 1; i < std::size(reihenfolge); ++i)
        setTabOrder(reihenfolge[i - 1], reihenfolge[i]);

    auto* lblBemerkung = new QLabel(QStringLiteral("Bemerkung"), this);
    lblBemerkung->setGeometry(16, y + 3, 90, 20);
    beschriftungen << lblBemerkung;
    // The labels end before their fields; where this system's font needs more room than
    // the column has, the column reaches into the left margin, all labels alike.
    constexpr int rechts = 106;
    constexpr int randLinks = 4;
    // Worked case: with the widest label's size hint at 98, spalte becomes 98, under the cap 106 -
    // 4 = 102, and every label is set to x 8, width 98, ending at x 106; a hint of 120 is capped
    // to 102, so labels start at x 4.
    int spalte = 90;
    for (const QLabel* l : std::as_const(beschriftungen))
        spalte = std::max(spalte, l->sizeHint().width());
    spalte = std::min(spalte, rechts - randLinks);
    for (QLabel* l : std::as_const(beschriftungen))
        l->setGeometry(rechts - spalte, l->y(), spalte, l->height());
    DBME_Bemerkung = new kav::ui::DBMemo(this);
    DBME_Bemerkung->setObjectName(QStringLiteral("DBME_Bemerkung"));
    // The memo fills the rest down to y 462: from row 372 that is a height of 90.
    DBME_Bemerkung->setGeometry(110, y, 200, 462 - y);
    // ClickFocus keeps the memo out of the Tab chain; it gets focus only by a click.
    DBME_Bemerkung->setFocusPolicy(Qt::ClickFocus);
    DBME_Bemerkung->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBME_Bemerkung->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping, long lines are reached through the horizontal scroll bar, which stays
    // shown with the vertical one.
    DBME_Bemerkung->setLineWrapMode(QPlainTextEdit::NoWrap);
    DBME_Bemerkung->setDataField(QStringLiteral("BEMERKUNG"));
    DBME_Bemerkung->setDataSource(kunden);

    // Three order columns; the glasses type column has an empty title.
    DB_AuftragGrid = new kav::ui::DatensatzGrid(
        auftraege, {QStringLiteral("ANR"), QStringLiteral("BRILLENART"), QStringLiteral("AUFTRAGDATUM")},
        {QStringLiteral("AuftrNr"), QString(), QStringLiteral("Datum")}, this);
    DB_AuftragGrid->setObjectName(QStringLiteral("DB_AuftragGrid"));
    DB_AuftragGrid->setGeometry(330, 12, 345, 400);
    // The date column shows a whole date in this system's font; the glasses type gives
    // up what it needs.
    const int datumBreite = std::max(71, kav::ui::spaltenBreite(DB_AuftragGrid, kav::format::datum(QDate(2000, 12, 28))));
    DB_AuftragGrid->setColumnWidth(0, 57);
    DB_AuftragGrid->setColumnWidth(1, 147 - (datumBreite - 71));
    DB_AuftragGrid->setColumnWidth(2, datumBreite);
    kav::geschuetztVerbinden(DB_AuftragGrid, &QAbstractItemView::doubleClicked, this, &TDlg_KundenEdit::DB_AuftragGridDblClick);

    // Each button is flat, 36 pixels high, and its click runs the given slot of this dialog.
    auto knopf = [this](QPushButton*& b, const char* name, const QString& text, int x, int yy, int w,
                        void (TDlg_KundenEdit::*slot)()) {
        b = kav::ui::flacherKnopf(text, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, yy, w, 36);
        kav::geschuetztVerbinden(b, &QPushButton::clicked, this, slot);
    };
    knopf(BTN_AuftragBearbeiten, "BTN_AuftragBearbeiten", QStringLiteral("Auftrag bearb."), 330, 420, 168,
          &TDlg_KundenEdit::BTN_AuftragBearbeitenClick);
    knopf(BTN_NeuerAuftrag, "BTN_NeuerAuftrag", QStringLiteral("Neuer Auftrag"), 507, 420, 168,
          &TDlg_KundenEdit::BTN_NeuerAuftragClick);

    // lower() puts the bottom panel beneath every sibling, so the buttons placed over it at y 485
    // stay visible.
    auto* leiste = new kav::ui::GradientPanel(kav::ui::kKornblumenblau, QColor(65, 105, 225), Qt::Vertical, this);
    leiste->setGeometry(0, 473, 689, 60);
    leiste->lower();
    knopf(BTN_NeuerKunde, "BTN_NeuerKunde", QStringLiteral("Neuer Kunde"), 10, 485, 160,
          &TDlg_KundenEdit::BTN_NeuerKundeClick);
    knopf(BTN_KundeSpeichern, "BTN_KundeSpeichern", QStringLiteral("Kunde speichern"), 180, 485, 160,
          &TDlg_KundenEdit::BTN_KundeSpeichernClick);
    knopf(BTN_KundeLoeschen, "BTN_KundeLoeschen", QStringLiteral("Kunde löschen"), 350, 485, 160,
          &TDlg_KundenEdit::BTN_KundeLoeschenClick);
    // Closing uses the base dialog's own slot.
    knopf(BTN_Schliessen, "BTN_Schliessen", QStringLiteral("Schliessen"), 520, 485, 160,
          &TFensterDialog::BTN_SchliessenClick);

    // A move in another window may settle the new customer: the orders of the customer
    // moved to show at once. Queued, so that a move is over (or undone) before it is looked at.
    if (Daba) {
        // Both signals lead to the same check, which returns at once unless a new customer is
        // pending.
        kav::geschuetztVerbinden(&Daba->kunden_query, &kav::db::Dataset::zustandGeaendert, this,
                                 &TDlg_KundenEdit::neuenKundenPruefen, Qt::QueuedConnection);
        kav::geschuetztVerbinden(&Daba->kunden_query, &kav::db::Dataset::datenGeaendert, this,
                                 &TDlg_KundenEdit::neuenKundenPruefen, Qt::QueuedConnection);
    }
}

// A fresh form starts with no pending new customer.
void TDlg_KundenEdit::FormCreate()
{
    TFensterDialog::FormCreate();
    neuerkunde = false;
}

// Asks for the first number free from the counter's current value on, with the number of a record
// pending in the dataset counted as taken, and puts the result back into the counter.
void TDlg_KundenEdit::Check_NextKundennummer()
{
    TDaba& d = daba();
    TNummernkreis* nk = GetNummernkreis();
    nk->Set_Kundennummer(kav::kunden::ersteFreieKundennummer(d.daba_connect, d.kunden_query, nk->Get_Kundennummer()));
}

// The number is checked before Insert, so the new record gets a number that is free at that
// moment.
void TDlg_KundenEdit::Neuer_Kunde()
{
    Check_NextKundennummer();
    kav::db::Dataset& k = daba().kunden_query;
    // The new record becomes the current one and stays pending until it is posted or cancelled.
    k.Insert();
    k.FieldByName(QStringLiteral("KNR")).SetAsInteger(GetNummernkreis()->Get_Kundennummer());
    k.FieldByName(QStringLiteral("AUFDATUM")).SetAsDate(QDate::currentDate());
    k.FieldByName(QStringLiteral("WERBUNGERLAUBT")).SetAsInteger(0);
    k.FieldByName(QStringLiteral("PRIVAT")).SetAsInteger(0);
    k.FieldByName(QStringLiteral("ZBEFREIT")).SetAsInteger(0);
    k.VorgabenGesetzt();
    // Kept so that neuenKundenPruefen can later look the record up by this number.
    m_neueNummer = GetNummernkreis()->Get_Kundennummer();
    neuerkunde = true;
    // The new customer has no stored row yet, so its order list stays off until neuerKundeBeendet.
    daba().auftrag_datasource.setEnabled(false);
}

void TDlg_KundenEdit::neuerKundeBeendet()
{
    neuerkunde = false;
    if (Daba)
        Daba->auftrag_datasource.setEnabled(true);
}

// Returns while nothing is pending, no database is open, the record is still being inserted or the
// dataset is closed; only when the pending record has been left does it end the new customer.
void TDlg_KundenEdit::neuenKundenPruefen()
{
    if (!neuerkunde || !Daba || Daba->kunden_query.State() == kav::db::DatasetState::Insert
        || !Daba->kunden_query.Active())
        return;
    // A settle is permanent at once: a stored new customer keeps its number. One that held
    // only what "Neuer Kunde" set was discarded, and its number is still free.
    const bool gespeichert = Daba->kunden_query.Enthaelt(QStringLiteral("KNR"), m_neueNummer);
    neuerKundeBeendet();
    if (gespeichert)
        kundennummerVerbraucht();
}

// Cancel drops the pending insert; neuerKundeBeendet then clears the flag and turns the order list
// back on.
void TDlg_KundenEdit::neuenVerwerfen()
{
    daba().kunden_query.Cancel();  // a stored customer is never removed here
    neuerKundeBeendet();
}

// Typed input is taken over first so that Modified sees it. While a new customer is still pending,
// a further click does nothing and keeps its number.
void TDlg_KundenEdit::BTN_NeuerKundeClick()
{
    kav::ui::eingabeUebernehmen(this);
    neuenKundenPruefen();
    TDaba& d = daba();
    if (d.kunden_query.Modified()) {
        kav::meldung::info(this, kZuerstKundendaten);
        return;
    }
    if (kav::kunden::auftragUngespeichert()) {
        kav::meldung::info(this, kZuerstAuftragsdaten);
        return;
    }
    if (!neuerkunde)
        Neuer_Kunde();
}

// The check first ends a new customer already settled elsewhere, so the counter steps below run
// only for one still pending.
void TDlg_KundenEdit::BTN_KundeSpeichernClick()
{
    neuenKundenPruefen();
    // The name box is checked, not the field: text typed but not yet taken over still counts.
    if (DBED_Name->text().isEmpty()) {
        kav::meldung::info(this, QStringLiteral("Zuerst Kundenname eingeben!"));
        return;
    }
    TDaba& d = daba();
    kav::db::Dataset& k = d.kunden_query;
    // Both stay 0 when an existing customer is saved, so the number steps after the block are
    // skipped. Worked case: 1005 is shown, another workstation has stored 1005, the lookup gives
    // 1006; the key becomes 1006, the counter is set to 1006 and then advanced, and the notice
    // names 1005 and 1006.
    std::int32_t knr = 0;
    std::int32_t gezeigt = 0;
    {
        // All or nothing: a failure leaves the customer as it was before the save. The
        // customer stays the current one, so a pending order stays pending in its window.
        kav::db::Arbeitseinheit einheit(d.daba_connect);
        if (k.State() == kav::db::DatasetState::Insert) {
            // Another workstation may have stored a customer under this number meanwhile.
            gezeigt = k.Schluessel().AsInteger();
            knr = kav::kunden::kundennummerZumSpeichern(d.daba_connect, k);
            if (knr != gezeigt)
                k.Schluessel().SetAsInteger(knr);
        }
        // No-op while the new record is being inserted.
        k.Edit();
        k.Post();
        einheit.Commit();
    }
    // neuenKundenPruefen at the start may already have cleared the flag; then neither the counter
    // nor the settings file is touched here.
    if (neuerkunde) {
        // knr is above 0 only when the record was being inserted.
        if (knr > 0)
            GetNummernkreis()->Set_Kundennummer(knr);
        neuerKundeBeendet();
        kundennummerVerbraucht();
    }
    // The customer may have been told the number shown.
    if (gezeigt > 0 && knr != gezeigt)
        kav::meldung::info(this, QStringLiteral("Die Kundennummer %1 wurde inzwischen an einem anderen Arbeitsplatz "
                                               "vergeben. Der Kunde wurde unter der Nummer %2 gespeichert.")
                                    .arg(gezeigt)
                                    .arg(knr));
}

// Advances the counter in memory, then writes its new value to the counter settings file in the
// database path of the current client; the settings object is freed on return.
void TDlg_KundenEdit::kundennummerVerbraucht()
{
    TNummernkreis* nk = GetNummernkreis();
    nk->Set_Next_Kundennummer();
    const TAppEnvironment* env = GetAppEnvironment();
    const auto NummernkreisINIObject = std::make_unique<TININummernkreisObject>(
        env->Get_Datenbankpfad(GetMandant()->MandantData.MandantNummer) + env->Get_NummernkreisINIDateiname());
    NummernkreisINIObject->Set_Kundennummer(nk->Get_Kundennummer());
    NummernkreisINIObject->Write_Settings();
}

void TDlg_KundenEdit::BTN_KundeLoeschenClick() { kundeLoeschen(this); }

// Shared by this dialog and the customer list; every notice and question is shown on `fenster`.
void TDlg_KundenEdit::kundeLoeschen(QWidget* fenster)
{
    // The orders follow the customers as the delete moves them, and would store a pending
    // order on the way, under a customer that is gone. Refused before the question is asked.
    if (kav::kunden::auftragUngespeichert()) {
        kav::meldung::info(fenster, kZuerstAuftragsdaten);
        return;
    }
    if (!kav::meldung::frage(fenster, kav::Meldungsart::Warnung, QStringLiteral("Soll der Kunde wirklich gelöscht werden?")))
        return;
    // Checked only after the question, so a new customer settled while the box was open is ended
    // before the delete.
    neuenKundenPruefen();
    TDaba& d = daba();
    d.kunden_query.Delete();  // permanent at once
    // A new customer still pending has been deleted with its record: the flag is cleared and the
    // order list turned back on.
    if (neuerkunde)
        neuerKundeBeendet();
}

// Nothing to do without a database. Otherwise it asks to save only when the customer was changed;
// a declined save drops a pending new customer or undoes the changes of an existing one.
void TDlg_KundenEdit::FormClose()
{
    if (!Daba)
        return;
    kav::ui::eingabeUebernehmen(this);
    neuenKundenPruefen();
    kav::db::Dataset& k = Daba->kunden_query;
    if (k.Modified()) {
        if (kav::meldung::frage(this, kav::Meldungsart::Information,
                               QStringLiteral("Sollen die Kundendaten gespeichert werden?"))) {
            if (DBED_Name->text().isEmpty())
                k.FieldByName(QStringLiteral("NAME")).SetAsString(QStringLiteral("Mustermann"));
            BTN_KundeSpeichernClick();
        } else if (neuerkunde) {
            neuenVerwerfen();
        } else {
            k.Cancel();
        }
    } else if (neuerkunde) {
        // A new customer nobody typed into is dropped without asking, so no empty record is left
        // pending.
        neuenVerwerfen();
    }
}
