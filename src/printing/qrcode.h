#pragma once

#include <QImage>
#include <QWidget>

#include "oberflaeche/fensterdialog.h"

class QPushButton;

class TDlg_QRCode : public TFensterDialog {
    Q_OBJECT
public:
    explicit TDlg_QRCode(QWidget* parent = nullptr);

    // The text to encode; the order dialog sets it before Make_QRCode or showing.
    QString QRCode_Text;
    // The window's own QR code, one pixel per module.
    QImage QRCodeBitmap;

    void FormCreate() override;
    // Fills bitmap with the QR code of QRCode_Text.
    void Make_QRCode(QImage& bitmap);
    // Encodes QRCode_Text into QRCodeBitmap and repaints it.
    void Update_QRCode();
    // Prints QRCodeBitmap alone as a 4.5 cm square on the current printer.
    void Drucken_QRCode();

    QWidget* PaintBox1 = nullptr;
    QPushButton* BTN_Drucken = nullptr;

public slots:
    void BTN_DruckenClick();

protected:
    void FormShow() override;

private:
    friend class TstQRCode;
    int Get_PixelX(double cm) const;
    int Get_PixelY(double cm) const;
    void PaintBox1Paint(QPainter& p, const QSize& groesse) const;
};

extern TDlg_QRCode* Dlg_QRCode;
