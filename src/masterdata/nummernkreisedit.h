#pragma once

#include "oberflaeche/fensterdialog.h"

class Eingabefeld;

// The next customer number and the next order number.
class TDlg_NummernkreisEdit : public TFensterDialog {
    Q_OBJECT
public:
    explicit TDlg_NummernkreisEdit(QWidget* parent = nullptr);

    // Takes both numbers into the number ranges and writes the number-range file of the
    // database folder. A field that is no number throws before either number changes.
    void BTN_SpeichernClick();

protected:
    void FormShow() override;

private:
    Eingabefeld* ED_nextKundennummer = nullptr;
    Eingabefeld* ED_nextAuftragsnummer = nullptr;
};

extern TDlg_NummernkreisEdit* Dlg_NummernkreisEdit;
