#pragma once

#include "oberflaeche/fensterdialog.h"

class QLineEdit;
class QPushButton;

namespace kav::ui {
class Aktivitaetsanzeige;
class DatensatzGrid;
}

// The column whose title is bold as the sort column; -1 when none. Lives until the
// program ends, like the customer dataset's sort.
extern int SortSpaltenIndex;

// The customer list: every customer of kunden_query, sortable by a title click, with two
// search boxes and the customer commands.
class TDlg_Kundenliste : public TFensterDialog {
    Q_OBJECT
public:
    explicit TDlg_Kundenliste(QWidget* parent = nullptr);

    QLineEdit* SB_Name = nullptr;
    QLineEdit* SB_Vorname = nullptr;
    kav::ui::Aktivitaetsanzeige* AI_ActInd = nullptr;
    kav::ui::DatensatzGrid* DB_KundenlisteGrid = nullptr;
    QPushButton* BTN_NeuerKunde = nullptr;
    QPushButton* BTN_KundeBearbeiten = nullptr;
    QPushButton* BTN_KundeLoeschen = nullptr;
    QPushButton* BTN_NeuerAuftrag = nullptr;
    QPushButton* BTN_Schliessen = nullptr;

public slots:
    void BTN_NeuerKundeClick();
    void BTN_KundeBearbeitenClick();
    void BTN_KundeLoeschenClick();
    void DB_KundenlisteGridDblClick();
    void DB_KundenlisteGridTitleClick(int spalte);
    void SB_NameInvokeSearch();
    void SB_VornameInvokeSearch();
    // The order command (customers/auftragsbefehle.cpp).
    void BTN_NeuerAuftragClick();

protected:
    void FormShow() override;
};

extern TDlg_Kundenliste* Dlg_Kundenliste;
