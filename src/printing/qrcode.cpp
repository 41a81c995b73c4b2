/*
 * Shows the eyeglass pass QR code of QRCode_Text in a fixed-size window and prints it on its own.
 * Showing the window encodes the text through kav::qr::kodieren into QRCodeBitmap, which the paint
 * box scales into its 270 px square. Printing draws the same bitmap at 4.5 cm on the shared
 * printer after the print dialog. FormCreate clears both text and bitmap, so the text must be set
 * after it and before showing.
 */
#include "printing/qrcode.h"

#include "basis/fehler.h"
#include "oberflaeche/anwendung.h"
#include "oberflaeche/aussehen.h"
#include "printing/druckerdialoge.h"
#include "printing/drucksystem.h"
#include "printing/qrencoder.h"
#include "settings/appenvironment.h"

#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <functional>

TDlg_QRCode* Dlg_QRCode = nullptr;

namespace {

// A white box that paints whatever its owner draws.
class Malflaeche : public QWidget {
public:
    Malflaeche(std::function<void(QPainter&, const QSize&)> malen, QWidget* parent)
        : QWidget(parent), m_malen(std::move(malen))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_malen(p, size());
    }

private:
    std::function<void(QPainter&, const QSize&)> m_malen;
};

// Printer pixels for a length: a half goes to the even neighbour.
int pixel(double cm, int dpi) { return int(std::nearbyint(cm * dpi / 2.54)); }

} // namespace

TDlg_QRCode::TDlg_QRCode(QWidget* parent)
    : TFensterDialog(GetAppEnvironment()->Get_AuftragINIDateiname(), QStringLiteral("SettingsQRCode"), Groesse::Fest, parent)
{
    setObjectName(QStringLiteral("Dlg_QRCode"));
    setWindowTitle(QStringLiteral("QR_Code für Brillenpass"));
    setFixedSize(304, 361);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* PAN_Background = new kav::ui::GradientPanel(Qt::white, QColor(230, 230, 230), Qt::Vertical, this);
    PAN_Background->setObjectName(QStringLiteral("PAN_Background"));
    PAN_Background->setGeometry(0, 0, 304, 301);
    // The paint box forwards its paint events to PaintBox1Paint, which reads QRCodeBitmap at paint
    // time.
    PaintBox1 = new Malflaeche([this](QPainter& p, const QSize& s) { PaintBox1Paint(p, s); }, PAN_Background);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(16, 16, 270, 270);

    auto* PAN_Bottom = new kav::ui::GradientPanel(QColor(230, 230, 230), QColor(200, 200, 200), Qt::Vertical, this);
    PAN_Bottom->setObjectName(QStringLiteral("PAN_Bottom"));
    PAN_Bottom->setGeometry(0, 301, 304, 60);
    BTN_Drucken = kav::ui::flacherKnopf(QStringLiteral("Drucken"), PAN_Bottom);
    BTN_Drucken->setObjectName(QStringLiteral("BTN_Drucken"));
    BTN_Drucken->setGeometry(16, 6, 130, 40);
    auto* BTN_Schliessen = kav::ui::flacherKnopf(QStringLiteral("Schliessen"), PAN_Bottom);
    BTN_Schliessen->setObjectName(QStringLiteral("BTN_Schliessen"));
    BTN_Schliessen->setGeometry(156, 6, 130, 40);
    kav::geschuetztVerbinden(BTN_Drucken, &QPushButton::clicked, this, &TDlg_QRCode::BTN_DruckenClick);
    kav::geschuetztVerbinden(BTN_Schliessen, &QPushButton::clicked, this, &TFensterDialog::BTN_SchliessenClick);
}

void TDlg_QRCode::FormCreate()
{
    TFensterDialog::FormCreate();
    QRCode_Text.clear();
    // Clearing the bitmap as well keeps a previous code from being painted before the next encode.
    QRCodeBitmap = QImage();
}

void TDlg_QRCode::Make_QRCode(QImage& bitmap)
{
    bitmap = kav::qr::kodieren(QRCode_Text);
}

void TDlg_QRCode::Update_QRCode()
{
    Make_QRCode(QRCodeBitmap);
    PaintBox1->update();
}

void TDlg_QRCode::FormShow()
{
    // The code is encoded afresh on every show, so a text set while the window was hidden is
    // picked up.
    Update_QRCode();
}

void TDlg_QRCode::PaintBox1Paint(QPainter& p, const QSize& groesse) const
{
    p.fillRect(QRect(QPoint(0, 0), groesse), Qt::white);
    // A null bitmap, as an empty text gives, leaves the box plain white.
    if (QRCodeBitmap.width() <= 0 || QRCodeBitmap.height() <= 0)
        return;
    // The shorter side sets the scale, which keeps the code square and whole. A version 1 code of
    // 29 modules in the 270 px box gets about 9.3 px per module, not a whole number.
    const double scale = groesse.height() > groesse.width() ? double(groesse.width()) / QRCodeBitmap.width()
                                                           : double(groesse.height()) / QRCodeBitmap.height();
    kav::qr::zeichnen(p, QRect(0, 0, int(QRCodeBitmap.width() * scale), int(QRCodeBitmap.height() * scale)), QRCodeBitmap);
}

// These use the printer's logical dpi, which are the device units of a painter on that printer:
// 4.5 cm at 600 dpi gives 1063.
int TDlg_QRCode::Get_PixelX(double cm) const { return pixel(cm, kav::druck::Drucker().logicalDpiX()); }
int TDlg_QRCode::Get_PixelY(double cm) const { return pixel(cm, kav::druck::Drucker().logicalDpiY()); }

void TDlg_QRCode::Drucken_QRCode()
{
    QPrinter& drucker = kav::druck::Drucker();
    // Not full page: the code's corner sits at the corner of the printable area, inside the
    // printer's margins.
    drucker.setFullPage(false);
    QPainter p;
    if (!p.begin(&drucker))
        throw kav::Fehler(QStringLiteral("Der Drucker kann nicht verwendet werden."));
    // The painter ends the job when it goes out of scope, also after a failure. Qt's PDF
    // engine hands the last job's transform to a new painter on the same printer: this
    // job sets its own.
    p.resetTransform();
    kav::qr::zeichnen(p, QRect(0, 0, Get_PixelX(4.5), Get_PixelY(4.5)), QRCodeBitmap);
    if (!p.end())
        throw kav::Fehler(QStringLiteral("Der Druck des QR-Codes ist fehlgeschlagen."));
}

void TDlg_QRCode::BTN_DruckenClick()
{
    kav::geschuetzt([this] {
        int von = 1;
        int bis = 1;
        kav::druck::drucksystemPruefen();
        if (kav::druck::druckerdialoge().drucken(kav::druck::Drucker(), this, 1, 1, false, von, bis))
            Drucken_QRCode();
        // The window closes both after printing and after a cancelled dialog. An error thrown
        // before this line skips the close and leaves the window open.
        close();
    });
}
