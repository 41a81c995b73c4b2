#include "customers/auftragedit.h"
#include "customers/kundenedit.h"
#include "customers/kundenliste.h"
#include "oberflaeche/dbcontrols.h"
#include "oberflaeche/meldungen.h"

// The order commands of the two customer windows. Starting an order is the order
// dialog's business; the windows only say where their refusals appear.

void TDlg_KundenEdit::BTN_NeuerAuftragClick()
{
    // The text being typed counts, so an unsaved customer is refused as by the others.
    kav::ui::eingabeUebernehmen(this);
    if (Dlg_AuftragEdit)
        Dlg_AuftragEdit->Neuer_Auftrag(this);
}

void TDlg_KundenEdit::BTN_AuftragBearbeitenClick()
{
    neuenKundenPruefen();
    if (neuerkunde) {
        kav::meldung::info(this, QStringLiteral("Zuerst Kundendaten speichern!"));
        return;
    }
    if (Dlg_AuftragEdit)
        Dlg_AuftragEdit->zeigen();
}

void TDlg_KundenEdit::DB_AuftragGridDblClick()
{
    neuenKundenPruefen();
    if (!neuerkunde && Dlg_AuftragEdit)
        Dlg_AuftragEdit->zeigen();
}

void TDlg_Kundenliste::BTN_NeuerAuftragClick()
{
    if (Dlg_AuftragEdit)
        Dlg_AuftragEdit->Neuer_Auftrag(this);
}
