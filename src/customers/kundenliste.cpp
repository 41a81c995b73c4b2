/*
 * Builds the customer list window: a search bar with name and first-name boxes, a grid over the
 * customer data source with one column per customer field, and a row of command buttons. New, edit
 * and delete go through the global customer edit dialog, which is shown or told to act on the
 * current record. A click on a column title sorts the customer dataset by that field and stores
 * the column in SortSpaltenIndex so that the title is shown bold; the customer current before the
 * sort is found again by its number. Both search boxes run one search over both texts.
 */
#include "customers/kundenliste.h"

#include "customers/auftragedit.h"
#include "customers/kundenedit.h"
#include "customers/kundenlogik.h"
#include "database/daba.h"
#include "oberflaeche/aktivitaetsanzeige.h"
#include "oberflaeche/anwendung.h"
#include "oberflaeche/aussehen.h"
#include "oberflaeche/datensatzgrid.h"
#include "oberflaeche/meldungen.h"
#include "oberflaeche/zeilenfeld.h"
#include "settings/appenvironment.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

TDlg_Kundenliste* Dlg_Kundenliste = nullptr;
int SortSpaltenIndex = -1;

using kav::kunden::daba;

namespace {

// A line edit with a clear button, fixed width 200 and a search icon at its end; triggering the
// icon emits returnPressed, so a click on it searches just as Enter does.
QLineEdit* suchfeld(const char* name, QWidget* parent)
{
    auto* sb = new kav::ui::Zeilenfeld(parent);
    sb->setObjectName(QLatin1String(name));
    sb->setClearButtonEnabled(true);
    sb->setFixedWidth(200);
    QAction* suchen = sb->addAction(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                    QLineEdit::TrailingPosition);
    suchen->setObjectName(QLatin1String(name) + QStringLiteral("Suchen"));
    QObject::connect(suchen, &QAction::triggered, sb, &QLineEdit::returnPressed);
    return sb;
}

} // namespace

TDlg_Kundenliste::TDlg_Kundenliste(QWidget* parent)
    : TFensterDialog(GetAppEnvironment()->Get_KundenINIDateiname(), QStringLiteral("SettingsKundenList"), Groesse::Veraenderbar, parent)
{
    setObjectName(QStringLiteral("Dlg_Kundenliste"));
    setWindowTitle(QStringLiteral("Kundenliste"));
    resize(860, 561);

    // No margins or spacing: search bar, grid and button panel sit edge to edge.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* suchleiste = new QWidget(this);
    suchleiste->setFixedHeight(40);
    auto* such = new QHBoxLayout(suchleiste);
    such->setContentsMargins(10, 0, 10, 0);
    such->addWidget(new QLabel(QStringLiteral("Name"), suchleiste));
    SB_Name = suchfeld("SB_Name", suchleiste);
    such->addWidget(SB_Name);
    AI_ActInd = new kav::ui::Aktivitaetsanzeige(suchleiste);
    AI_ActInd->setObjectName(QStringLiteral("AI_ActInd"));
    AI_ActInd->setFixedWidth(60);
    such->addWidget(AI_ActInd);
    such->addSpacing(20);
    such->addWidget(new QLabel(QStringLiteral("Vorname"), suchleiste));
    SB_Vorname = suchfeld("SB_Vorname", suchleiste);
    such->addWidget(SB_Vorname);
    such->addStretch();
    // Enter in either box runs the search.
    kav::geschuetztVerbinden(SB_Name, &QLineEdit::returnPressed, this, &TDlg_Kundenliste::SB_NameInvokeSearch);
    kav::geschuetztVerbinden(SB_Vorname, &QLineEdit::returnPressed, this, &TDlg_Kundenliste::SB_VornameInvokeSearch);
    layout->addWidget(suchleiste);

    // Gets a null data source when no database is open.
    DB_KundenlisteGrid = new kav::ui::DatensatzGrid(
        Daba ? &Daba->kunden_datasource : nullptr,
        {QStringLiteral("KNR"), QStringLiteral("ANREDE"), QStringLiteral("TITEL"), QStringLiteral("VORNAME"),
         QStringLiteral("NAME"), QStringLiteral("STRASSE"), QStringLiteral("PLZ"), QStringLiteral("ORT"),
         QStringLiteral("TELPRIVAT"), QStringLiteral("MOBIL"), QStringLiteral("EMAIL")},
        {QStringLiteral("Kundennr"), QStringLiteral("Anrede"), QStringLiteral("Titel"), QStringLiteral("Vorname"),
         QStringLiteral("Name"), QStringLiteral("Straße"), QStringLiteral("PLZ"), QStringLiteral("Ort"),
         QStringLiteral("Telefon"), QStringLiteral("Mobil"), QStringLiteral("E-Mail")},
        this);
    DB_KundenlisteGrid->setObjectName(QStringLiteral("DB_KundenlisteGrid"));
    DB_KundenlisteGrid->setShowGrid(true);
    DB_KundenlisteGrid->horizontalHeader()->setSectionsClickable(true);
    // Bold marks the stored sort column; -1 marks none.
    DB_KundenlisteGrid->modell()->setFetteSpalte(SortSpaltenIndex);
    kav::geschuetztVerbinden(DB_KundenlisteGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                             &TDlg_Kundenliste::DB_KundenlisteGridTitleClick);
    kav::geschuetztVerbinden(DB_KundenlisteGrid, &QAbstractItemView::doubleClicked, this, &TDlg_Kundenliste::DB_KundenlisteGridDblClick);
    layout->addWidget(DB_KundenlisteGrid, 1);

    auto* leiste = new kav::ui::GradientPanel(kav::ui::kKornblumenblau, QColor(65, 105, 225), Qt::Vertical, this);
    leiste->setFixedHeight(60);
    auto* knoepfe = new QHBoxLayout(leiste);
    knoepfe->setContentsMargins(10, 10, 10, 10);
    // Each button is flat and 160 by 38; the stretch after them keeps the row at the left.
    auto knopf = [&](QPushButton*& b, const char* name, const QString& text, void (TDlg_Kundenliste::*slot)()) {
        b = kav::ui::flacherKnopf(text, leiste);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(160, 38);
        knoepfe->addWidget(b);
        kav::geschuetztVerbinden(b, &QPushButton::clicked, this, slot);
    };
    knopf(BTN_NeuerKunde, "BTN_NeuerKunde", QStringLiteral("Neuer Kunde"), &TDlg_Kundenliste::BTN_NeuerKundeClick);
    knopf(BTN_KundeBearbeiten, "BTN_KundeBearbeiten", QStringLiteral("Kunde bearbeiten"),
          &TDlg_Kundenliste::BTN_KundeBearbeitenClick);
    knopf(BTN_KundeLoeschen, "BTN_KundeLoeschen", QStringLiteral("Kunde löschen"),
          &TDlg_Kundenliste::BTN_KundeLoeschenClick);
    knopf(BTN_NeuerAuftrag, "BTN_NeuerAuftrag", QStringLiteral("Neuer Auftrag"),
          &TDlg_Kundenliste::BTN_NeuerAuftragClick);
    knopf(BTN_Schliessen, "BTN_Schliessen", QStringLiteral("Schliessen"), &TFensterDialog::BTN_SchliessenClick);
    knoepfe->addStretch();
    layout->addWidget(leiste);
}

void TDlg_Kundenliste::FormShow()
{
    // Another list instance (or a test) may have moved the sort column meanwhile.
    DB_KundenlisteGrid->modell()->setFetteSpalte(SortSpaltenIndex);
}

// Both checks come before the edit dialog is touched. With no edit dialog nothing happens; a new
// customer already pending there is shown again, not replaced.
void TDlg_Kundenliste::BTN_NeuerKundeClick()
{
    TDaba& d = daba();
    if (d.kunden_query.Modified()) {
        kav::meldung::info(this, QStringLiteral("Zuerst Kundendaten speichern!"));
        return;
    }
    // The new customer's empty order list would store the order's change unasked.
    if (kav::kunden::auftragUngespeichert()) {
        kav::meldung::info(this, QStringLiteral("Zuerst Auftragsdaten speichern!"));
        return;
    }
    if (!Dlg_KundenEdit)
        return;
    Dlg_KundenEdit->neuenKundenPruefen();
    if (!Dlg_KundenEdit->neuerkunde)
        Dlg_KundenEdit->Neuer_Kunde();
    Dlg_KundenEdit->zeigen();
}

void TDlg_Kundenliste::BTN_KundeBearbeitenClick()
{
    if (Dlg_KundenEdit)
        Dlg_KundenEdit->zeigen();
}

void TDlg_Kundenliste::DB_KundenlisteGridDblClick()
{
    BTN_KundeBearbeitenClick();
}

// The delete dialog's questions and notices appear on this list window.
void TDlg_Kundenliste::BTN_KundeLoeschenClick()
{
    if (Dlg_KundenEdit)
        Dlg_KundenEdit->kundeLoeschen(this);
}

// The current customer's number is kept before sorting; it is 0 when the dataset is closed or the
// number is null.
void TDlg_Kundenliste::DB_KundenlisteGridTitleClick(int spalte)
{
    kav::db::Dataset& k = daba().kunden_query;
    const kav::db::Feld& knr = k.FieldByName(QStringLiteral("KNR"));
    const int gemerkt = k.Active() && !knr.IsNull() ? knr.AsInteger() : 0;
    try {
        // Column and bold title are set before SetSort, so they stay set even when the sort
        // throws.
        SortSpaltenIndex = spalte;
        DB_KundenlisteGrid->modell()->setFetteSpalte(spalte);
        const QString feld = DB_KundenlisteGrid->modell()->spaltenFeld(spalte);
        // A second click on the column the list is sorted by ascending turns it round.
        const bool umdrehen = k.SortedFields().startsWith(feld, Qt::CaseSensitive) && !k.SortDescending();
        // After the sort the customer is located again by the kept number, unless a new record is
        // being inserted.
        k.SetSort(feld, umdrehen);
    } catch (...) {
        // The list then keeps the order it had; the customer is made current all the same.
    }
    // A new customer still being entered stays current and pending: sorting is no move,
    // and one nobody has typed into yet would be dropped by one.
    if (k.State() != kav::db::DatasetState::Insert)
        k.Locate(QStringLiteral("KNR"), gemerkt);
}

// The activity indicator runs for the search. With both boxes empty there is no plan and nothing
// is searched; the place is not passed, so the fallback uses the name when given, else the first
// name.
void TDlg_Kundenliste::SB_NameInvokeSearch()
{
    AI_ActInd->starten();
    if (const auto plan = kav::kunden::suchplan(SB_Name->text(), SB_Vorname->text()))
        kav::kunden::suchen(daba().kunden_query, *plan);
    AI_ActInd->stoppen();
}

// The first-name box runs the same search over both texts.
void TDlg_Kundenliste::SB_VornameInvokeSearch()
{
    SB_NameInvokeSearch();
}
