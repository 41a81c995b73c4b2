/*
 * Drives the main window through Qt Test. Each slot builds a throwaway home folder, scripted
 * message boxes and a program run, and some first seed the tenant-1 database through isql. The
 * slot then triggers buttons, menu entries, the tenant label or raw mouse events and checks
 * geometry, the dialogs opened, the boxes shown, the settings files written and the rows stored.
 * The helpers in the anonymous namespace find controls on FRM_Main by object name, type as a user
 * would and count rows through a second database attachment, so a pending edit in the program's
 * own queries is not counted. In every slot the run is declared after TestHome and ScriptedBoxes,
 * so it is destroyed before them, and lauf.erstellen() comes before any use of FRM_Main or the
 * global dialogs.
 */
#include "customers/auftragedit.h"
#include "customers/kundenedit.h"
#include "customers/kundenliste.h"
#include "database/daba.h"
#include "database/fbclient.h"
#include "masterdata/mandantedit.h"
#include "oberflaeche/aussehen.h"
#include "oberflaeche/dbcontrols.h"
#include "settings/appenvironment.h"
#include "settings/mandant.h"
#include "settings/picklist.h"
#include "shell/helper_shell.h"
#include "shell/infoform.h"
#include "shell/mainform.h"
#include "shell/signalende.h"
#include "testsupport/testdb.h"
#include "testsupport/testsupport.h"

#include <algorithm>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleHints>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <csignal>
#include <unistd.h>

using namespace kavtest;

namespace {

// Path of the main settings file, whose [Settings] section holds the window position; it is built
// by plain appending, so appDataPath must already end in a separator, as the "M1/" paths below
// also assume.
QString hauptIni(const TestHome& home)
{
    return home.appDataPath() + QStringLiteral("SELVARIN.INI");
}

// Texts of the menu's visible actions in menu order; hidden entries are skipped so comparisons
// cover only what a user sees, and enabled state is not looked at here.
QStringList sichtbareEintraege(QMenu* menue)
{
    QStringList texte;
    for (QAction* a : menue->actions())
        if (a->isVisible())
            texte << a->text();
    return texte;
}

// Clicks a navigation button, a menu entry or the tenant label by its name.
void ausloesen(const QString& name)
{
    // Push buttons are tried first, then actions, then labels, and the first match by object name
    // wins. A label is clicked at local point (2, 2) rather than at its centre. QFAIL only returns
    // from this helper: the calling test records the failure but keeps running.
    if (auto* knopf = FRM_Main->findChild<QPushButton*>(name))
        QTest::mouseClick(knopf, Qt::LeftButton);
    else if (auto* eintrag = FRM_Main->findChild<QAction*>(name))
        eintrag->trigger();
    else if (auto* label = FRM_Main->findChild<QLabel*>(name))
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, 2));
    else
        QFAIL(qPrintable("kein Bedienelement " + name));
}

// The tenant-1 database with one stored customer, number 1.
bool datenbankMitKundeBerg()
{
    // A false result is passed on so callers can wrap the whole setup in one QVERIFY.
    if (!leereDatenbankM1())
        return false;
    // The trailing COMMIT makes the row visible to every other attachment, the program's own
    // included.
    isql(datenbankM1(), "INSERT INTO KUNDENTAB (KNR, NAME) VALUES (1, 'Berg');\nCOMMIT;\n");
    return true;
}

// Customer Berg with his order 10 (PD right 33).
bool datenbankMitBergsAuftrag()
{
    if (!datenbankMitKundeBerg())
        return false;
    // Order 10 belongs to customer 1 and holds 33 in NPDR; tests later type 40 there and check
    // whether 40 was stored.
    isql(datenbankM1(), "INSERT INTO AUFTRAGTAB (ANR, KNR, NPDR) VALUES (10, 1, 33);\nCOMMIT;\n");
    return true;
}

// Typed into a field of a window made active, as the user does; left by Tab when `verlassen`.
void tippen(QLineEdit* feld, const QString& text, bool verlassen)
{
    // Keyboard focus only reaches a widget in the active window, so the window is shown and
    // activated first, and QTRY_VERIFY waits until focus has actually arrived.
    feld->window()->show();
    QApplication::setActiveWindow(feld->window());
    QVERIFY(QTest::qWaitForWindowActive(feld->window()));
    feld->setFocus();
    QTRY_VERIFY(feld->hasFocus());
    // Selecting all makes the typed text replace the old value: 33 becomes 40, not 3340.
    feld->selectAll();
    QTest::keyClicks(feld, text);
    // Without the Tab the field keeps focus, which is the case of a value still being typed.
    if (verlassen)
        QTest::keyClick(feld, Qt::Key_Tab);
}

// Rows stored as another attachment sees them while the program runs.
int gespeichert(const QString& zaehlSql)
{
    // A second connection to the same database, living only for this call, sees only committed
    // data, so a value held in the program's pending edit counts as not stored.
    kav::fb::Verbindung andere(QString(), Daba->daba_connect.Database(), "SYSDBA", "x");
    auto e = andere.prepare(zaehlSql)->oeffnen();
    // Returns the first column of the first row as an int, or -1 when the query yields no row.
    return e->next() ? int(e->ganzzahl(0)) : -1;
}

// Texts of every box shown so far, trimmed so that comparisons ignore whitespace around the
// messages.
QStringList texte(const ScriptedBoxes& boxen)
{
    QStringList t;
    for (const kav::Box& b : boxen.boxes())
        t << b.text.trimmed();
    return t;
}

// The main window shown at 100, 100, and real mouse events through its platform window: the
// press goes to the control under the pointer (what it ignores, to the one beneath), moves
// and release to the control that took the press.
struct MausAmHauptfenster {
    // Declared in this order so the run is destroyed before the boxes and the home folder it uses.
    TestHome home;
    ScriptedBoxes boxen;
    Programmlauf lauf;

    // The control named, once the window is shown; nullptr where it could not be.
    QWidget* zeigen(const QString& name)
    {
        // Creates and shows the run; a failed show gives nullptr, which callers check with
        // QVERIFY.
        lauf.erstellen();
        if (!lauf.zeigen())
            return nullptr;
        boxen.clear();  // the missing database's box at the first activation
        // A fixed position gives the drag tests a known start of (100, 100) to compare against.
        FRM_Main->move(100, 100);
        return FRM_Main->findChild<QWidget*>(name);
    }
    // Events sent to the platform window go through Qt's normal delivery, unlike events sent
    // straight to one widget.
    static QWindow* fenster() { return FRM_Main->windowHandle(); }
    // Converts a screen point into the window coordinates that QTest's window overloads expect.
    static QPoint lokal(QPoint global) { return fenster()->mapFromGlobal(global); }
};

} // namespace

// Each slot builds its own home folder, boxes and program run rather than reusing another slot's.
class TestHauptfenster : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any slot, so every test sees the German locale.
    void initTestCase() { useGermanLocale(); }

    // Checks the frameless layout in fixed pixels: a header 80 high, the toolbar 27 high at y 80,
    // and the navigation from 107 filling the rest of the height (107 + 243 = 350).
    void aufbauUndMenue()
    {
        TestHome home;
        ScriptedBoxes boxen;
        Programmlauf lauf;
        lauf.erstellen();
        QVERIFY(FRM_Main->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(FRM_Main->size(), QSize(560, 350));
        QCOMPARE(FRM_Main->PAN_Header->geometry(), QRect(0, 0, 560, 80));
        QCOMPARE(FRM_Main->TB_Menu->geometry(), QRect(0, 80, 560, 27));
        QCOMPARE(FRM_Main->PAN_Navigation->geometry(), QRect(0, 107, 560, 243));
        QCOMPARE(FRM_Main->IMG_Ende->geometry(), QRect(520, 10, 32, 32));
        QCOMPARE(FRM_Main->LBL_Header->text(), QStringLiteral("Kavelindras"));

        // The button texts keep their padding spaces and hyphens and are compared exactly; each
        // button must be 160 by 73 and take no focus.
        const QList<QPair<QPushButton*, QString>> knoepfe = {
            {FRM_Main->BTN_KundenSuche, "Kunden Suche "}, {FRM_Main->BTN_Kundenliste, "  Kunden   Liste     "},
            {FRM_Main->BTN_NeuerKunde, "Neuer  Kunde"},  {FRM_Main->BTN_Stammdaten, "Stamm- daten  "},
            {FRM_Main->BTN_Personalisierung, "Personali- sierung  "}, {FRM_Main->BTN_Beenden, "Beenden"}};
        for (const auto& [knopf, text] : knoepfe) {
            QCOMPARE(knopf->text(), text);
            QCOMPARE(knopf->size(), QSize(160, 73));
            QCOMPARE(knopf->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(FRM_Main->BTN_NeuerKunde->pos(), QPoint(380, 44));

        // Exactly three menus on the bar.
        QVERIFY(lauf.zeigen());
        QStringList leiste;
        for (QAction* a : FRM_Main->TB_Menu->actions()) {
            auto* knopf = qobject_cast<QToolButton*>(FRM_Main->TB_Menu->widgetForAction(a));
            if (knopf && knopf->isVisible()) {
                leiste << knopf->text();
                QCOMPARE(knopf->size(), QSize(101, 27));
                QCOMPARE(knopf->popupMode(), QToolButton::InstantPopup);
            }
        }
        // Only three toolbar buttons are visible; the MEN_Lager menu action is also checked to be
        // disabled.
        QCOMPARE(leiste, QStringList({"Kunden", "Brillen", "Einstellungen"}));
        QVERIFY(!FRM_Main->MEN_Lager->menuAction()->isEnabled());
        QCOMPARE(sichtbareEintraege(FRM_Main->MEN_Kunden),
                 QStringList({"Neuer Kunde", "Kunde bearbeiten", "Kunde löschen", "Kundenliste"}));
        // The trailing space after "Glashersteller" is part of the entry's text.
        QCOMPARE(sichtbareEintraege(FRM_Main->MEN_Brillen),
                 QStringList({"Konfiguration Brillenart", "Konfiguration Glashersteller ", "Konfiguration Glasbezeichnung",
                              "Konfiguration Glasvergütung", "Konfiguration Fassungshersteller",
                              "Konfiguration Fassungslinie", "Konfiguration Fassungsmodell"}));
        QCOMPARE(sichtbareEintraege(FRM_Main->MEN_Einstellungen),
                 QStringList({"Stammdaten", "Personalisierung", "Nummernkreise", "Info"}));
        // In these three menus an entry is enabled exactly when it is visible.
        for (QMenu* m : {FRM_Main->MEN_Brillen, FRM_Main->MEN_Lager, FRM_Main->MEN_Einstellungen})
            for (QAction* a : m->actions())
                QCOMPARE(a->isEnabled(), a->isVisible());
        // The database server entry exists under this object name but stays hidden.
        QCOMPARE(FRM_Main->findChild<QAction*>("SUB_Datenbankserver")->isVisible(), false);
    }

    // Rows cover the fallback: the company name wins, an empty company falls back to NAM1, and
    // both empty give an empty label.
    void mandantenLabel_data()
    {
        QTest::addColumn<QString>("firma");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("Firma") << "Optik Lindner GmbH" << "Lindner" << "Optik Lindner GmbH";
        QTest::newRow("Firma leer") << "" << "Lindner" << "Lindner";
        QTest::newRow("beide leer") << "" << "" << "";
    }

    void mandantenLabel()
    {
        QFETCH(QString, firma);
        QFETCH(QString, name);
        QFETCH(QString, label);
        TestHome home;
        ScriptedBoxes boxen;
        // Written before the run is created, so the values are in place when the run starts.
        iniSchreiben(home.appDataPath() + "SELVARIN_MANDVERW.INI", {"[Mandant1]", "FMA=" + firma, "NAM1=" + name});
        Programmlauf lauf;
        lauf.erstellen();
        QCOMPARE(FRM_Main->LBL_Mandant->text(), label);
        // The label is right-aligned: its right edge sits 14 pixels inside the 560-wide window, at
        // 546, whatever the length of the text.
        QCOMPARE(FRM_Main->LBL_Mandant->x() + FRM_Main->LBL_Mandant->width(), 560 - 14);
        QCOMPARE(FRM_Main->LBL_Mandant->y(), 58);
    }

    void mandantenbefehlZeigtNeuenNamen()
    {
        TestHome home;
        ScriptedBoxes boxen;
        Programmlauf lauf;
        lauf.erstellen();
        QVERIFY(lauf.zeigen());
        // The zero-delay timer fires inside the modal dialog's event loop, so the company changes
        // while the dialog is open; after that dialog ends, the label must show the new name.
        QWidget* gesehen = modalSchliessen([] {
            QTimer::singleShot(0, [] { GetMandant()->MandantData.Firma = "Augenblick Optik"; });
            ausloesen("LBL_Mandant");
        });
        QCOMPARE(gesehen, Dlg_MandantEdit);
        QCOMPARE(FRM_Main->LBL_Mandant->text(), QStringLiteral("Augenblick Optik"));
        // The longer text is still right-aligned, ending at 546.
        QCOMPARE(FRM_Main->LBL_Mandant->x() + FRM_Main->LBL_Mandant->width(), 546);
    }

    // Each row names a control, the top-level dialog object it must open and whether that dialog
    // runs modally; three controls reach the tenant dialog and three menu entries reach the
    // customer list.
    void befehleOeffnenIhrenDialog_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("modal");
        QTest::newRow("BTN_KundenSuche") << "BTN_KundenSuche" << "Dlg_KundenSuche" << false;
        QTest::newRow("BTN_Kundenliste") << "BTN_Kundenliste" << "Dlg_Kundenliste" << false;
        QTest::newRow("BTN_NeuerKunde") << "BTN_NeuerKunde" << "Dlg_KundenEdit" << false;
        QTest::newRow("SUB_NeuerKunde") << "SUB_NeuerKunde" << "Dlg_KundenEdit" << false;
        QTest::newRow("SUB_KundeBearbeiten") << "SUB_KundeBearbeiten" << "Dlg_Kundenliste" << false;
        QTest::newRow("SUB_KundeLoeschen") << "SUB_KundeLoeschen" << "Dlg_Kundenliste" << false;
        QTest::newRow("SUB_Kundenliste") << "SUB_Kundenliste" << "Dlg_Kundenliste" << false;
        QTest::newRow("BTN_Stammdaten") << "BTN_Stammdaten" << "Dlg_MandantEdit" << true;
        QTest::newRow("SUB_Mandanten") << "SUB_Mandanten" << "Dlg_MandantEdit" << true;
        QTest::newRow("LBL_Mandant") << "LBL_Mandant" << "Dlg_MandantEdit" << true;
        QTest::newRow("BTN_Personalisierung") << "BTN_Personalisierung" << "Dlg_Personalisierung" << true;
        QTest::newRow("SUB_Personalisierung") << "SUB_Personalisierung" << "Dlg_Personalisierung" << true;
        QTest::newRow("SUB_Nummernkreise") << "SUB_Nummernkreise" << "Dlg_NummernkreisEdit" << true;
        QTest::newRow("SUB_Info") << "SUB_Info" << "Dlg_Info" << true;
        QTest::newRow("SUB_Brillenart") << "SUB_Brillenart" << "Dlg_Brillenart" << true;
        QTest::newRow("SUB_Glashersteller") << "SUB_Glashersteller" << "Dlg_GlasHersteller" << true;
        QTest::newRow("SUB_Glasbezeichnung") << "SUB_Glasbezeichnung" << "Dlg_GlasBezeichnung" << true;
        QTest::newRow("SUB_Glasverguetung") << "SUB_Glasverguetung" << "Dlg_GlasVerguetung" << true;
        // The three frame entries have object names without the SUB_ prefix.
        QTest::newRow("Fassungshersteller") << "KonfigurationFassungshersteller1" << "Dlg_FassungHersteller" << true;
        QTest::newRow("Fassungslinie") << "KonfigurationFassungslinie1" << "Dlg_FassungLinie" << true;
        QTest::newRow("Fassungsmodell") << "KonfigurationFassungsmodell1" << "Dlg_FassungModell" << true;
    }

    void befehleOeffnenIhrenDialog()
    {
        QFETCH(QString, element);
        QFETCH(QString, dialog);
        QFETCH(bool, modal);
        TestHome home;
        ScriptedBoxes boxen;
        // Any box at all fails the final check, so the customer dialogs need a database to open
        // against.
        QVERIFY(leereDatenbankM1());
        Programmlauf lauf;
        lauf.erstellen();
        QVERIFY(lauf.zeigen());
        QWidget* gesehen = modalSchliessen([&] { ausloesen(element); });
        QWidget* erwartet = nullptr;
        // Finds the dialog among top-level widgets by object name; if several share the name, the
        // last one listed wins.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == dialog)
                erwartet = w;
        QVERIFY(erwartet);
        // A modal dialog is the one modalSchliessen reports and is closed afterwards; a modeless
        // one leaves modalSchliessen with nullptr and stays open.
        if (modal) {
            QCOMPARE(gesehen, erwartet);
            QVERIFY(!erwartet->isVisible());
        } else {
            QCOMPARE(gesehen, nullptr);
            QVERIFY(erwartet->isVisible());
        }
        QCOMPARE(texte(boxen), QStringList());
    }

    // geaendert picks what is pending when the command comes: an edited customer, an inserted
    // order, a new customer already started, or PD text typed in the order window but not left.
    void neuerKundeVerweigert_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("geaendert");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Knopf, Kunde") << "BTN_NeuerKunde" << "kunde" << "Zuerst Kundendaten speichern!";
        QTest::newRow("Menü, Kunde") << "SUB_NeuerKunde" << "kunde" << "Zuerst Kundendaten speichern!";
        QTest::newRow("Knopf, Auftrag") << "BTN_NeuerKunde" << "auftrag" << "Zuerst Auftragsdaten speichern!";
        QTest::newRow("Menü, Auftrag") << "SUB_NeuerKunde" << "auftrag" << "Zuerst Auftragsdaten speichern!";
        QTest::newRow("zweimal") << "BTN_NeuerKunde" << "neuerkunde" << "Zuerst Kundendaten speichern!";
        // Typed in the order window and not yet left: a change all the same.
        QTest::newRow("Knopf, Auftrag getippt") << "BTN_NeuerKunde" << "auftrag getippt" << "Zuerst Auftragsdaten speichern!";
        QTest::newRow("Menü, Auftrag getippt") << "SUB_NeuerKunde" << "auftrag getippt" << "Zuerst Auftragsdaten speichern!";
    }

    void neuerKundeVerweigert()
    {
        QFETCH(QString, element);
        QFETCH(QString, geaendert);
        QFETCH(QString, meldung);
        TestHome home;
        ScriptedBoxes boxen;
        QVERIFY(datenbankMitBergsAuftrag());
        Programmlauf lauf;
        lauf.erstellen();
        QVERIFY(lauf.zeigen());
        QCOMPARE(Daba->kunden_query.RecordCount(), 1);
        if (geaendert == "auftrag getippt") {
            // No Tab follows, so the 40 stays in the focused editor; the refusal must still come.
            Dlg_AuftragEdit->zeigen();
            tippen(Dlg_AuftragEdit->DBED_PDR, "40", false);
        } else if (geaendert == "kunde") {
            Daba->kunden_query.Edit();
            Daba->kunden_query.FieldByName("VORNAME").SetAsString("Anna");
        } else if (geaendert == "auftrag") {
            Daba->auftrag_query.Insert();
            Daba->auftrag_query.FieldByName("ANR").SetAsInteger(7);
        } else {
            // The first trigger starts a new customer; hiding its window leaves that record
            // pending, so the second trigger must be refused.
            ausloesen(element);
            QVERIFY(Dlg_KundenEdit->neuerkunde);
            Dlg_KundenEdit->hide();
        }
        QVERIFY(!Dlg_KundenEdit->isVisible());
        // Row count before the refused command; it must stay the same, so no second record was
        // appended.
        const int zeilen = Daba->kunden_query.RecordCount();
        ausloesen(element);
        QCOMPARE(texte(boxen), QStringList({meldung}));
        QCOMPARE(boxen.last().art, kav::Meldungsart::Information);
        QVERIFY(!Dlg_KundenEdit->isVisible());
        QCOMPARE(Daba->kunden_query.RecordCount(), zeilen);
        // Neither the typed 40 nor any inserted order reached the database: only the seeded order
        // row is stored.
        QCOMPARE(gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE NPDR = 40"), 0);
        QCOMPARE(gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB"), 1);
    }

    // Return moves on like Tab in single-line edits, skipping the disabled one and wrapping from
    // the last to the first; the multi-line editors, the button, the check box, the radio button
    // and the combo box keep focus.
    void eingabetaste_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("danach");
        QTest::newRow("Eingabefeld") << "ED_Eins" << "ED_Zwei";
        QTest::newRow("überspringt Gesperrtes") << "ED_Zwei" << "Memo";
        QTest::newRow("letztes Feld") << "ED_Drei" << "ED_Eins";
        QTest::newRow("Memo") << "Memo" << "Memo";
        QTest::newRow("Textfeld") << "RTF_Text" << "RTF_Text";
        QTest::newRow("Knopf") << "Knopf" << "Knopf";
        QTest::newRow("Ankreuzfeld") << "CHK_Feld" << "CHK_Feld";
        QTest::newRow("Optionsfeld") << "RB_Feld" << "RB_Feld";
        QTest::newRow("Auswahlliste") << "DBCBX_Liste" << "DBCBX_Liste";
    }

    void eingabetaste()
    {
        QFETCH(QString, start);
        QFETCH(QString, danach);
        TestHome home;
        ScriptedBoxes boxen;
        Programmlauf lauf;
        lauf.erstellen();  // installs the key handling for every window

        QWidget fenster;
        auto* layout = new QVBoxLayout(&fenster);
        // Names each widget and stacks it in layout order, which also sets the default focus chain
        // used by the next-field step.
        auto benannt = [&](QWidget* w, const char* name) {
            w->setObjectName(name);
            layout->addWidget(w);
            return w;
        };
        benannt(new QLineEdit, "ED_Eins");
        benannt(new QLineEdit, "ED_Zwei");
        benannt(new QLineEdit, "ED_Gesperrt")->setEnabled(false);
        benannt(new QPlainTextEdit, "Memo");
        benannt(new QTextEdit, "RTF_Text");
        benannt(new QPushButton("Los"), "Knopf")->setFocusPolicy(Qt::StrongFocus);
        benannt(new QCheckBox("Privat"), "CHK_Feld");
        benannt(new QRadioButton("Rechts"), "RB_Feld");
        // The static_cast holds because the object was just created as a DBComboBox; the two items
        // give it something to show.
        auto* combo = static_cast<kav::ui::DBComboBox*>(benannt(new kav::ui::DBComboBox, "DBCBX_Liste"));
        combo->addItems({"Gleitsicht", "Lesebrille"});
        benannt(new QLineEdit, "ED_Drei");
        fenster.show();
        fenster.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fenster));

        auto* w = fenster.findChild<QWidget*>(start);
        w->setFocus();
        QCOMPARE(QApplication::focusWidget(), w);
        // Sent to the focused widget itself, so the key passes through whatever handling erstellen
        // installed before reaching it.
        QTest::keyClick(w, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), danach);
        // In the plain-text memo, Return is not taken over: it inserts one line break into the
        // empty text.
        if (start == "Memo")
            QCOMPARE(static_cast<QPlainTextEdit*>(w)->toPlainText(), QStringLiteral("\n"));
    }

    void schliessenSchreibtPosition()
    {
        TestHome home;
        ScriptedBoxes boxen;
        // The start values differ from the expected ones, so each written key is seen to change;
        // status is expected to come back as 5.
        iniSchreiben(hauptIni(home), {"[Settings]", "xpos=1", "ypos=2", "width=300", "height=200", "status=5"});
        QVERIFY(leereDatenbankM1());
        // One line in the glasses type file, so the list is seen to hold one entry while open and
        // none after closing.
        writeBytes(home.appDataPath() + "M1/BRILLENART.TXT", "Gleitsicht\r\n");
        Programmlauf lauf;
        lauf.erstellen();
        QVERIFY(lauf.zeigen());
        QCOMPARE(BrillenartListe.Count(), 1);
        // Moving to 77, 66 shows that the stored position comes from the window, not from the
        // file's earlier 1, 2.
        FRM_Main->move(77, 66);
        QSignalSpy geschlossen(FRM_Main, &TFRM_Main::geschlossen);
        ausloesen("BTN_Beenden");
        QCOMPARE(geschlossen.size(), 1);
        QVERIFY(!FRM_Main->isVisible());
        QCOMPARE(texte(boxen), QStringList());
        QCOMPARE(iniLesen(hauptIni(home), "Settings", "xpos"), "77");
        QCOMPARE(iniLesen(hauptIni(home), "Settings", "ypos"), "66");
        // Width and height come back as 0, while status keeps the 5 read at start.
        QCOMPARE(iniLesen(hauptIni(home), "Settings", "width"), "0");
        QCOMPARE(iniLesen(hauptIni(home), "Settings", "height"), "0");
        QCOMPARE(iniLesen(hauptIni(home), "Settings", "status"), "5");
        QCOMPARE(BrillenartListe.Count(), 0);
        // Closing also deactivates both queries and drops the connection.
        QVERIFY(!Daba->kunden_query.Active());
        QVERIFY(!Daba->auftrag_query.Active());
        QVERIFY(!Daba->daba_connect.Connected());
    }

    void schliessenGehtAuchOhneSchreibbarePosition()
    {
        TestHome home;
        ScriptedBoxes boxen;
        iniSchreiben(hauptIni(home), {"[Settings]", "xpos=1", "ypos=2"});
        QVERIFY(leereDatenbankM1());
        Programmlauf lauf;
        lauf.erstellen();
        QVERIFY(lauf.zeigen());
        // Permissions are taken away after the run has read the file, so only the write on close
        // meets a read-only file.
        QFile::setPermissions(hauptIni(home), QFile::ReadOwner);
        const QByteArray vorher = readBytes(hauptIni(home));
        FRM_Main->move(77, 66);
        QSignalSpy geschlossen(FRM_Main, &TFRM_Main::geschlossen);
        ausloesen("BTN_Beenden");
        // Exactly one box, naming the file, and closing still completes with the file's bytes
        // unchanged.
        QCOMPARE(texte(boxen), QStringList{QStringLiteral("In %1 kann nicht geschrieben werden.").arg(hauptIni(home))});
        QCOMPARE(geschlossen.size(), 1);
        QVERIFY(!FRM_Main->isVisible());
        QVERIFY(!Daba->daba_connect.Connected());
        QCOMPARE(readBytes(hauptIni(home)), vorher);
    }

    // A read-only settings folder fails every window section of a file alike: the shutdown
    // reports each file once, not once per window.
    void herunterfahrenMeldetJedeDateiEinmal()
    {
        TestHome home;
        ScriptedBoxes boxen;
        QVERIFY(leereDatenbankM1());
        QStringList dateien;
        // Four per-tenant settings files, each seeded with an empty section so they exist before
        // their permissions are taken away.
        for (const char* name : {"SELVARIN_KUNDVERW.INI", "SELVARIN_AUFTVERW.INI", "SELVARIN_EINSTELL.INI",
                                 "SELVARIN_ARTIVERW.INI"}) {
            dateien << home.appDataPath() + "M1/" + QString::fromLatin1(name);
            iniSchreiben(dateien.last(), {"[Leer]"});
        }
        Programmlauf lauf;
        lauf.erstellen();
        QVERIFY(lauf.zeigen());
        // Made read-only after the run is shown, so reading them at start is unaffected.
        for (const QString& datei : dateien)
            QFile::setPermissions(datei, QFile::ReadOwner);
        // Boxes from start-up are dropped so that only the reports from shutdown are counted.
        boxen.clear();
        lauf.herunterfahren();
        QStringList gemeldet = texte(boxen);
        QVERIFY(gemeldet.size() >= 2);
        // removeDuplicates returning 0 shows that no text was reported twice; each report must
        // also name one of the four files.
        QCOMPARE(gemeldet.removeDuplicates(), 0);
        for (const QString& text : gemeldet) {
            const bool eineDerDateien = std::any_of(dateien.cbegin(), dateien.cend(), [&](const QString& d) {
                return text == QStringLiteral("In %1 kann nicht geschrieben werden.").arg(d);
            });
            QVERIFY2(eineDerDateien, qPrintable(text));
        }
    }

    void endeBildSchliesst()
    {
        TestHome home;
        ScriptedBoxes boxen;
        Programmlauf lauf;
        lauf.erstellen();
        QVERIFY(lauf.zeigen());
        // Drops any start-up box so the close is checked on its own.
        boxen.clear();
        QSignalSpy geschlossen(FRM_Main, &TFRM_Main::geschlossen);
        // A press alone closes nothing: the click ends on release over the picture.
        QTest::mousePress(FRM_Main->IMG_Ende, Qt::LeftButton, {}, QPoint(16, 16));
        QCOMPARE(geschlossen.size(), 0);
        QTest::mouseRelease(FRM_Main->IMG_Ende, Qt::LeftButton, {}, QPoint(16, 16));
        QCOMPARE(geschlossen.size(), 1);
        QVERIFY(!FRM_Main->isVisible());
    }

    // The window moves only once the pointer has gone the drag distance with the button
    // held; then the point pressed stays under the pointer until the release.
    void ziehenErstAbDemZiehabstand_data()
    {
        QTest::addColumn<QString>("flaeche");
        QTest::addColumn<Qt::MouseButton>("knopf");
        QTest::newRow("Kopf") << "PAN_Header" << Qt::LeftButton;
        QTest::newRow("Logo") << "IMG_Logo" << Qt::LeftButton;
        QTest::newRow("Überschrift") << "LBL_Header" << Qt::LeftButton;
        QTest::newRow("Menüleiste") << "TB_Menu" << Qt::LeftButton;
        QTest::newRow("Navigation") << "PAN_Navigation" << Qt::LeftButton;
        QTest::newRow("Navigation, rechte Taste") << "PAN_Navigation" << Qt::RightButton;
    }

    void ziehenErstAbDemZiehabstand()
    {
        QFETCH(QString, flaeche);
        QFETCH(Qt::MouseButton, knopf);
        MausAmHauptfenster m;
        QWidget* w = m.zeigen(flaeche);
        QVERIFY(w);
        QWindow* fenster = m.fenster();
        const auto lokal = &MausAmHauptfenster::lokal;
        // The platform's drag threshold must exceed 1, so that a move of abstand - 1 pixels is a
        // real move that still stays below it.
        const int abstand = QGuiApplication::styleHints()->startDragDistance();
        QVERIFY(abstand > 1);
        // Three pixels in from the top-right corner, where no child lies, so the press lands on
        // the area itself and not on a child control.
        const QPoint start = w->mapToGlobal(QPoint(w->width() - 3, 3));
        QCOMPARE(w->childAt(w->mapFromGlobal(start)), nullptr);
        // With a drag distance of 10, for example, knapp lies 9 pixels left of start, one short of
        // a drag.
        const QPoint knapp = start + QPoint(-(abstand - 1), 0);

        // A click.
        QTest::mouseClick(fenster, knopf, {}, lokal(start));
        QCOMPARE(FRM_Main->pos(), QPoint(100, 100));
        // A press that wanders less than the distance.
        QTest::mousePress(fenster, knopf, {}, lokal(start));
        QTest::mouseMove(fenster, lokal(knapp));
        QCOMPARE(FRM_Main->pos(), QPoint(100, 100));
        QTest::mouseRelease(fenster, knopf, {}, lokal(knapp));
        QCOMPARE(FRM_Main->pos(), QPoint(100, 100));
        // The same start, then on past the distance: a drag.
        QTest::mousePress(fenster, knopf, {}, lokal(start));
        QTest::mouseMove(fenster, lokal(knapp));
        QCOMPARE(FRM_Main->pos(), QPoint(100, 100));
        // Once past the distance, the window follows the full offset from the press: (-30, 20)
        // takes it from (100, 100) to (70, 120), keeping the pressed point under the pointer.
        QTest::mouseMove(fenster, lokal(start + QPoint(-30, 20)));
        QCOMPARE(FRM_Main->pos(), QPoint(70, 120));
        // An offset of (-50, 60) from the press gives (50, 160); the offset is measured from the
        // press, not from the last move.
        QTest::mouseMove(fenster, lokal(start + QPoint(-50, 60)));
        QCOMPARE(FRM_Main->pos(), QPoint(50, 160));
        QTest::mouseRelease(fenster, knopf, {}, lokal(start + QPoint(-50, 60)));
        // Moving after the release drags nothing more.
        QTest::mouseMove(fenster, lokal(start + QPoint(-80, 90)));
        QCOMPARE(FRM_Main->pos(), QPoint(50, 160));
        // No box appeared, since zeigen cleared the one from start-up.
        QCOMPARE(m.boxen.boxes().size(), 0);
    }

    // The closing picture and the tenant label are clicked, not dragged: a press on them that
    // wanders past the drag distance moves nothing, and its release over them is a click.
    void klickbaresZiehtNicht_data()
    {
        QTest::addColumn<QString>("element");
        QTest::newRow("Endebild") << "IMG_Ende";
        QTest::newRow("Mandant") << "LBL_Mandant";
    }

    void klickbaresZiehtNicht()
    {
        QFETCH(QString, element);
        MausAmHauptfenster m;
        QWidget* w = m.zeigen(element);
        QVERIFY(w);
        QWindow* fenster = m.fenster();
        const auto lokal = &MausAmHauptfenster::lokal;
        // Four pixels into the control; weiter lies two pixels past the drag distance yet still
        // inside the control, which the next check guarantees, so the release happens over it.
        const QPoint start = w->mapToGlobal(QPoint(4, 4));
        const QPoint weiter = start + QPoint(QGuiApplication::styleHints()->startDragDistance() + 2, 0);
        QVERIFY(w->rect().contains(w->mapFromGlobal(weiter)));
        QSignalSpy geschlossen(FRM_Main, &TFRM_Main::geschlossen);
        QTest::mousePress(fenster, Qt::LeftButton, {}, lokal(start));
        QTest::mouseMove(fenster, lokal(weiter));
        QCOMPARE(FRM_Main->pos(), QPoint(100, 100));
        QCOMPARE(geschlossen.size(), 0);
        // The release is wrapped because on the tenant label it opens a modal dialog.
        QWidget* gesehen = modalSchliessen([&] { QTest::mouseRelease(fenster, Qt::LeftButton, {}, lokal(weiter)); });
        QCOMPARE(FRM_Main->pos(), QPoint(100, 100));
        // The picture closes the window without a dialog; the label opens the tenant dialog and
        // leaves the window open.
        if (w == FRM_Main->IMG_Ende) {
            QCOMPARE(gesehen, nullptr);
            QCOMPARE(geschlossen.size(), 1);
        } else {
            QCOMPARE(gesehen, Dlg_MandantEdit);
            QCOMPARE(geschlossen.size(), 0);
        }
        QCOMPARE(m.boxen.boxes().size(), 0);
    }

    void infofenster()
    {
        TestHome home;
        ScriptedBoxes boxen;
        Programmlauf lauf;
        lauf.erstellen();
        // Reads the info dialog's title, size, labels and close button without showing it.
        QCOMPARE(Dlg_Info->windowTitle(), QStringLiteral("Info"));
        QCOMPARE(Dlg_Info->size(), QSize(354, 236));
        QCOMPARE(Dlg_Info->findChild<QLabel*>("LBL_Progname")->text(), QStringLiteral("Kavelindras"));
        QCOMPARE(Dlg_Info->findChild<QLabel*>("LBL_Version")->text(), QStringLiteral("Version 1.0.2  (09/2024)"));
        auto* schliessen = Dlg_Info->findChild<QPushButton*>("BTN_Schliessen");
        QCOMPARE(schliessen->text(), QStringLiteral("Schliessen"));
        QCOMPARE(schliessen->geometry().size(), QSize(160, 40));
        QCOMPARE(schliessen->focusPolicy(), Qt::NoFocus);
    }

    // The questions asked on close depend only on what is pending: none, customer, order, or both
    // with the customer first.
    void schliessenFragtNurNachGeaendertem_data()
    {
        QTest::addColumn<bool>("kunde");
        QTest::addColumn<bool>("auftrag");
        QTest::addColumn<QStringList>("fragen");
        const QString k = "Sollen die Kundendaten gespeichert werden?";
        const QString a = "Sollen die Auftragsdaten gespeichert werden?";
        QTest::newRow("nichts") << false << false << QStringList();
        QTest::newRow("Kunde") << true << false << QStringList({k});
        QTest::newRow("Auftrag") << false << true << QStringList({a});
        QTest::newRow("beides") << true << true << QStringList({k, a});
    }

    void schliessenFragtNurNachGeaendertem()
    {
        QFETCH(bool, kunde);
        QFETCH(bool, auftrag);
        QFETCH(QStringList, fragen);
        TestHome home;
        ScriptedBoxes boxen;  // No to every question
        QVERIFY(datenbankMitKundeBerg());
        Programmlauf lauf;
        lauf.erstellen();
        QVERIFY(lauf.zeigen());
        // The order is changed before the customer, yet the customer's question still comes first,
        // so the order of questions does not follow the order of the changes.
        if (auftrag) {
            Daba->auftrag_query.Insert();
            Daba->auftrag_query.FieldByName("ANR").SetAsInteger(7);
        }
        if (kunde) {
            Daba->kunden_query.Edit();
            Daba->kunden_query.FieldByName("VORNAME").SetAsString("Anna");
        }
        // Closed directly on the window, not through a button or menu entry.
        FRM_Main->close();
        QVERIFY(!FRM_Main->isVisible());
        QCOMPARE(texte(boxen), fragen);
        for (const kav::Box& b : boxen.boxes())
            QCOMPARE(b.art, kav::Meldungsart::Information);
        // No: nothing reached the database.
        QVERIFY(!isql(datenbankM1(), "SELECT VORNAME FROM KUNDENTAB;\n").contains("Anna"));
    }

    // Customer and order changed in their windows, the order's PD typed and left or still
    // being typed: both questions come, in this order, and each answer acts on its own data.
    void schliessenFragtKundeUndAuftragEinzeln_data()
    {
        QTest::addColumn<bool>("kundeJa");
        QTest::addColumn<bool>("auftragJa");
        QTest::addColumn<bool>("verlassen");
        // Three nested flags give eight rows: every pair of answers, with the PD field either left
        // or still focused.
        for (const bool verlassen : {true, false})
            for (const bool kunde : {true, false})
                for (const bool auftrag : {true, false})
                    QTest::addRow("Kunde %s, Auftrag %s, %s", kunde ? "Ja" : "Nein", auftrag ? "Ja" : "Nein",
                                  verlassen ? "verlassen" : "getippt")
                        << kunde << auftrag << verlassen;
    }

    void schliessenFragtKundeUndAuftragEinzeln()
    {
        QFETCH(bool, kundeJa);
        QFETCH(bool, auftragJa);
        QFETCH(bool, verlassen);
        TestHome home;
        ScriptedBoxes boxen;
        QVERIFY(datenbankMitBergsAuftrag());
        Programmlauf lauf;
        lauf.erstellen();
        QVERIFY(lauf.zeigen());
        // The town is typed and left in the customer window; the order window is then opened from
        // there and 40 typed into PD, left or not depending on the row.
        Dlg_KundenEdit->zeigen();
        tippen(Dlg_KundenEdit->DBED_Ort, "Potsdam", true);
        QTest::mouseClick(Dlg_KundenEdit->BTN_AuftragBearbeiten, Qt::LeftButton);
        QVERIFY(Dlg_AuftragEdit->isVisible());
        tippen(Dlg_AuftragEdit->DBED_PDR, "40", verlassen);
        // Answers are queued in the order the questions come: customer first, then order.
        boxen.setNextAnswer(kundeJa ? kav::Antwort::Ja : kav::Antwort::Nein);
        boxen.setNextAnswer(auftragJa ? kav::Antwort::Ja : kav::Antwort::Nein);
        FRM_Main->close();
        QVERIFY(!FRM_Main->isVisible());
        QCOMPARE(texte(boxen), QStringList({"Sollen die Kundendaten gespeichert werden?",
                                            "Sollen die Auftragsdaten gespeichert werden?"}));
        // The query returns a marker literal only when a matching row exists, so the check looks
        // for the marker in the isql output instead of parsing values.
        QCOMPARE(isql(datenbankM1(), "SELECT 'ORT_GESPEICHERT' FROM KUNDENTAB WHERE ORT = 'Potsdam';\n")
                     .contains("ORT_GESPEICHERT"),
                 kundeJa);
        QCOMPARE(isql(datenbankM1(), "SELECT 'PD_GESPEICHERT' FROM AUFTRAGTAB WHERE ANR = 10 AND NPDR = 40;\n")
                     .contains("PD_GESPEICHERT"),
                 auftragJa);
    }

    void schliessenSpeichertNeuenKundenAlsMustermann()
    {
        TestHome home;
        ScriptedBoxes boxen;
        QVERIFY(leereDatenbankM1());
        Programmlauf lauf;
        lauf.erstellen();
        QVERIFY(lauf.zeigen());
        // A new customer is started with nothing typed; answering Yes must store it with the
        // surname the check below expects.
        ausloesen("BTN_NeuerKunde");
        QVERIFY(Dlg_KundenEdit->neuerkunde);
        boxen.setNextAnswer(kav::Antwort::Ja);
        FRM_Main->close();
        QVERIFY(!FRM_Main->isVisible());
        QCOMPARE(boxen.boxes().first().text.trimmed(), QStringLiteral("Sollen die Kundendaten gespeichert werden?"));
        QVERIFY(isql(datenbankM1(), "SELECT NAME FROM KUNDENTAB;\n").contains("Mustermann"));
    }

    void fehlgeschlagenesSpeichernHaeltFensterOffen()
    {
        TestHome home;
        ScriptedBoxes boxen;
        QVERIFY(datenbankMitKundeBerg());
        // A glasses type entry, so the list is seen to survive the refused close.
        writeBytes(home.appDataPath() + "M1/BRILLENART.TXT", "Gleitsicht\r\n");
        Programmlauf lauf;
        lauf.erstellen();
        QVERIFY(lauf.zeigen());
        // A customer changed here and deleted at another workstation: the save fails in the
        // database.
        Daba->kunden_query.Edit();
        Daba->kunden_query.FieldByName("NAME").SetAsString("Geändert");
        {
            // The delete runs on a second attachment and is committed there, so the program's edit
            // now points at a row that is gone.
            kav::fb::Verbindung andere(QString(), Daba->daba_connect.Database(), "SYSDBA", "x");
            andere.ausfuehren("DELETE FROM KUNDENTAB WHERE KNR = 1");
            andere.Commit();
        }
        // The position is written even though the close is then refused, which is why xpos reads
        // 40 afterwards.
        FRM_Main->move(40, 50);
        boxen.setNextAnswer(kav::Antwort::Ja);
        QSignalSpy geschlossen(FRM_Main, &TFRM_Main::geschlossen);
        FRM_Main->close();
        QCOMPARE(geschlossen.size(), 0);
        QVERIFY(FRM_Main->isVisible());
        // Two boxes: the save question answered Yes, then the error box whose title is checked.
        QCOMPARE(boxen.boxes().size(), 2);
        QCOMPARE(boxen.last().titel, QStringLiteral("kavelindras"));
        QCOMPARE(iniLesen(hauptIni(home), "Settings", "xpos"), "40");
        // The glasses type list, the connection and the customer query all survive the refused
        // close.
        QCOMPARE(BrillenartListe.Count(), 1);
        QVERIFY(Daba->daba_connect.Connected());
        QVERIFY(Daba->kunden_query.Active());

        // The user gives up the new customer and closes again.
        Daba->kunden_query.Cancel();
        // With the edit cancelled nothing is pending, so this close goes through and geschlossen
        // is emitted once.
        FRM_Main->close();
        QCOMPARE(geschlossen.size(), 1);
    }

    // A termination signal closes as the user's closing does, but asks nothing: a modal
    // window open at that moment is closed, the changed customer is not stored (as "Nein"),
    // the window sections are written and the database is disconnected.
    void signalSchliesstOhneZuFragen()
    {
        TestHome home;
        ScriptedBoxes boxen;
        QVERIFY(datenbankMitKundeBerg());
        Programmlauf lauf;
        // The callback ends the run without questions; uebernehmen is called only after the run
        // has been created.
        kav::shell::Signalende signale([&lauf] { lauf.programm.beendenOhneFragen(); });
        lauf.erstellen();
        signale.uebernehmen();
        Daba->kunden_query.Edit();
        Daba->kunden_query.FieldByName("VORNAME").SetAsString("Anna");
        bool infoOffen = false;
        // Two nested zero-delay timers: the outer one runs inside ausfuehren's loop and opens the
        // modal info dialog, and the inner one runs inside that dialog's loop, records that it is
        // visible and sends SIGTERM to this process.
        QTimer::singleShot(0, [&infoOffen] {
            QTimer::singleShot(0, [&infoOffen] {
                infoOffen = Dlg_Info->isVisible();
                ::kill(::getpid(), SIGTERM);
            });
            FRM_Main->SUB_InfoClick();  // modal: the signal arrives inside its loop
        });
        // Returns once the signal has ended the run, with the info dialog and the main window both
        // closed.
        lauf.programm.ausfuehren();
        QVERIFY(infoOffen);
        QVERIFY(!Dlg_Info->isVisible());
        QVERIFY(!FRM_Main->isVisible());
        // No box at all: neither the save question nor any other message.
        QCOMPARE(boxen.boxes().size(), 0);
        QVERIFY(!Daba->daba_connect.Connected());
        // The main position is still written on the signal path; here it reads 0.
        QCOMPARE(iniLesen(hauptIni(home), "Settings", "xpos"), "0");
        // The tenant settings file is checked only after shutdown, since that is when its section
        // is written.
        lauf.herunterfahren();
        QCOMPARE(iniLesen(home.appDataPath() + "M1/SELVARIN_EINSTELL.INI", "SettingsInfo", "status"), "0");
        // The changed first name was dropped, as answering "Nein" would do.
        QVERIFY(!isql(datenbankM1(), "SELECT VORNAME FROM KUNDENTAB;\n").contains("Anna"));
    }
};

// Generates main with an application object for the widget tests; the moc include supplies the
// meta-object for the slots declared here.
QTEST_MAIN(TestHauptfenster)
#include "tst_hauptfenster.moc"
