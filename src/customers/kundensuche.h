#pragma once

#include "oberflaeche/fensterdialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kav::ui {
class Aktivitaetsanzeige;
}

// The customer search: finds a customer by name, first name and place and opens the
// customer dialog for a full hit, the customer list for a hit by the two-letter fallback.
class TDlg_KundenSuche : public TFensterDialog {
    Q_OBJECT
public:
    explicit TDlg_KundenSuche(QWidget* parent = nullptr);

    QLineEdit* ED_Name = nullptr;
    QLineEdit* ED_Vorname = nullptr;
    QLineEdit* ED_Ort = nullptr;
    QLabel* LBL_keinergebnis = nullptr;
    kav::ui::Aktivitaetsanzeige* AI_ActInd = nullptr;
    QPushButton* BTN_Suchen = nullptr;
    QPushButton* BTN_Schliessen = nullptr;

public slots:
    void BTN_SuchenClick();
    void BTN_SchliessenClick();
};

extern TDlg_KundenSuche* Dlg_KundenSuche;
