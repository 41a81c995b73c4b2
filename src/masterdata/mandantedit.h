#pragma once

#include "oberflaeche/fensterdialog.h"
#include "settings/mandant.h"

#include <QList>
#include <cstdint>

class Eingabefeld;

// The shop's own address and contact data: the first eleven texts of the current
// tenant's record, saved with the whole record into the tenant INI file.
class TDlg_MandantEdit : public TFensterDialog {
    Q_OBJECT
public:
    explicit TDlg_MandantEdit(QWidget* parent = nullptr);

    // Takes the eleven texts into the tenant record and writes the record's section.
    // A refused write throws kav::Fehler; the record already holds the new texts.
    void BTN_MandantSpeichernClick();

protected:
    void FormShow() override;

private:
    void Fill_Mandantdaten();

    struct Feld {
        Eingabefeld* edit;
        QString TMandantData::*wert;
    };
    QList<Feld> m_felder;  // ED_Firma to ED_Internet, in tab order
    std::uint8_t Mandantennummer = 1;
};

extern TDlg_MandantEdit* Dlg_MandantEdit;
