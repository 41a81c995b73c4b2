/*
 * Shared dialog for editing one string pick list. Seven editors use it, and they differ only in
 * the PicklistenArt they pass: the window settings file and section, the names and titles, the
 * list object, its file name and the closing question. FormShow copies the list's items into the
 * list widget and keeps them as m_startEintraege; adding, deleting and moving then change only the
 * widget. BTN_SpeichernClick puts the widget's entries into the list, writes its file and takes
 * the entries as the new start state. FormClose compares the widget with the start state and
 * either saves or reloads the list from its file.
 */
#include "masterdata/picklisteneditor.h"

#include "basis/fehler.h"
#include "masterdata/brillenart.h"
#include "masterdata/eingabefeld.h"
#include "masterdata/fassunghersteller.h"
#include "masterdata/fassunglinie.h"
#include "masterdata/fassungmodell.h"
#include "masterdata/glasbezeichnung.h"
#include "masterdata/glashersteller.h"
#include "masterdata/glasverguetung.h"
#include "masterdata/verwaltungsrahmen.h"
#include "oberflaeche/anwendung.h"
#include "oberflaeche/meldungen.h"
#include "settings/appenvironment.h"
#include "settings/picklist.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>

namespace {

// Index of the selected item, -1 when none is selected.
int ausgewaehlt(const QListWidget* liste)
{
    // The widget is in single selection mode, so only the first selected item matters.
    const QList<QListWidgetItem*> auswahl = liste->selectedItems();
    return auswahl.isEmpty() ? -1 : liste->row(auswahl.first());
}

// Taking the item out and inserting it again moves the item itself. Making it current keeps it
// selected, so repeated arrow clicks move it on step by step.
void verschieben(QListWidget* liste, int von, int nach)
{
    QListWidgetItem* item = liste->takeItem(von);
    liste->insertItem(nach, item);
    liste->setCurrentRow(nach);
}

} // namespace

TPicklistenEditor::TPicklistenEditor(const PicklistenArt& art, QWidget* parent)
    : TFensterDialog(art.fensterdatei, art.section, Groesse::Fest, parent), m_art(art)
{
    setObjectName(m_art.objektname);
    setWindowTitle(m_art.titel);
    setFont(kav::ui::schrift(11));

    const auto rahmen = kav::masterdata::baueRahmen(this, QSize(350, 331), kav::masterdata::kCreme, 160);
    QWidget* panel = rahmen.PAN_EditBackground;

    // Controls are created in tab order: entry field, "Übernehmen", "Löschen".
    LBL_Eingabe = kav::masterdata::beschriftung(m_art.beschriftung, panel, 10, 10, font());
    LBL_Eingabe->setObjectName(QStringLiteral("LBL_Eingabe"));

    // Typed and pasted entries stop at 30 characters; any character is allowed.
    ED_Eintrag = new Eingabefeld(30, false, panel);
    // Object names follow the kind, such as ED_Hersteller and LBX_Hersteller for the two
    // manufacturer editors.
    ED_Eintrag->setObjectName(QStringLiteral("ED_") + m_art.feldname);
    ED_Eintrag->setGeometry(10, 32, 220, 19);
    ED_Eintrag->setFrame(false);

    BTN_Uebernehmen = new QPushButton(QStringLiteral("Übernehmen"), panel);
    BTN_Uebernehmen->setObjectName(QStringLiteral("BTN_Uebernehmen"));
    BTN_Uebernehmen->setGeometry(245, 26, 75, 25);

    LBX_Eintraege = new QListWidget(panel);
    LBX_Eintraege->setObjectName(QStringLiteral("LBX_") + m_art.feldname);
    LBX_Eintraege->setGeometry(10, 70, 220, 170);
    LBX_Eintraege->setFrameShape(QFrame::NoFrame);
    LBX_Eintraege->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sorting stays off because the widget's order is the order that is saved, and the arrow
    // buttons set that order.
    LBX_Eintraege->setSortingEnabled(false);
    // Click focus only keeps the list out of the tab order described above.
    LBX_Eintraege->setFocusPolicy(Qt::ClickFocus);

    const auto bildknopf = [panel](const char* name, QStyle::StandardPixmap bild, int y) {
        auto* knopf = new QToolButton(panel);
        knopf->setObjectName(QLatin1String(name));
        knopf->setIcon(panel->style()->standardIcon(bild));
        knopf->setGeometry(265, y, 32, 32);
        // No focus, so clicking an arrow leaves the keyboard focus where it was.
        knopf->setFocusPolicy(Qt::NoFocus);
        return knopf;
    };
    BTN_UP = bildknopf("BTN_UP", QStyle::SP_ArrowUp, 105);
    BTN_DN = bildknopf("BTN_DN", QStyle::SP_ArrowDown, 140);

    BTN_Loeschen = new QPushButton(QStringLiteral("Löschen"), panel);
    BTN_Loeschen->setObjectName(QStringLiteral("BTN_Loeschen"));
    BTN_Loeschen->setGeometry(245, 215, 75, 25);

    using kav::masterdata::beiKlick;
    beiKlick(rahmen.BTN_Speichern, this, [this] { BTN_SpeichernClick(); });
    beiKlick(rahmen.BTN_Schliessen, this, [this] { BTN_SchliessenClick(); });
    beiKlick(BTN_Uebernehmen, this, [this] { BTN_UebernehmenClick(); });
    beiKlick(BTN_Loeschen, this, [this] { BTN_LoeschenClick(); });
    kav::geschuetztVerbinden(BTN_UP, &QToolButton::clicked, this, &TPicklistenEditor::BTN_UPClick);
    kav::geschuetztVerbinden(BTN_DN, &QToolButton::clicked, this, &TPicklistenEditor::BTN_DNClick);
}

void TPicklistenEditor::FormCreate()
{
    TFensterDialog::FormCreate();
    // The start state is cleared here and set again by FormShow.
    m_startEintraege.clear();
}

void TPicklistenEditor::FormShow()
{
    // The widget is cleared first so that showing the dialog again does not add the items twice.
    LBX_Eintraege->clear();
    LBX_Eintraege->addItems(m_art.liste->Items());
    LBX_Eintraege->setCurrentRow(-1);
    // Nothing is selected afterwards, so Löschen and the arrows do nothing until the user picks an
    // entry.
    LBX_Eintraege->clearSelection();
    // The start state is the list as it was shown, for FormClose to compare against.
    m_startEintraege = m_art.liste->Items();
}

void TPicklistenEditor::FormClose()
{
    // Any difference counts: a new order is as much worth keeping as a new entry.
    if (Eintraege() == m_startEintraege)
        return;
    // The two lists are equal only with the same texts in the same order. "Yes" writes the shown
    // entries. "No" drops them and brings the shared list object back to what its file holds.
    if (kav::meldung::frage(this, kav::Meldungsart::Information, m_art.frage))
        BTN_SpeichernClick();  // a refused write throws: the window stays open with the entries
    else
        Liste_Neu_Laden();
}

void TPicklistenEditor::Liste_Neu_Laden()
{
    const QString pfad = Get_PicklistenPfad(m_art.dateiname);
    if (!QFileInfo::exists(pfad)) {
        m_art.liste->Assign({});  // never saved: the file's entries are none
        return;
    }
    // LoadFromFile runs only for a file that exists; a kav::Fehler from it is caught here.
    try {
        m_art.liste->LoadFromFile(pfad);
    } catch (const kav::Fehler&) {
        // The file exists but cannot be read now; the list keeps what it holds.
    }
}

void TPicklistenEditor::BTN_SpeichernClick()
{
    // The list takes the entries before the write. If SaveToFile throws, the list already holds
    // them but m_startEintraege stays old, so the next close asks again.
    const QStringList eintraege = Eintraege();
    m_art.liste->Assign(eintraege);
    m_art.liste->SaveToFile(Get_PicklistenPfad(m_art.dateiname));
    m_startEintraege = eintraege;
}

void TPicklistenEditor::BTN_UebernehmenClick()
{
    // The next entry is typed at once, wherever the take-over came from.
    ED_Eintrag->setFocus(Qt::OtherFocusReason);
    const QString text = ED_Eintrag->text();
    // An empty field adds nothing.
    if (text.isEmpty())
        return;
    // Duplicates are checked without regard to case: with "Metall" listed, typing "metall" adds
    // nothing, yet the field is still cleared.
    bool vorhanden = false;
    for (int i = 0; i < LBX_Eintraege->count() && !vorhanden; ++i)
        vorhanden = LBX_Eintraege->item(i)->text().compare(text, Qt::CaseInsensitive) == 0;
    // New entries go to the end, and the arrows move them from there.
    if (!vorhanden)
        LBX_Eintraege->addItem(text);
    ED_Eintrag->clear();
}

void TPicklistenEditor::BTN_LoeschenClick()
{
    const int i = ausgewaehlt(LBX_Eintraege);
    if (i < 0)
        return;
    // takeItem hands the item over, so it is deleted here.
    delete LBX_Eintraege->takeItem(i);
    // Nothing stays selected after a delete, so a second click cannot remove the neighbouring
    // entry.
    LBX_Eintraege->setCurrentRow(-1);
    LBX_Eintraege->clearSelection();
}

void TPicklistenEditor::BTN_UPClick() { Move_ItemUp(LBX_Eintraege); }

void TPicklistenEditor::BTN_DNClick() { Move_ItemDown(LBX_Eintraege); }

void TPicklistenEditor::Move_ItemUp(QListWidget* liste)
{
    const int i = ausgewaehlt(liste);
    // With the top entry selected, or with nothing selected, the list stays unchanged.
    if (i > 0)
        verschieben(liste, i, i - 1);
}

void TPicklistenEditor::Move_ItemDown(QListWidget* liste)
{
    const int i = ausgewaehlt(liste);
    // With the bottom entry selected, or with nothing selected, the list stays unchanged.
    if (i >= 0 && i + 1 < liste->count())
        verschieben(liste, i, i + 1);
}

// The entries in the widget's current order, as they are saved and compared.
QStringList TPicklistenEditor::Eintraege() const
{
    QStringList ergebnis;
    ergebnis.reserve(LBX_Eintraege->count());
    for (int i = 0; i < LBX_Eintraege->count(); ++i)
        ergebnis.append(LBX_Eintraege->item(i)->text());
    return ergebnis;
}

// --- the seven editors ---

TDlg_FassungHersteller* Dlg_FassungHersteller = nullptr;
TDlg_FassungLinie* Dlg_FassungLinie = nullptr;
TDlg_FassungModell* Dlg_FassungModell = nullptr;
TDlg_GlasHersteller* Dlg_GlasHersteller = nullptr;
TDlg_GlasBezeichnung* Dlg_GlasBezeichnung = nullptr;
TDlg_GlasVerguetung* Dlg_GlasVerguetung = nullptr;
TDlg_Brillenart* Dlg_Brillenart = nullptr;

namespace {
// Shortcut to the application environment, from which the constructors below read their file
// names.
const TAppEnvironment& umgebung() { return *GetAppEnvironment(); }
}

// The nine values fill the editor's PicklistenArt in this order: settings file and section, object
// name, title, entry label, field name, list, list file and closing question. The three frame
// editors keep their window settings in the article INI file.
TDlg_FassungHersteller::TDlg_FassungHersteller(QWidget* parent)
    : TPicklistenEditor({umgebung().Get_ArtikelINIDateiname(), QStringLiteral("SettingsFassungHersteller"),
                         QStringLiteral("Dlg_FassungHersteller"), QStringLiteral("Hersteller von Brillenfassungen"),
                         QStringLiteral("neuen Hersteller eingeben:"), QStringLiteral("Hersteller"),
                         &FHerstellerListe, umgebung().Get_FHerstellerDateiname(),
                         QStringLiteral("Sollen die Fassungshersteller gespeichert werden?")},
                        parent)
{
}

TDlg_FassungLinie::TDlg_FassungLinie(QWidget* parent)
    : TPicklistenEditor({umgebung().Get_ArtikelINIDateiname(), QStringLiteral("SettingsFassungLinie"),
                         QStringLiteral("Dlg_FassungLinie"), QStringLiteral("Brillenfassungen Linie"),
                         QStringLiteral("neue Linie eingeben:"), QStringLiteral("Linie"), &FLinieListe,
                         umgebung().Get_FLinieDateiname(),
                         QStringLiteral("Sollen die Fassungslinien gespeichert werden?")},
                        parent)
{
}

TDlg_FassungModell::TDlg_FassungModell(QWidget* parent)
    : TPicklistenEditor({umgebung().Get_ArtikelINIDateiname(), QStringLiteral("SettingsFassungModell"),
                         QStringLiteral("Dlg_FassungModell"), QStringLiteral("Fassungsmodell"),
                         QStringLiteral("neues Modell eingeben:"), QStringLiteral("Modell"), &FModellListe,
                         umgebung().Get_FModellDateiname(),
                         QStringLiteral("Sollen die Fassungsmodelle gespeichert werden?")},
                        parent)
{
}

// The lens editors and the eyeglass-type editor keep their window settings in the order INI file.
TDlg_GlasHersteller::TDlg_GlasHersteller(QWidget* parent)
    : TPicklistenEditor({umgebung().Get_AuftragINIDateiname(), QStringLiteral("SettingsGlasHersteller"),
                         QStringLiteral("Dlg_GlasHersteller"), QStringLiteral("Glashersteller"),
                         QStringLiteral("neuen Glashersteller eingeben:"), QStringLiteral("Hersteller"),
                         &GHerstellerListe, umgebung().Get_GHerstellerDateiname(),
                         QStringLiteral("Sollen die Glashersteller gespeichert werden?")},
                        parent)
{
}

TDlg_GlasBezeichnung::TDlg_GlasBezeichnung(QWidget* parent)
    : TPicklistenEditor({umgebung().Get_AuftragINIDateiname(), QStringLiteral("SettingsGlasBezeichnung"),
                         QStringLiteral("Dlg_GlasBezeichnung"), QStringLiteral("Glasbezeichnung"),
                         QStringLiteral("neue Glasbezeichnung eingeben:"), QStringLiteral("Bezeichnung"),
                         &GBezeichnungListe, umgebung().Get_GBezeichnungDateiname(),
                         QStringLiteral("Sollen die Glasbezeichnungen gespeichert werden?")},
                        parent)
{
}

TDlg_GlasVerguetung::TDlg_GlasVerguetung(QWidget* parent)
    : TPicklistenEditor({umgebung().Get_AuftragINIDateiname(), QStringLiteral("SettingsGlasVerguetung"),
                         QStringLiteral("Dlg_GlasVerguetung"), QStringLiteral("Glasvergütung"),
                         QStringLiteral("neue Glasvergütung eingeben:"), QStringLiteral("Verguetung"),
                         &GVerguetungListe, umgebung().Get_GVerguetungDateiname(),
                         QStringLiteral("Sollen die Glasvergütungen gespeichert werden?")},
                        parent)
{
}

TDlg_Brillenart::TDlg_Brillenart(QWidget* parent)
    : TPicklistenEditor({umgebung().Get_AuftragINIDateiname(), QStringLiteral("SettingsBrillenart"),
                         QStringLiteral("Dlg_Brillenart"), QStringLiteral("Brillenarten"),
                         QStringLiteral("neue Brillenart eingeben:"), QStringLiteral("Brillenart"),
                         &BrillenartListe, umgebung().Get_BrillenartDateiname(),
                         QStringLiteral("Sollen die Brillenarten gespeichert werden?")},
                        parent)
{
}
