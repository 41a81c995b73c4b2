#pragma once

#include "oberflaeche/fensterdialog.h"

class QLabel;

// The info window: the program's name and version, nothing else but the window pattern.
class TDlg_Info : public TFensterDialog {
    Q_OBJECT
public:
    explicit TDlg_Info(QWidget* parent = nullptr);

    QLabel* LBL_Progname = nullptr;
    QLabel* LBL_Version = nullptr;
};

extern TDlg_Info* Dlg_Info;
