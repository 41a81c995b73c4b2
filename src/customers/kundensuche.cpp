/*
 * Builds the fixed-size customer search dialog and runs the search. The constructor lays out three
 * labelled line edits, a hidden red no-result label, an activity indicator and a gradient bar with
 * the two buttons. BTN_SuchenClick asks kunden::suchplan for a plan from the three texts; when
 * there is one, kunden::suchen runs it on the customer dataset. The kind of hit decides which
 * window is shown. No hit leaves the dialog open with the label visible.
 */
#include "customers/kundensuche.h"

#include "customers/kundenedit.h"
#include "customers/kundenliste.h"
#include "customers/kundenlogik.h"
#include "database/daba.h"
#include "oberflaeche/aktivitaetsanzeige.h"
#include "oberflaeche/anwendung.h"
#include "oberflaeche/aussehen.h"
#include "oberflaeche/zeilenfeld.h"
#include "settings/appenvironment.h"

#include <QLabel>
#include <QLineEdit>

TDlg_KundenSuche* Dlg_KundenSuche = nullptr;

TDlg_KundenSuche::TDlg_KundenSuche(QWidget* parent)
    : TFensterDialog(GetAppEnvironment()->Get_KundenINIDateiname(), QStringLiteral("SettingsKundenSuche"), Groesse::Fest, parent)
{
    setObjectName(QStringLiteral("Dlg_KundenSuche"));
    setWindowTitle(QStringLiteral("Kunden-Suche"));
    setFixedSize(350, 201);

    // The edit is written through the reference, so each member is set before setTabOrder uses it.
    // The label sits 3 pixels lower than its 24-pixel-high edit so the texts line up.
    auto feld = [this](QLineEdit*& edit, const char* name, const QString& beschriftung, int y) {
        auto* lbl = new QLabel(beschriftung, this);
        lbl->setGeometry(16, y + 3, 70, 20);
        edit = new kav::ui::Zeilenfeld(this);
        edit->setObjectName(QLatin1String(name));
        edit->setGeometry(90, y, 240, 24);
        lbl->setBuddy(edit);
    };
    feld(ED_Name, "ED_Name", QStringLiteral("Name"), 16);
    feld(ED_Vorname, "ED_Vorname", QStringLiteral("Vorname"), 48);
    feld(ED_Ort, "ED_Ort", QStringLiteral("Ort"), 80);
    // Tab moves Name, then Vorname, then Ort.
    setTabOrder(ED_Name, ED_Vorname);
    setTabOrder(ED_Vorname, ED_Ort);

    LBL_keinergebnis = new QLabel(QStringLiteral("keine Suchergebnisse"), this);
    LBL_keinergebnis->setObjectName(QStringLiteral("LBL_keinergebnis"));
    LBL_keinergebnis->setFont(kav::ui::schrift(19));
    QPalette rot = LBL_keinergebnis->palette();
    rot.setColor(QPalette::WindowText, Qt::red);
    LBL_keinergebnis->setPalette(rot);
    LBL_keinergebnis->setGeometry(90, 110, 200, 26);
    // Hidden until a search finds nothing; every search and every close hides it again.
    LBL_keinergebnis->hide();

    AI_ActInd = new kav::ui::Aktivitaetsanzeige(this);
    AI_ActInd->setObjectName(QStringLiteral("AI_ActInd"));
    AI_ActInd->setGeometry(295, 115, 35, 16);

    auto* leiste = new kav::ui::GradientPanel(kav::ui::kKornblumenblau, QColor(65, 105, 225), Qt::Vertical, this);
    leiste->setGeometry(0, 145, 350, 56);
    BTN_Suchen = kav::ui::flacherKnopf(QStringLiteral("Suchen"), leiste);
    BTN_Suchen->setObjectName(QStringLiteral("BTN_Suchen"));
    BTN_Suchen->setGeometry(10, 9, 160, 38);
    kav::geschuetztVerbinden(BTN_Suchen, &QPushButton::clicked, this, &TDlg_KundenSuche::BTN_SuchenClick);
    BTN_Schliessen = kav::ui::flacherKnopf(QStringLiteral("Schliessen"), leiste);
    BTN_Schliessen->setObjectName(QStringLiteral("BTN_Schliessen"));
    BTN_Schliessen->setGeometry(180, 9, 160, 38);
    kav::geschuetztVerbinden(BTN_Schliessen, &QPushButton::clicked, this, &TDlg_KundenSuche::BTN_SchliessenClick);
}

void TDlg_KundenSuche::BTN_SuchenClick()
{
    AI_ActInd->starten();
    LBL_keinergebnis->hide();
    // Starts as Keiner, so when no plan comes back the database is never queried and the result
    // counts as no hit.
    auto treffer = kav::kunden::Treffer::Keiner;
    if (const auto plan = kav::kunden::suchplan(ED_Name->text(), ED_Vorname->text(), ED_Ort->text()))
        treffer = kav::kunden::suchen(kav::kunden::daba().kunden_query, *plan);
    AI_ActInd->stoppen();

    // A window already showing shows the found customer; it is not brought forward.
    TFensterDialog* fenster = nullptr;
    // Erste shows the customer edit dialog and Rueckfall the customer list. Any other result shows
    // the label and returns with the dialog still open.
    if (treffer == kav::kunden::Treffer::Erste)
        fenster = Dlg_KundenEdit;
    else if (treffer == kav::kunden::Treffer::Rueckfall)
        fenster = Dlg_Kundenliste;
    else {
        LBL_keinergebnis->show();
        return;
    }
    // A window pointer that is still null is skipped, and the search dialog closes all the same.
    if (fenster && !fenster->isVisible())
        fenster->zeigen();
    // Hidden before closing so the next opening starts without the old message.
    LBL_keinergebnis->hide();
    close();
}

void TDlg_KundenSuche::BTN_SchliessenClick()
{
    LBL_keinergebnis->hide();
    close();
}
