#pragma once

#include "oberflaeche/dbcontrols.h"
#include "oberflaeche/fensterdialog.h"

#include <cstdint>

class QPushButton;

namespace kav::ui {
class DatensatzGrid;
}

// The customer dialog: edits the current customer of kunden_query and lists its orders.
class TDlg_KundenEdit : public TFensterDialog {
    Q_OBJECT
public:
    explicit TDlg_KundenEdit(QWidget* parent = nullptr);

    void FormCreate() override;

    // Used by the main window, the customer list and the customer search.
    bool neuerkunde = false;
    void Neuer_Kunde();
    void Check_NextKundennummer();
    // Ends the pending new customer: flag cleared, the order grid's data source on again.
    void neuerKundeBeendet();
    // A move in another window settles a pending new customer: this ends it there, with
    // its number used up when it was stored. Called before `neuerkunde` is read.
    void neuenKundenPruefen();
    // "Kunde löschen" of this dialog and of the customer list; boxes on `fenster`.
    void kundeLoeschen(QWidget* fenster);

    kav::ui::DBEdit* DBED_Kundennummer = nullptr;
    kav::ui::DBEdit* DBED_Anrede = nullptr;
    kav::ui::DBEdit* DBED_Titel = nullptr;
    kav::ui::DBEdit* DBED_Vorname = nullptr;
    kav::ui::DBEdit* DBED_Name = nullptr;
    kav::ui::DBEdit* DBED_Strasse = nullptr;
    kav::ui::DBEdit* DBED_PLZ = nullptr;
    kav::ui::DBEdit* DBED_Ort = nullptr;
    kav::ui::DBEdit* DBED_TelefonPrivat = nullptr;
    kav::ui::DBEdit* DBED_Mobil = nullptr;
    kav::ui::DBEdit* DBED_Email = nullptr;
    kav::ui::DBMemo* DBME_Bemerkung = nullptr;
    kav::ui::DatensatzGrid* DB_AuftragGrid = nullptr;
    QPushButton* BTN_NeuerKunde = nullptr;
    QPushButton* BTN_KundeSpeichern = nullptr;
    QPushButton* BTN_KundeLoeschen = nullptr;
    QPushButton* BTN_Schliessen = nullptr;
    QPushButton* BTN_AuftragBearbeiten = nullptr;
    QPushButton* BTN_NeuerAuftrag = nullptr;

public slots:
    void BTN_NeuerKundeClick();
    void BTN_KundeSpeichernClick();
    void BTN_KundeLoeschenClick();
    // The order commands (customers/auftragsbefehle.cpp).
    void BTN_NeuerAuftragClick();
    void BTN_AuftragBearbeitenClick();
    void DB_AuftragGridDblClick();

protected:
    void FormClose() override;

private:
    // Drops the pending new record; a customer already stored is never removed here.
    void neuenVerwerfen();
    // The new customer's number is taken: the counter advances and is written.
    void kundennummerVerbraucht();

    std::int32_t m_neueNummer = 0;  // the number the pending new customer was given
};

extern TDlg_KundenEdit* Dlg_KundenEdit;
