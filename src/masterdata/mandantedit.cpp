/*
 * Dialog for the tenant's address and contact texts, driven by a single table. Each row of kZeilen
 * names an entry field, its label and the TMandantData member it edits. The constructor builds one
 * entry row per table row, 26 pixels apart, and keeps each field with its member in m_felder.
 * Fill_Mandantdaten and BTN_MandantSpeichernClick walk that list to copy each member into its
 * field and back. FormShow records the tenant number before filling, and saving writes the whole
 * record into the tenant INI file under that number.
 */
#include "masterdata/mandantedit.h"

#include "masterdata/eingabefeld.h"
#include "masterdata/verwaltungsrahmen.h"
#include "settings/appenvironment.h"
#include "settings/inisettings.h"

TDlg_MandantEdit* Dlg_MandantEdit = nullptr;

namespace {

// One entry row: the object name, the label text (read as UTF-8) and the TMandantData member it
// shows and saves.
struct MandantZeile {
    const char* name;
    const char* label;
    QString TMandantData::*wert;
};

// The row order is both the top-to-bottom order on screen and the tab order; with eleven rows, the
// last one sits at y 270.
const MandantZeile kZeilen[] = {
    {"ED_Firma", "Firma", &TMandantData::Firma},
    {"ED_Name", "Name", &TMandantData::Name},
    {"ED_Vorname", "Vorname", &TMandantData::Vorname},
    {"ED_Strasse", "Strasse", &TMandantData::Strasse},
    {"ED_PLZ", "PLZ", &TMandantData::Plz},
    {"ED_Ort", "Ort", &TMandantData::Ort},
    {"ED_Telefon", "Telefon", &TMandantData::Telefon},
    {"ED_Mobil", "Mobil", &TMandantData::Mobil},
    {"ED_Telefax", "Telefax", &TMandantData::Telefax},
    {"ED_Email", "E-Mail", &TMandantData::Email},
    {"ED_Internet", "Internet", &TMandantData::Internet},
};

} // namespace

TDlg_MandantEdit::TDlg_MandantEdit(QWidget* parent)
    : TFensterDialog(GetAppEnvironment()->Get_EinstellungINIDateiname(), QStringLiteral("SettingsMandantEdit"), Groesse::Fest, parent)
{
    setObjectName(QStringLiteral("Dlg_MandantEdit"));
    setWindowTitle(QStringLiteral("Stammdaten"));
    setFont(kav::ui::schrift(13));

    const auto rahmen = kav::masterdata::baueRahmen(this, QSize(389, 381), kav::masterdata::kSand, 180);
    rahmen.BTN_Speichern->setObjectName(QStringLiteral("BTN_MandantSpeichern"));

    // The panel lies at 10,10: labels at x 20 and edits at x 100 of the window.
    // Created in table order, which is the tab order.
    int y = 10;
    for (const MandantZeile& z : kZeilen) {
        Eingabefeld* edit = kav::masterdata::eingabezeile(
            rahmen.PAN_EditBackground, {QLatin1String(z.name), QString::fromUtf8(z.label), 30, false},
            QPoint(10, y + 2), QRect(90, y, 250, 21), font(), font());
        m_felder.append({edit, z.wert});
        y += 26;
    }

    using kav::masterdata::beiKlick;
    beiKlick(rahmen.BTN_Speichern, this, [this] { BTN_MandantSpeichernClick(); });
    beiKlick(rahmen.BTN_Schliessen, this, [this] { BTN_SchliessenClick(); });
}

void TDlg_MandantEdit::FormShow()
{
    // Taken when the dialog is shown, so the save writes under the number of the tenant whose data
    // were filled in.
    Mandantennummer = GetMandant()->MandantData.MandantNummer;
    Fill_Mandantdaten();
}

void TDlg_MandantEdit::Fill_Mandantdaten()
{
    const TMandantData& daten = GetMandant()->MandantData;
    // Pointer-to-member access: for the ED_PLZ row, daten.*f.wert is daten.Plz.
    for (const Feld& f : std::as_const(m_felder))
        f.edit->setText(daten.*f.wert);
}

void TDlg_MandantEdit::BTN_MandantSpeichernClick()
{
    TMandantData& daten = GetMandant()->MandantData;
    daten.MandantNummer = Mandantennummer;
    for (const Feld& f : std::as_const(m_felder))
        daten.*f.wert = f.edit->text();

    const TAppEnvironment* umgebung = GetAppEnvironment();
    TINIMandantObject MandantINIObject(umgebung->AppDataPath() + umgebung->Get_MandantINIDateiname(),
                                       Mandantennummer);
    // The whole record is copied, so the members beyond the eleven texts are written as the tenant
    // record holds them.
    MandantINIObject.MandantData = daten;
    MandantINIObject.Write_Settings(Mandantennummer);
}
