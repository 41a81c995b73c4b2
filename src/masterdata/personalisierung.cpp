/*
 * Dialog for the user name, which the code keeps as the environment's Lizenzcode. FormShow shows
 * the stored value. BTN_SpeichernClick puts the typed text into the environment, then reads it
 * back from there and writes it into the main INI file of the application data folder.
 */
#include "masterdata/personalisierung.h"

#include "masterdata/eingabefeld.h"
#include "masterdata/verwaltungsrahmen.h"
#include "settings/appenvironment.h"
#include "settings/inisettings.h"

#include <QLabel>

TDlg_Personalisierung* Dlg_Personalisierung = nullptr;

TDlg_Personalisierung::TDlg_Personalisierung(QWidget* parent)
    : TFensterDialog(GetAppEnvironment()->Get_EinstellungINIDateiname(), QStringLiteral("SettingsPersonalisierung"), Groesse::Fest, parent)
{
    setObjectName(QStringLiteral("Dlg_Personalisierung"));
    setWindowTitle(QStringLiteral("Personalisierung"));
    setFont(kav::ui::schrift(12));

    const auto rahmen = kav::masterdata::baueRahmen(this, QSize(350, 181), kav::masterdata::kSand, 160);
    QWidget* panel = rahmen.PAN_EditBackground;

    LBL_Hinweis = new QLabel(QStringLiteral("Geben Sie den Benutzernamen für  die  Kommunikation mit dem Smartphone ein"),
                             panel);
    LBL_Hinweis->setObjectName(QStringLiteral("LBL_Hinweis"));
    LBL_Hinweis->setFont(kav::ui::schrift(15));
    LBL_Hinweis->setAlignment(Qt::AlignCenter);
    LBL_Hinweis->setWordWrap(true);
    // The hint spans the panel less 10 pixels on each side and wraps within a height of 44 pixels.
    LBL_Hinweis->setGeometry(10, 4, panel->width() - 20, 44);

    ED_Benutzername = kav::masterdata::eingabezeile(
        panel, {QStringLiteral("ED_Benutzername"), QStringLiteral("Benutzername"), 20, false}, QPoint(10, 63),
        QRect(110, 60, 200, 23), font(), kav::ui::schrift(15));

    using kav::masterdata::beiKlick;
    beiKlick(rahmen.BTN_Speichern, this, [this] { BTN_SpeichernClick(); });
    beiKlick(rahmen.BTN_Schliessen, this, [this] { BTN_SchliessenClick(); });
}

void TDlg_Personalisierung::FormShow()
{
    // The field shows what the environment holds as Lizenzcode.
    ED_Benutzername->setText(GetAppEnvironment()->Get_Lizenzcode());
}

void TDlg_Personalisierung::BTN_SpeichernClick()
{
    TAppEnvironment* umgebung = GetAppEnvironment();
    // The environment takes the text first; the INI file then gets the value read back from it.
    umgebung->Set_Lizenzcode(ED_Benutzername->text());
    TINIMainObject MainINIObject(umgebung->AppDataPath() + umgebung->Get_MainINIDateiname());
    MainINIObject.Set_Lizenzcode(umgebung->Get_Lizenzcode());
    MainINIObject.Write_Settings();
}
