#pragma once

#include "oberflaeche/fensterdialog.h"

class Eingabefeld;
class QLabel;

// The user name that leads every eyeglass-pass QR payload.
class TDlg_Personalisierung : public TFensterDialog {
    Q_OBJECT
public:
    explicit TDlg_Personalisierung(QWidget* parent = nullptr);

    // Takes the name into the environment and writes it into the main INI file, the other
    // main values as the file holds them. A refused write throws kav::Fehler.
    void BTN_SpeichernClick();

protected:
    void FormShow() override;

private:
    QLabel* LBL_Hinweis = nullptr;
    Eingabefeld* ED_Benutzername = nullptr;
};

extern TDlg_Personalisierung* Dlg_Personalisierung;
