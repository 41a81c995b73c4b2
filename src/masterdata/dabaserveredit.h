#pragma once

#include "oberflaeche/fensterdialog.h"

#include <QString>

class Eingabefeld;

// Database server name, port and data folder, from which the next start builds its
// database folder and connection string.
class TDlg_DabaServerEdit : public TFensterDialog {
    Q_OBJECT
public:
    explicit TDlg_DabaServerEdit(QWidget* parent = nullptr);

    // Takes the values into the environment and writes them into the main INI file. The
    // data folder is taken only when the user changed the one shown. A refused write
    // throws kav::Fehler.
    void BTN_SpeichernClick();

protected:
    void FormShow() override;

private:
    Eingabefeld* ED_Servername = nullptr;
    Eingabefeld* ED_Serverport = nullptr;
    Eingabefeld* ED_Pfad = nullptr;
    QString m_gezeigterPfad;
};

extern TDlg_DabaServerEdit* Dlg_DabaServerEdit;
