/*
 * Runs the main window: a frameless 560 x 350 window whose header, toolbar, menus and navigation
 * buttons are built in aufbauen. FormCreate reads the INI files in a set order and connects the
 * database. Failures found there are only flagged; FormActivate reports them on the first
 * activation and also reopens the dialogs recorded as open. Pressing on the header parts and then
 * dragging moves the window, through the window system's own move where possible, otherwise by
 * hand. Closing writes the window's place, offers to save open data, then releases the pick lists
 * and the database.
 */
#include "shell/mainform.h"

#include "customers/auftragedit.h"
#include "customers/kundenedit.h"
#include "customers/kundenliste.h"
#include "customers/kundensuche.h"
#include "database/daba.h"
#include "database/dabachecks.h"
#include "database/fbclient.h"
#include "masterdata/brillenart.h"
#include "masterdata/fassunghersteller.h"
#include "masterdata/fassunglinie.h"
#include "masterdata/fassungmodell.h"
#include "masterdata/glasbezeichnung.h"
#include "masterdata/glashersteller.h"
#include "masterdata/glasverguetung.h"
#include "masterdata/mandantedit.h"
#include "masterdata/nummernkreisedit.h"
#include "masterdata/personalisierung.h"
#include "oberflaeche/anwendung.h"
#include "oberflaeche/aussehen.h"
#include "oberflaeche/fensterrahmen.h"
#include "oberflaeche/meldungen.h"
#include "settings/appenvironment.h"
#include "settings/mandant.h"
#include "settings/picklist.h"
#include "shell/eingabetaste.h"
#include "shell/imagemodul.h"
#include "shell/infoform.h"
#include "shell/zeiger_x11.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>


TFRM_Main* FRM_Main = nullptr;

namespace {

const QString kFehlerDetail = QStringLiteral("Anwendung kann nicht ausgeführt werden!");

// A navigation button: flat, blue, white caption broken at its blanks, picture on the right.
class NaviKnopf : public QPushButton {
public:
    // Without focus and without auto-default, Tab and Enter never stop on a navigation button.
    NaviKnopf(const QString& text, int bild, bool umbruch, QWidget* parent)
        : QPushButton(text, parent), m_bild(TImageModule::zeichnen(bild)), m_umbruch(umbruch)
    {
        setFlat(true);
        setFocusPolicy(Qt::NoFocus);
        setAutoDefault(false);
        setFont(kav::ui::schrift(19));
        resize(160, 73);
    }

protected:
    // Paints the whole button itself. The picture sits 10 pixels from the right edge, centred
    // vertically. The caption fills the space to its left. For 160 x 73 and a 32-pixel picture,
    // the picture lies at (118, 20) and the text spans x 6 to 113.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor grund(0, 128, 255);
        p.fillRect(rect(), isDown() ? grund.darker(120) : grund);
        const QRect bildRect(width() - m_bild.width() - 10, (height() - m_bild.height()) / 2, m_bild.width(),
                             m_bild.height());
        p.drawPixmap(bildRect, m_bild);
        p.setPen(isEnabled() ? Qt::white : QColor(192, 192, 192));
        p.setFont(font());
        const QRect textRect(6, 0, bildRect.left() - 10, height());
        // Trimming removes only the outer blanks: "  Kunden   Liste     " becomes "Kunden
        // Liste", which still wraps into two lines at its inner blanks.
        p.drawText(textRect, Qt::AlignCenter | (m_umbruch ? Qt::TextWordWrap : 0), text().trimmed());
    }

private:
    QPixmap m_bild;
    bool m_umbruch;
};

// Shows a dialog modally; the opener waits until it is closed.
void modal(TFensterDialog* dialog)
{
    dialog->exec();
}

} // namespace

// Datenbank_Verbinden asks only this member whether a client library loads, passing an empty path
// for the system's own library. Assigning another function changes that check.
std::function<bool(const QString&)> TFRM_Main::BibliothekLadbar = &kav::fb::bibliothekLadbar;

TFRM_Main::TFRM_Main(QWidget* parent) : QWidget(parent)
{
    aufbauen();
}

TFRM_Main::~TFRM_Main()
{
    // Cleared only while the global still names this window, so a pointer to another main window
    // is left alone.
    if (FRM_Main == this)
        FRM_Main = nullptr;
}

void TFRM_Main::aufbauen()
{
    using namespace kav::ui;
    setObjectName(QStringLiteral("FRM_Main"));
    setWindowTitle(QApplication::applicationName());
    // Without a frame, the header panel serves as the title bar, and eventFilter turns presses on
    // it into window moves.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(560, 350);
    setFont(schrift(16));
    // Closing this window does not quit the application through Qt's last-window rule; closeEvent
    // emits geschlossen once a close is accepted.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Read before any child exists, so the header and navigation gradients share the window's
    // button colour.
    const QColor knopfflaeche = palette().color(QPalette::Button);

    PAN_Header = new GradientPanel(kKornblumenblau, knopfflaeche, Qt::Horizontal, this);
    PAN_Header->setObjectName(QStringLiteral("PAN_Header"));
    PAN_Header->setGeometry(0, 0, 560, 80);

    IMG_Logo = new QLabel(PAN_Header);
    IMG_Logo->setObjectName(QStringLiteral("IMG_Logo"));
    IMG_Logo->setGeometry(10, 10, 32, 32);
    IMG_Logo->setAlignment(Qt::AlignCenter);
    IMG_Logo->setPixmap(TImageModule::zeichnen(TImageModule::kLogo));

    LBL_Header = new QLabel(QStringLiteral("Kavelindras"), PAN_Header);
    LBL_Header->setObjectName(QStringLiteral("LBL_Header"));
    LBL_Header->setFont(schrift(19));
    LBL_Header->move(56, 13);
    LBL_Header->adjustSize();

    IMG_Ende = new QLabel(PAN_Header);
    IMG_Ende->setObjectName(QStringLiteral("IMG_Ende"));
    IMG_Ende->setGeometry(520, 10, 32, 32);
    IMG_Ende->setAlignment(Qt::AlignCenter);
    IMG_Ende->setPixmap(TImageModule::zeichnen(TImageModule::kEnde));
    IMG_Ende->setCursor(Qt::PointingHandCursor);

    LBL_Mandant = new QLabel(QStringLiteral("Mandant"), PAN_Header);
    LBL_Mandant->setObjectName(QStringLiteral("LBL_Mandant"));
    LBL_Mandant->setFont(schrift(16));
    QPalette rotbraun = LBL_Mandant->palette();
    rotbraun.setColor(QPalette::WindowText, QColor(128, 0, 0));
    LBL_Mandant->setPalette(rotbraun);
    LBL_Mandant->setCursor(Qt::PointingHandCursor);
    // Only the vertical place is set here; Show_Mandant moves the label to the right edge once its
    // text is known.
    LBL_Mandant->move(LBL_Mandant->x(), 58);
    LBL_Mandant->adjustSize();

    TB_Menu = new QToolBar(this);
    TB_Menu->setObjectName(QStringLiteral("TB_Menu"));
    // Header 0 to 80, toolbar 80 to 107, navigation 107 to 350: the three strips fill the
    // 350-pixel height without a gap.
    TB_Menu->setGeometry(0, 80, 560, 27);
    TB_Menu->setMovable(false);
    TB_Menu->setFloatable(false);
    TB_Menu->setContentsMargins(0, 0, 0, 0);
    TB_Menu->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TB_Menu->setStyleSheet(QStringLiteral("QToolBar { border: none; padding: 0px; spacing: 0px; }"
                                          "QToolButton { color: navy; border: none; }"
                                          "QToolButton::menu-indicator { image: none; }"));
    // Needs TB_Menu to exist, because the menu lambdas add their actions to it.
    menueAufbauen();

    PAN_Navigation = new GradientPanel(knopfflaeche, kGold, Qt::Horizontal, this);
    PAN_Navigation->setObjectName(QStringLiteral("PAN_Navigation"));
    PAN_Navigation->setGeometry(0, 107, 560, 243);

    struct Knopf {
        QPushButton** feld;
        const char* name;
        int x, y;
        const char* text;
        int bild;
        bool hand;
        void (TFRM_Main::*befehl)();
    };
    // One row per navigation button: the member that receives the pointer, its place on the panel,
    // its caption and picture index, whether it shows a hand cursor, and the command a click runs.
    const Knopf knoepfe[] = {
        {&BTN_KundenSuche, "BTN_KundenSuche", 20, 44, "Kunden Suche ", TImageModule::kSuche, true, &TFRM_Main::BTN_KundenSucheClick},
        {&BTN_Kundenliste, "BTN_Kundenliste", 200, 44, "  Kunden   Liste     ", 16, true, &TFRM_Main::BTN_KundenlisteClick},
        {&BTN_NeuerKunde, "BTN_NeuerKunde", 380, 44, "Neuer  Kunde", 12, true, &TFRM_Main::BTN_NeuerKundeClick},
        {&BTN_Stammdaten, "BTN_Stammdaten", 20, 143, "Stamm- daten  ", 18, false, &TFRM_Main::BTN_StammdatenClick},
        {&BTN_Personalisierung, "BTN_Personalisierung", 200, 144, "Personali- sierung  ", 27, false, &TFRM_Main::BTN_PersonalisierungClick},
        {&BTN_Beenden, "BTN_Beenden", 380, 144, "Beenden", TImageModule::kEnde, true, &TFRM_Main::BTN_BeendenClick},
    };
    for (const Knopf& k : knoepfe) {
        // Only Beenden keeps its caption on one line; every other caption breaks at its blanks.
        const bool umbruch = k.feld != &BTN_Beenden;
        auto* knopf = new NaviKnopf(QString::fromUtf8(k.text), k.bild, umbruch, PAN_Navigation);
        knopf->setObjectName(QString::fromLatin1(k.name));
        knopf->move(k.x, k.y);
        if (k.hand)
            knopf->setCursor(Qt::PointingHandCursor);
        kav::geschuetztVerbinden(knopf, &QPushButton::clicked, this, k.befehl);
        *k.feld = knopf;
    }

    // These parts act as drag handles through eventFilter. IMG_Ende and LBL_Mandant are included
    // so that their presses stay with them instead of reaching the header.
    for (QWidget* w : {static_cast<QWidget*>(PAN_Header), static_cast<QWidget*>(IMG_Logo),
                       static_cast<QWidget*>(LBL_Header), static_cast<QWidget*>(TB_Menu),
                       static_cast<QWidget*>(PAN_Navigation), static_cast<QWidget*>(IMG_Ende),
                       static_cast<QWidget*>(LBL_Mandant)})
        w->installEventFilter(this);

    m_zugWache = new QTimer(this);
    m_zugWache->setInterval(20);
    // Watches a window-system move that was started while the button was down. Every 20 ms it
    // checks whether the button is still held. While it is held, nothing happens. Once it is up,
    // the timer stops and the move is called off. When the state cannot be read (nullopt), the
    // timer only stops.
    kav::geschuetztVerbinden(m_zugWache, &QTimer::timeout, this, [this] {
        const std::optional<bool> gehalten = kav::shell::linkeTasteGehalten();
        if (gehalten.value_or(false))
            return;
        m_zugWache->stop();
        if (gehalten)
            kav::shell::fensterZugAbbrechen(windowHandle());
    });
}

void TFRM_Main::menueAufbauen()
{
    auto menue = [this](QMenu*& feld, const char* name, const QString& text) {
        feld = new QMenu(text, this);
        feld->setObjectName(QString::fromLatin1(name));
        feld->menuAction()->setObjectName(QString::fromLatin1(name));
        TB_Menu->addAction(feld->menuAction());
        // The tool button exists only after the action is added. Each one opens its menu on the
        // first press, with a fixed size of 101 x 27 that matches the toolbar's height.
        if (auto* knopf = qobject_cast<QToolButton*>(TB_Menu->widgetForAction(feld->menuAction()))) {
            knopf->setPopupMode(QToolButton::InstantPopup);
            knopf->setFixedSize(101, 27);
            knopf->setFont(kav::ui::schrift(16));
            knopf->setFocusPolicy(Qt::NoFocus);
        }
    };
    auto eintrag = [this](QMenu* m, const char* name, const QString& text, int bild, void (TFRM_Main::*befehl)()) {
        QAction* a = m->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        // Without an ImageModule, the entry simply has no icon.
        if (ImageModule)
            a->setIcon(ImageModule->icon(bild));
        kav::geschuetztVerbinden(a, &QAction::triggered, this, befehl);
        return a;
    };
    // Entries of functions this program does not have: kept in their place, out of sight.
    auto verborgen = [](QMenu* m, const char* name, const QString& text) {
        QAction* a = m->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setVisible(false);
        a->setEnabled(false);
        return a;
    };

    menue(MEN_Kunden, "MEN_Kunden", QStringLiteral("Kunden"));
    eintrag(MEN_Kunden, "SUB_NeuerKunde", QStringLiteral("Neuer Kunde"), 12, &TFRM_Main::SUB_NeuerKundeClick);
    eintrag(MEN_Kunden, "SUB_KundeBearbeiten", QStringLiteral("Kunde bearbeiten"), 13, &TFRM_Main::SUB_KundeBearbeitenClick);
    eintrag(MEN_Kunden, "SUB_KundeLoeschen", QStringLiteral("Kunde löschen"), 36, &TFRM_Main::SUB_KundeLoeschenClick);
    eintrag(MEN_Kunden, "SUB_Kundenliste", QStringLiteral("Kundenliste"), 16, &TFRM_Main::SUB_KundenlisteClick);

    menue(MEN_Brillen, "MEN_Brillen", QStringLiteral("Brillen"));
    verborgen(MEN_Brillen, "SUB_NeuerAuftrag", QStringLiteral("Neuer Auftrag"));
    verborgen(MEN_Brillen, "SUB_Auftragsliste", QStringLiteral("Auftragsliste"));
    verborgen(MEN_Brillen, "SUB_Bearbeiter", QStringLiteral("Konfiguration Bearbeiter"));
    eintrag(MEN_Brillen, "SUB_Brillenart", QStringLiteral("Konfiguration Brillenart"), 48, &TFRM_Main::SUB_BrillenartClick);
    eintrag(MEN_Brillen, "SUB_Glashersteller", QStringLiteral("Konfiguration Glashersteller "), 48, &TFRM_Main::SUB_GlasherstellerClick);
    eintrag(MEN_Brillen, "SUB_Glasbezeichnung", QStringLiteral("Konfiguration Glasbezeichnung"), 48, &TFRM_Main::SUB_GlasbezeichnungClick);
    eintrag(MEN_Brillen, "SUB_Glasverguetung", QStringLiteral("Konfiguration Glasvergütung"), 48, &TFRM_Main::SUB_GlasverguetungClick);
    verborgen(MEN_Brillen, "SUB_Glaslieferanten", QStringLiteral("Glaslieferanten"));
    verborgen(MEN_Brillen, "SUB_Glasbestellung", QStringLiteral("Glasbestellung"));
    eintrag(MEN_Brillen, "KonfigurationFassungshersteller1", QStringLiteral("Konfiguration Fassungshersteller"), 48, &TFRM_Main::KonfigurationFassungshersteller1Click);
    eintrag(MEN_Brillen, "KonfigurationFassungslinie1", QStringLiteral("Konfiguration Fassungslinie"), 48, &TFRM_Main::KonfigurationFassungslinie1Click);
    eintrag(MEN_Brillen, "KonfigurationFassungsmodell1", QStringLiteral("Konfiguration Fassungsmodell"), 48, &TFRM_Main::KonfigurationFassungsmodell1Click);

    menue(MEN_Lager, "MEN_Lager", QStringLiteral("Lager"));
    verborgen(MEN_Lager, "SUB_LagerBrillenfassungen", QStringLiteral("Lager Brillenfassungen"));
    verborgen(MEN_Lager, "SUB_LagerFassungshersteller", QStringLiteral("Konfiguration Fassungshersteller"));
    verborgen(MEN_Lager, "SUB_LagerFassungslinie", QStringLiteral("Konfiguration Fassungslinie"));
    verborgen(MEN_Lager, "SUB_LagerFassungsmodell", QStringLiteral("Konfiguration Fassungsmodell"));
    verborgen(MEN_Lager, "SUB_Warengruppen", QStringLiteral("Konfiguration Warengruppen"));
    verborgen(MEN_Lager, "SUB_LagerHandelsware", QStringLiteral("Lager Handelsware"));
    // The whole Lager menu is hidden and disabled, because every entry in it is hidden.
    MEN_Lager->menuAction()->setVisible(false);
    MEN_Lager->menuAction()->setEnabled(false);

    menue(MEN_Einstellungen, "MEN_Einstellungen", QStringLiteral("Einstellungen"));
    eintrag(MEN_Einstellungen, "SUB_Mandanten", QStringLiteral("Stammdaten"), 18, &TFRM_Main::SUB_MandantenClick);
    eintrag(MEN_Einstellungen, "SUB_Personalisierung", QStringLiteral("Personalisierung"), 27, &TFRM_Main::SUB_PersonalisierungClick);
    eintrag(MEN_Einstellungen, "SUB_Nummernkreise", QStringLiteral("Nummernkreise"), 33, &TFRM_Main::SUB_NummernkreiseClick);
    verborgen(MEN_Einstellungen, "SUB_OffeneRechnungen", QStringLiteral("Offene Rechnungen"));
    verborgen(MEN_Einstellungen, "SUB_Lieferbedingungen", QStringLiteral("Lieferbedingungen"));
    verborgen(MEN_Einstellungen, "SUB_Zahlungsbedingungen", QStringLiteral("Zahlungsbedingungen"));
    verborgen(MEN_Einstellungen, "SUB_Datenbankserver", QStringLiteral("Datenbankserver"));
    eintrag(MEN_Einstellungen, "SUB_Info", QStringLiteral("Info"), 21, &TFRM_Main::SUB_InfoClick);
}

void TFRM_Main::FormCreate()
{
    // 1.
    dabatreiber_error = false;
    dabaexists_error = false;
    // Makes the first activation reopen the remembered dialogs (see FormActivate).
    selvarin_proginit = true;
    // 2.
    if (!AppMessage) {
        // Installed on the application once, so Enter moves on in every window. The filter is a
        // child of this window.
        AppMessage = new TEingabeFilter(this);
        AppMessage->setObjectName(QStringLiteral("AppMessage"));
        qApp->installEventFilter(AppMessage);
    }
    TAppEnvironment* env = GetAppEnvironment();
    // 3.
    env->CheckAppPath();
    const QString mainIni = env->AppDataPath() + env->Get_MainINIDateiname();
    // 4.
    MainINIWinObject = std::make_unique<TINIWindowsObject>(mainIni, QStringLiteral("Settings"));
    // The header is the borderless window's title bar: where no part of it a hand can grab
    // shows, the window opens where one does.
    move(kav::erreichbarerRahmen(QRect(QPoint(MainINIWinObject->Get_xpos(), MainINIWinObject->Get_ypos()), size()),
                                 PAN_Header->height(), kav::verfuegbareFlaechen(), kav::kKopfGriff)
             .topLeft());
    // Only the position is taken from the window section. The object is dropped right away, and
    // FormClose creates a fresh one to write the position back.
    MainINIWinObject.reset();
    // 5.
    MainINIObject = std::make_unique<TINIMainObject>(mainIni);
    env->Set_Lizenzcode(MainINIObject->Get_Lizenzcode());
    env->Set_UserDataPath(MainINIObject->Get_UserDataPath());
    env->Set_DabaServerName(MainINIObject->Get_ServerName());
    env->Set_DabaServerPort(MainINIObject->Get_ServerPort());
    // 6.
    const std::uint8_t n = MainINIObject->Get_Mandantnummer();
    MandantINIObject = std::make_unique<TINIMandantObject>(env->AppDataPath() + env->Get_MandantINIDateiname(), n);
    GetMandant()->MandantData = MandantINIObject->MandantData;
    // Set after the copy, so MandantData carries the number it was read for, whatever the file
    // held.
    GetMandant()->MandantData.MandantNummer = n;
    MandantINIObject.reset();
    MainINIObject.reset();
    // 7.
    Show_Mandant(this);
    // 8.
    NummernkreisINIObject = std::make_unique<TININummernkreisObject>(env->Get_Datenbankpfad(n)
                                                                      + env->Get_NummernkreisINIDateiname());
    GetNummernkreis()->Set_Kundennummer(NummernkreisINIObject->Get_Kundennummer());
    GetNummernkreis()->Set_Auftragsnummer(NummernkreisINIObject->Get_Auftragsnummer());
    NummernkreisINIObject.reset();
    // 9.
    DruckvorschauINIObject = std::make_unique<TINIDruckvorschauObject>(
        env->AppDataPath() + env->Get_MandantDirname(n) + env->Get_EinstellungINIDateiname());
    GetDruckvorschauKonfig()->Set_Medium(DruckvorschauINIObject->Get_Medium());
    GetDruckvorschauKonfig()->Set_QRCode(DruckvorschauINIObject->Get_QRCode());
    DruckvorschauINIObject.reset();
    // 10. Each list on its own: a missing file leaves just that list empty.
    Laden_Picklisten();
    // 11. - 15.
    Datenbank_Verbinden(n);
}

void TFRM_Main::Datenbank_Verbinden(std::uint8_t n)
{
    TAppEnvironment* env = GetAppEnvironment();
    // Each check that fails sets its flag and returns at once; FormActivate turns the flag into a
    // message at the next activation.
    dabatreiber_error = !Check_DabaTreiber();
    if (dabatreiber_error)
        return;

    const QString zugriff = env->Get_DabaZugriffStr(n);
    dabaexists_error = !Check_DabaExists(zugriff);
    if (dabaexists_error)
        return;

    // The database is set before the client library is chosen; Connect below uses both.
    Daba->daba_connect.setDatabase(zugriff);

    // The copy beside the program first, else the system's. With neither there is no
    // database at all: that is reported like the missing client files, not run past.
    const QString eigene = env->AppPath().isEmpty() ? QString()
                                                    : env->AppPath() + env->Get_Datenbanktreibername();
    // A copy beside the program that exists but does not load falls back to the system's library,
    // as does an empty AppPath.
    if (!eigene.isEmpty() && QFileInfo(eigene).isFile() && BibliothekLadbar(eigene))
        Daba->daba_connect.setLibLocation(eigene);
    else if (BibliothekLadbar(QString()))
        Daba->daba_connect.setLibLocation(QString());
    else {
        dabatreiber_error = true;
        return;
    }
    Daba->daba_connect.Connect();

    // When Connected() is false after Connect, the queries stay closed and no flag is set.
    if (Daba->daba_connect.Connected()) {
        Daba->kunden_query.Open();
        Daba->auftrag_query.Open();
    }
}

bool TFRM_Main::event(QEvent* e)
{
    // The base handling runs first, so the window is already shown or active when the steps below
    // run.
    const bool ergebnis = QWidget::event(e);
    // Asked to be mapped where FormCreate put it, which the window manager may not keep to.
    if (e->type() == QEvent::ShowToParent)
        kav::randlosNachlegen(this, pos());
    if (e->type() == QEvent::WindowActivate)
        kav::geschuetzt([this] { FormActivate(); });
    return ergebnis;
}

void TFRM_Main::FormActivate()
{
    if (selvarin_proginit) {
        selvarin_proginit = false;
        // Runs only on the very first activation, since the flag set in FormCreate is cleared just
        // before.
        Wiedereroeffnen();
    }
    if (dabatreiber_error) {
        // Each flag is cleared before its message is shown, so the message appears once. The
        // activation that follows when the message box closes does not repeat it.
        dabatreiber_error = false;
        Meldung_Fehler(x(), y(), width(), height(), QStringLiteral("Fehler:  Datenbanktreiber nicht gefunden!"),
                       kFehlerDetail);
    }
    if (dabaexists_error) {
        dabaexists_error = false;
        Meldung_Fehler(x(), y(), width(), height(), QStringLiteral("Fehler:  Datenbank nicht gefunden!"),
                       kFehlerDetail);
    }
}

void TFRM_Main::Wiedereroeffnen()
{
    const TAppEnvironment* env = GetAppEnvironment();
    const QString ordner = env->AppDataPath() + env->Get_MandantDirname(GetMandant()->MandantData.MandantNummer);

    struct Wieder {
        TFensterDialog* dialog;
        QString datei;
        const char* section;
        bool groesse;
    };
    // The customer list also gets back its size. The two edit windows only get their place, and a
    // 0 x 0 size is passed for them.
    const Wieder liste[] = {
        {Dlg_KundenEdit, env->Get_KundenINIDateiname(), "SettingsKundenEdit", false},
        {Dlg_Kundenliste, env->Get_KundenINIDateiname(), "SettingsKundenList", true},
        {Dlg_AuftragEdit, env->Get_AuftragINIDateiname(), "SettingsAuftragEdit", false},
    };
    for (const Wieder& w : liste) {
        // A dialog that has not been created is skipped.
        if (!w.dialog)
            continue;
        CommonINIWinObject = std::make_unique<TINIWindowsObject>(ordner + w.datei, QString::fromLatin1(w.section));
        const TINIWindowsObject& f = *CommonINIWinObject;
        // Only a section whose status reads 1 reopens its window; any other value leaves it
        // hidden.
        if (f.Get_status() == 1) {
            // Place and size before showing: the window manager frames the window at its place.
            w.dialog->rahmenSetzen(QPoint(f.Get_xpos(), f.Get_ypos()),
                                   w.groesse ? QSize(f.Get_width(), f.Get_height()) : QSize(0, 0));
            w.dialog->zeigen();
        }
        CommonINIWinObject.reset();
    }
}

void TFRM_Main::closeEvent(QCloseEvent* e)
{
    try {
        // A throw from the saving step also skips the release of pick lists and database, so the
        // window is still usable when the close is refused.
        FormClose();
    } catch (...) {
        // A save that failed: the user sees why and may close again.
        e->ignore();
        kav::zeigeAktuellenFehler();
        return;
    }
    e->accept();
    // Emitted only for an accepted close.
    emit geschlossen();
}

void TFRM_Main::FormClose()
{
    const TAppEnvironment* env = GetAppEnvironment();
    // 1. The position first: it is kept whatever happens afterwards. A main INI file that
    // cannot be read or written is reported, but never keeps the user from quitting.
    kav::geschuetzt([&] {
        MainINIWinObject = std::make_unique<TINIWindowsObject>(env->AppDataPath() + env->Get_MainINIDateiname(),
                                                               QStringLiteral("Settings"));
        // Where the X server shows it, which the toolkit may not know yet. A place that
        // cannot be read (native Wayland) stays as the file has it.
        if (kav::orteLesbar()) {
            // Where no shown frame can be found, the widget's own position is written instead.
            const QPoint ecke = kav::gezeigterRahmen(this).value_or(QRect(pos(), size())).topLeft();
            MainINIWinObject->Set_xpos(ecke.x());
            MainINIWinObject->Set_ypos(ecke.y());
        }
        // The window is fixed at 560 x 350, so a size of zero is written and only its place is
        // kept.
        MainINIWinObject->Set_width(0);
        MainINIWinObject->Set_height(0);
        // Moved out first, so the member is already empty if Write_Settings throws; geschuetzt
        // reports the error, and closing goes on.
        auto fenster = std::move(MainINIWinObject);
        fenster->Write_Settings();
    });
    // Clears the member when the lambda failed before handing it over.
    MainINIWinObject.reset();
    // 2.
    Speichern_Angebote();
    // 3.
    Freigeben_Picklisten();
    // 4.
    if (Daba) {
        // The queries are closed before the connection is dropped, in the reverse order of their
        // opening in Datenbank_Verbinden.
        Daba->auftrag_query.Close();
        Daba->kunden_query.Close();
        Daba->daba_connect.Disconnect();
    }
}

void TFRM_Main::Speichern_Angebote()
{
    if (!Daba)
        return;
    if (Daba->kunden_query.Modified()
        && kav::meldung::frage(this, kav::Meldungsart::Information,
                               QStringLiteral("Sollen die Kundendaten gespeichert werden?"))) {
        // A customer without a name is saved as "Mustermann", also when the name field does not
        // exist.
        if (!Dlg_KundenEdit->DBED_Name || Dlg_KundenEdit->DBED_Name->text().isEmpty())
            Daba->kunden_query.FieldByName(QStringLiteral("NAME")).SetAsString(QStringLiteral("Mustermann"));
        Dlg_KundenEdit->BTN_KundeSpeichernClick();
    }
    // A value still being typed in the order window is asked about too.
    if (kav::kunden::auftragUngespeichert()
        && kav::meldung::frage(this, kav::Meldungsart::Information,
                               QStringLiteral("Sollen die Auftragsdaten gespeichert werden?")))
        Dlg_AuftragEdit->BTN_AuftragSpeichernClick();
}

void TFRM_Main::zeigen()
{
    // showNormal comes first, so a minimised window is restored before it is raised and activated.
    showNormal();
    raise();
    activateWindow();
}

void TFRM_Main::Show_Mandant(QObject*)
{
    const TMandantData& m = GetMandant()->MandantData;
    LBL_Mandant->setText(m.Firma);
    // An empty company name falls back to the tenant's name.
    if (LBL_Mandant->text().isEmpty())
        LBL_Mandant->setText(m.Name);
    LBL_Mandant->adjustSize();
    // Right-aligned 14 pixels from the window's edge: a 100-pixel label sits at x = 560 - 100 - 14
    // = 446.
    LBL_Mandant->move(width() - LBL_Mandant->width() - 14, LBL_Mandant->y());
}

bool TFRM_Main::eventFilter(QObject* objekt, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(objekt);
    if (!w)
        return false;
    // Only these two react to a click; the other filtered parts are only handles for moving.
    const bool klickbar = w == IMG_Ende || w == LBL_Mandant;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // The closing picture and the tenant label are clicked, not dragged: their press
        // stays with them instead of reaching the header beneath.
        if (klickbar)
            return true;
        // Nothing moves yet: a click or a tap is a press and a release at one point, and a
        // move started on the press would outlast a release the window system never saw.
        const auto* maus = static_cast<QMouseEvent*>(e);
        // The source, point and button of the press are remembered so that the following moves and
        // the release can be matched against them.
        m_druckQuelle = w;
        m_druckPunkt = maus->globalPosition().toPoint();
        m_druckKnopf = maus->button();
        m_vonHand = false;
        return true;
    }
    case QEvent::MouseMove: {
        const auto* maus = static_cast<QMouseEvent*>(e);
        // Moves over another part, or with no press recorded, are passed on.
        if (m_druckQuelle != w)
            break;
        if (!(maus->buttons() & m_druckKnopf)) {
            // Released where this window did not see it.
            m_druckQuelle = nullptr;
            break;
        }
        const QPoint global = maus->globalPosition().toPoint();
        // Once the window is moving by hand, each move keeps the pressed point under the pointer.
        // Before that, a move starts only after a way of at least the drag distance, so a slightly
        // shaky click stays a click. With a distance of 10 and a press at (100, 50), a move to
        // (104, 53) gives 7 and nothing moves; a move to (106, 55) gives 11 and starts the move.
        if (m_vonHand)
            move(global - m_ziehAbstand);
        else if ((global - m_druckPunkt).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance())
            Fenster_Ziehen(global);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* maus = static_cast<QMouseEvent*>(e);
        // The release of the recorded press ends it. A move by hand stops with it, because later
        // moves no longer match m_druckQuelle.
        if (m_druckQuelle == w && maus->button() == m_druckKnopf) {
            m_druckQuelle = nullptr;
            return true;
        }
        // A click counts only with the left button and only when it is released inside the part,
        // so sliding off before releasing cancels it.
        if (klickbar && maus->button() == Qt::LeftButton && w->rect().contains(maus->position().toPoint())) {
            if (w == IMG_Ende)
                IMG_EndeClick();
            else
                LBL_MandantClick();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void TFRM_Main::Fenster_Ziehen(QPoint global)
{
    // The button is still held, so the window system's move takes over from here and ends
    // with its release; it moves the window by the pointer's way from the point pressed, so
    // that point stays under the pointer. It waits for the left button only: any other is
    // followed by hand, as where the window system refuses. A quick flick is released before
    // its moves get here: the queued moves up to that release move it by hand too.
    if (!kav::orteLesbar()) {
        // Native Wayland: only the compositor moves a window, and its move runs while the
        // button is held; a move by hand would be ignored there.
        m_druckQuelle = nullptr;
        // With any other button, nothing moves here: the press is already dropped, and no move by
        // hand follows.
        if (m_druckKnopf == Qt::LeftButton)
            windowHandle()->startSystemMove();
        return;
    }
    if (m_druckKnopf == Qt::LeftButton
        && kav::shell::fensterZugBeginnen(windowHandle(), m_druckPunkt) == kav::shell::Zugbeginn::Begonnen) {
        // The press is dropped, so further moves pass on while the window system moves the window.
        m_druckQuelle = nullptr;
        // Released between the question and the window manager taking the pointer, it would
        // wait all the same: once the button is up, a move still running is called off
        // (openbox and fluxbox end it; icewm and xfwm4 ignore the call and wait for a click).
        m_zugWache->start();
        return;
    }
    // By hand the point pressed stays under the pointer.
    m_vonHand = true;
    // Pressed at global (300, 120) with the window at (200, 100), the offset is (100, 20); a
    // pointer at (350, 140) then moves the window to (250, 120).
    m_ziehAbstand = m_druckPunkt - pos();
    move(global - m_ziehAbstand);
}

// Commands.

void TFRM_Main::BTN_KundenSucheClick() { Dlg_KundenSuche->zeigen(); }
void TFRM_Main::BTN_KundenlisteClick() { Dlg_Kundenliste->zeigen(); }
void TFRM_Main::BTN_NeuerKundeClick() { Neuer_Kunde_Befehl(); }
void TFRM_Main::BTN_StammdatenClick() { Mandant_Befehl(); }
void TFRM_Main::BTN_PersonalisierungClick() { modal(Dlg_Personalisierung); }
void TFRM_Main::BTN_BeendenClick() { close(); }
void TFRM_Main::IMG_EndeClick() { close(); }
void TFRM_Main::LBL_MandantClick() { Mandant_Befehl(); }

void TFRM_Main::SUB_NeuerKundeClick() { Neuer_Kunde_Befehl(); }
// Editing and deleting a customer both open the customer list, as the list entry does.
void TFRM_Main::SUB_KundeBearbeitenClick() { Dlg_Kundenliste->zeigen(); }
void TFRM_Main::SUB_KundeLoeschenClick() { Dlg_Kundenliste->zeigen(); }
void TFRM_Main::SUB_KundenlisteClick() { Dlg_Kundenliste->zeigen(); }
void TFRM_Main::SUB_BrillenartClick() { modal(Dlg_Brillenart); }
void TFRM_Main::SUB_GlasherstellerClick() { modal(Dlg_GlasHersteller); }
void TFRM_Main::SUB_GlasbezeichnungClick() { modal(Dlg_GlasBezeichnung); }
void TFRM_Main::SUB_GlasverguetungClick() { modal(Dlg_GlasVerguetung); }
void TFRM_Main::KonfigurationFassungshersteller1Click() { modal(Dlg_FassungHersteller); }
void TFRM_Main::KonfigurationFassungslinie1Click() { modal(Dlg_FassungLinie); }
void TFRM_Main::KonfigurationFassungsmodell1Click() { modal(Dlg_FassungModell); }
void TFRM_Main::SUB_MandantenClick() { Mandant_Befehl(); }
void TFRM_Main::SUB_PersonalisierungClick() { modal(Dlg_Personalisierung); }
void TFRM_Main::SUB_NummernkreiseClick() { modal(Dlg_NummernkreisEdit); }
void TFRM_Main::SUB_InfoClick() { modal(Dlg_Info); }

void TFRM_Main::Mandant_Befehl()
{
    modal(Dlg_MandantEdit);
    // Runs after the modal dialog has closed, so the label shows the tenant as it may have been
    // changed there.
    Show_Mandant(this);
}

void TFRM_Main::Neuer_Kunde_Befehl()
{
    // An unsaved customer or order blocks a new customer until it has been saved.
    if (Daba->kunden_query.Modified()) {
        kav::meldung::info(this, QStringLiteral("Zuerst Kundendaten speichern!"));
        return;
    }
    if (kav::kunden::auftragUngespeichert()) {
        kav::meldung::info(this, QStringLiteral("Zuerst Auftragsdaten speichern!"));
        return;
    }
    Dlg_KundenEdit->neuenKundenPruefen();
    // When neuerkunde is still set after the check, the dialog is shown without calling
    // Neuer_Kunde again.
    if (!Dlg_KundenEdit->neuerkunde)
        Dlg_KundenEdit->Neuer_Kunde();
    Dlg_KundenEdit->zeigen();
}
