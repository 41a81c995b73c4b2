/*
 * Dialog for the next customer number and the next order number. FormShow writes both counters of
 * GetNummernkreis as text into two entry fields. BTN_SpeichernClick converts both texts with
 * kav::StrToInt and sets the counters. It then writes the counters' values into the number-range
 * INI file of the current tenant's database folder.
 */
#include "masterdata/nummernkreisedit.h"

#include "masterdata/eingabefeld.h"
#include "masterdata/verwaltungsrahmen.h"
#include "settings/appenvironment.h"
#include "settings/inisettings.h"
#include "settings/mandant.h"
#include "settings/strtoint.h"

TDlg_NummernkreisEdit* Dlg_NummernkreisEdit = nullptr;

TDlg_NummernkreisEdit::TDlg_NummernkreisEdit(QWidget* parent)
    : TFensterDialog(GetAppEnvironment()->Get_EinstellungINIDateiname(), QStringLiteral("SettingsNummernkreisEdit"), Groesse::Fest, parent)
{
    setObjectName(QStringLiteral("Dlg_NummernkreisEdit"));
    setWindowTitle(QStringLiteral("Nummernkreisverwaltung"));
    setFont(kav::ui::schrift(13));

    const auto rahmen = kav::masterdata::baueRahmen(this, QSize(350, 165), kav::masterdata::kSand, 160);
    QWidget* panel = rahmen.PAN_EditBackground;
    ED_nextKundennummer = kav::masterdata::eingabezeile(
        panel, {QStringLiteral("ED_nextKundennummer"), QStringLiteral("nächste Kundennummer"), 8, true},
        QPoint(10, 13), QRect(190, 10, 120, 23), font(), kav::ui::schrift(15));
    ED_nextAuftragsnummer = kav::masterdata::eingabezeile(
        panel, {QStringLiteral("ED_nextAuftragsnummer"), QStringLiteral("nächste Auftragsnummer"), 8, true},
        QPoint(10, 48), QRect(190, 45, 120, 23), font(), kav::ui::schrift(15));

    using kav::masterdata::beiKlick;
    beiKlick(rahmen.BTN_Speichern, this, [this] { BTN_SpeichernClick(); });
    beiKlick(rahmen.BTN_Schliessen, this, [this] { BTN_SchliessenClick(); });
}

void TDlg_NummernkreisEdit::FormShow()
{
    const TNummernkreis* nummern = GetNummernkreis();
    ED_nextKundennummer->setText(kav::IntToStr(nummern->Get_Kundennummer()));
    ED_nextAuftragsnummer->setText(kav::IntToStr(nummern->Get_Auftragsnummer()));
}

void TDlg_NummernkreisEdit::BTN_SpeichernClick()
{
    // Both fields convert before either counter changes, so a refused field changes nothing.
    const std::int32_t kundennummer = kav::StrToInt(ED_nextKundennummer->text());
    const std::int32_t auftragsnummer = kav::StrToInt(ED_nextAuftragsnummer->text());
    TNummernkreis* nummern = GetNummernkreis();
    nummern->Set_Kundennummer(kundennummer);
    nummern->Set_Auftragsnummer(auftragsnummer);

    const TAppEnvironment* umgebung = GetAppEnvironment();
    // Unlike the main and tenant INI files, which lie in the application data folder, this file
    // lies in the tenant's database folder.
    TININummernkreisObject NummernkreisINIObject(
        umgebung->Get_Datenbankpfad(GetMandant()->MandantData.MandantNummer)
        + umgebung->Get_NummernkreisINIDateiname());
    // The values are read back through the getters, so the file holds what the counters hold after
    // the setters have run.
    NummernkreisINIObject.Set_Kundennummer(nummern->Get_Kundennummer());
    NummernkreisINIObject.Set_Auftragsnummer(nummern->Get_Auftragsnummer());
    NummernkreisINIObject.Write_Settings();
}
