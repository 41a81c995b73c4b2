/*
 * Dialog for the database server name, the port and the data folder, built from a shared frame
 * with three entry rows. FormShow fills the rows from the application environment, taking the
 * folder as the current tenant's database path, and remembers that folder. BTN_SpeichernClick
 * first sets the environment. It then copies the same values from the environment into the main
 * INI file in the application data folder and writes the file.
 */
#include "masterdata/dabaserveredit.h"

#include "masterdata/eingabefeld.h"
#include "masterdata/verwaltungsrahmen.h"
#include "settings/appenvironment.h"
#include "settings/inisettings.h"
#include "settings/mandant.h"

TDlg_DabaServerEdit* Dlg_DabaServerEdit = nullptr;

TDlg_DabaServerEdit::TDlg_DabaServerEdit(QWidget* parent)
    : TFensterDialog(GetAppEnvironment()->Get_EinstellungINIDateiname(), QStringLiteral("SettingsDabaServerEdit"), Groesse::Fest, parent)
{
    setObjectName(QStringLiteral("Dlg_DabaServerEdit"));
    setWindowTitle(QStringLiteral("Datenbankserver"));
    setFont(kav::ui::schrift(11));

    const auto rahmen = kav::masterdata::baueRahmen(this, QSize(450, 231), kav::masterdata::kSand, 160);
    QWidget* panel = rahmen.PAN_EditBackground;
    const QFont labelSchrift = kav::ui::schrift(16);
    const QFont feldSchrift = kav::ui::schrift(13);
    using kav::masterdata::eingabezeile;
    // Created in the order the focus moves: the data folder first.
    ED_Pfad = eingabezeile(panel, {QStringLiteral("ED_Pfad"), QStringLiteral("Datenbankverzeichnis auf dem Server")},
                           QPoint(10, 66), QRect(10, 90, 410, 23), labelSchrift, feldSchrift, true);
    ED_Servername = eingabezeile(panel, {QStringLiteral("ED_Servername"), QStringLiteral("Servername")},
                                 QPoint(10, 6), QRect(10, 30, 320, 23), labelSchrift, feldSchrift, true);
    ED_Serverport = eingabezeile(panel, {QStringLiteral("ED_Serverport"), QStringLiteral("Port"), 0, true},
                                 QPoint(340, 6), QRect(340, 30, 60, 23), labelSchrift, feldSchrift, true);

    using kav::masterdata::beiKlick;
    beiKlick(rahmen.BTN_Speichern, this, [this] { BTN_SpeichernClick(); });
    beiKlick(rahmen.BTN_Schliessen, this, [this] { BTN_SchliessenClick(); });
}

void TDlg_DabaServerEdit::FormShow()
{
    const TAppEnvironment* umgebung = GetAppEnvironment();
    // Kept so that BTN_SpeichernClick can tell whether the user changed the folder that was shown.
    m_gezeigterPfad = umgebung->Get_Datenbankpfad(GetMandant()->MandantData.MandantNummer);
    ED_Pfad->setText(m_gezeigterPfad);
    ED_Servername->setText(umgebung->Get_DabaServerName());
    ED_Serverport->setText(umgebung->Get_DabaServerPort());
    // Focus starts in the folder field, the first field in the creation order.
    ED_Pfad->setFocus();
}

void TDlg_DabaServerEdit::BTN_SpeichernClick()
{
    TAppEnvironment* umgebung = GetAppEnvironment();
    // The folder shown may be the default tenant folder; saving it unchanged would make it
    // the data folder of every tenant.
    const bool pfadGeaendert = ED_Pfad->text() != m_gezeigterPfad;
    if (pfadGeaendert)
        umgebung->Set_UserDataPath(ED_Pfad->text());
    umgebung->Set_DabaServerName(ED_Servername->text());
    umgebung->Set_DabaServerPort(ED_Serverport->text());

    // Each value is read back from the environment after its setter has run, so the file gets what
    // the environment holds.
    TINIMainObject MainINIObject(umgebung->AppDataPath() + umgebung->Get_MainINIDateiname());
    // An unchanged folder is never set on the INI object, so this dialog writes no folder of its
    // own into the file.
    if (pfadGeaendert)
        MainINIObject.Set_UserDataPath(umgebung->Get_UserDataPath());
    MainINIObject.Set_ServerName(umgebung->Get_DabaServerName());
    MainINIObject.Set_ServerPort(umgebung->Get_DabaServerPort());
    MainINIObject.Write_Settings();
}
