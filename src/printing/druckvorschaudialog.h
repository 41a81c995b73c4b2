#pragma once

#include <QCheckBox>
#include <QImage>
#include <QRadioButton>
#include <QRect>
#include <functional>

#include "oberflaeche/fensterdialog.h"
#include "printing/druckvorschauseite.h"

class QToolButton;
class QPushButton;

class TDlg_Druckvorschau : public TFensterDialog {
    Q_OBJECT
public:
    explicit TDlg_Druckvorschau(QWidget* parent = nullptr);

    // Set by the order dialog's print command before it draws the order document.
    QImage QRCodeBitmap;
    QWidget* ThumbnailPreview = nullptr;
    QWidget* PN_AuswahlPapier = nullptr;
    QWidget* PN_QRCodeAuswahl = nullptr;
    QRadioButton* RB_LeeresBlatt = nullptr;
    QRadioButton* RB_Briefpapier = nullptr;
    QCheckBox* CHK_QRCodeDrucken = nullptr;
    int Drucken_Modus = 0;
    // Draws the order document of the current order into the preview.
    void Drucken_Rechnung();

    // The eyeglass pass text of the current order. When set, every drawing encodes the
    // QR code afresh from it; without it a QR code made for another order is left off.
    std::function<QString()> QRCodeText_Quelle;

    TPrintPreview* PrintPreview = nullptr;
    QRect PageBoundsAfterMargin;
    // While set, each drawing first takes the printer's paper (set by the first print).
    bool UsePrinterOptions = false;

    QToolButton* TB_ZoomIn = nullptr;
    QToolButton* TB_ZoomOut = nullptr;
    QToolButton* TB_ZoomOrg = nullptr;
    QPushButton* BTN_Drucken = nullptr;
    QPushButton* BTN_Druckerkonfig = nullptr;

    void FormCreate() override;

public slots:
    void BTN_DruckenClick();
    void BTN_DruckerkonfigClick();
    void TB_ZoomInClick();
    void TB_ZoomOutClick();
    void TB_ZoomOrgClick();
    void RB_BriefpapierClick();
    void RB_LeeresBlattClick();
    void CHK_QRCodeDruckenClick();

protected:
    void FormClose() override;
    bool event(QEvent* e) override;

private:
    void PrintPreviewZoomChange();
    void FormActivate();
    void wahlSchreiben(const std::function<void(class TINIDruckvorschauObject&)>& aendern);
    void radiosSetzen(bool briefpapier);

    bool m_zeichnet = false;
    QString m_auftragsname;
    qint64 m_qrSchluessel = 0;
    qint32 m_qrAuftrag = 0;
};

extern TDlg_Druckvorschau* Dlg_Druckvorschau;
