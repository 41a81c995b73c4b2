/*
 * Builds the fixed 354 x 236 info window by hand. A white strip on the left holds the logo, drawn
 * at 120 pixels. A gradient panel beside it holds the name and version labels. A lower gradient
 * panel holds the close button, which runs the window pattern's own close handler. The settings
 * INI file name and the section SettingsInfo are passed to TFensterDialog together with a fixed
 * size.
 */
#include "shell/infoform.h"

#include "oberflaeche/anwendung.h"
#include "oberflaeche/aussehen.h"
#include "settings/appenvironment.h"
#include "shell/imagemodul.h"

#include <QLabel>
#include <QPalette>

TDlg_Info* Dlg_Info = nullptr;

TDlg_Info::TDlg_Info(QWidget* parent)
    : TFensterDialog(GetAppEnvironment()->Get_EinstellungINIDateiname(), QStringLiteral("SettingsInfo"),
                     Groesse::Fest, parent)
{
    using namespace kav::ui;
    setObjectName(QStringLiteral("Dlg_Info"));
    setWindowTitle(QStringLiteral("Info"));
    setFont(schrift(11));
    setFixedSize(354, 236);

    // Read before any child exists, so both gradients share the window's button colour: the title
    // panel fades into it, and the lower panel starts from it.
    const QColor knopfflaeche = palette().color(QPalette::Button);

    auto* streifen = new QWidget(this);
    // The strip and the title panel split the upper 176 pixels: 124 for the strip and 354 - 124 =
    // 230 for the panel. The lower panel takes the remaining 60.
    streifen->setGeometry(0, 0, 124, 176);
    streifen->setAutoFillBackground(true);
    QPalette weiss = streifen->palette();
    weiss.setColor(QPalette::Window, Qt::white);
    streifen->setPalette(weiss);
    auto* bild = new QLabel(streifen);
    bild->setGeometry(2, 23, 120, 120);
    bild->setScaledContents(true);
    bild->setPixmap(TImageModule::zeichnen(TImageModule::kLogo, 120));

    auto* titel = new GradientPanel(kKornblumenblau, knopfflaeche, Qt::Horizontal, this);
    titel->setGeometry(124, 0, 354 - 124, 176);
    LBL_Progname = new QLabel(QStringLiteral("Kavelindras"), titel);
    LBL_Progname->setObjectName(QStringLiteral("LBL_Progname"));
    LBL_Progname->setFont(schrift(21));
    LBL_Progname->move(48, 17);
    // adjustSize fits the label to its text in the larger font, so only its top-left corner is
    // fixed here.
    LBL_Progname->adjustSize();
    LBL_Version = new QLabel(QStringLiteral("Version 1.0.2  (09/2024)"), titel);
    LBL_Version->setObjectName(QStringLiteral("LBL_Version"));
    LBL_Version->setFont(schrift(16));
    LBL_Version->move(25, 48);
    LBL_Version->adjustSize();

    auto* unten = new GradientPanel(knopfflaeche, kGold, Qt::Horizontal, this);
    unten->setGeometry(0, 176, 354, 60);
    auto* BTN_Schliessen = flacherKnopf(QStringLiteral("Schliessen"), unten, kKornblumenblau, Qt::white, 16);
    BTN_Schliessen->setObjectName(QStringLiteral("BTN_Schliessen"));
    BTN_Schliessen->setGeometry(105, 10, 160, 40);
    kav::geschuetztVerbinden(BTN_Schliessen, &QPushButton::clicked, this, &TFensterDialog::BTN_SchliessenClick);
}
