#pragma once

#include "settings/inisettings.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class TEingabeFilter;
namespace kav::ui {
class GradientPanel;
}

// The home screen: a small borderless window with the tenant's name, a menu bar and six
// navigation buttons. Its creation reads every setting and opens the database; its first
// activation reopens the dialogs left open and reports a missing client library or
// database; its closing saves what the user wants saved and closes the database.
class TFRM_Main : public QWidget {
    Q_OBJECT
public:
    explicit TFRM_Main(QWidget* parent = nullptr);
    ~TFRM_Main() override;

    // Start-up sequence; run by the program start under its error guard.
    void FormCreate();
    // Every activation; only the first one does something.
    void FormActivate();
    // Closing sequence; an error (a failing save) keeps the window open.
    void FormClose();

    void Show_Mandant(QObject* Sender = nullptr);

    // Shows the window and asks the window system to activate it: the first activation
    // (reopened dialogs, start-up errors) must not wait for a click where no window
    // manager activates a new window by itself.
    void zeigen();

    // Whether a client library can be loaded from `pfad` (empty: the system's). Tests
    // replace it to play a machine without one.
    static std::function<bool(const QString& pfad)> BibliothekLadbar;

    bool dabatreiberError() const { return dabatreiber_error; }
    bool dabaexistsError() const { return dabaexists_error; }
    bool progInit() const { return selvarin_proginit; }

    kav::ui::GradientPanel* PAN_Header = nullptr;
    QLabel* IMG_Logo = nullptr;
    QLabel* LBL_Header = nullptr;
    QLabel* IMG_Ende = nullptr;
    QLabel* LBL_Mandant = nullptr;
    QToolBar* TB_Menu = nullptr;
    kav::ui::GradientPanel* PAN_Navigation = nullptr;

    QPushButton* BTN_KundenSuche = nullptr;
    QPushButton* BTN_Kundenliste = nullptr;
    QPushButton* BTN_NeuerKunde = nullptr;
    QPushButton* BTN_Stammdaten = nullptr;
    QPushButton* BTN_Personalisierung = nullptr;
    QPushButton* BTN_Beenden = nullptr;

    QMenu* MEN_Kunden = nullptr;
    QMenu* MEN_Brillen = nullptr;
    QMenu* MEN_Lager = nullptr;
    QMenu* MEN_Einstellungen = nullptr;

public slots:
    void BTN_KundenSucheClick();
    void BTN_KundenlisteClick();
    void BTN_NeuerKundeClick();
    void BTN_StammdatenClick();
    void BTN_PersonalisierungClick();
    void BTN_BeendenClick();
    void IMG_EndeClick();
    void LBL_MandantClick();

    void SUB_NeuerKundeClick();
    void SUB_KundeBearbeitenClick();
    void SUB_KundeLoeschenClick();
    void SUB_KundenlisteClick();
    void SUB_BrillenartClick();
    void SUB_GlasherstellerClick();
    void SUB_GlasbezeichnungClick();
    void SUB_GlasverguetungClick();
    void KonfigurationFassungshersteller1Click();
    void KonfigurationFassungslinie1Click();
    void KonfigurationFassungsmodell1Click();
    void SUB_MandantenClick();
    void SUB_PersonalisierungClick();
    void SUB_NummernkreiseClick();
    void SUB_InfoClick();

signals:
    // The window has closed; the program's message loop ends.
    void geschlossen();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    void aufbauen();
    void menueAufbauen();
    void Wiedereroeffnen();
    void Speichern_Angebote();
    void Datenbank_Verbinden(std::uint8_t n);
    void Neuer_Kunde_Befehl();
    void Mandant_Befehl();
    void Fenster_Ziehen(QPoint global);

    bool dabatreiber_error = false;
    bool dabaexists_error = false;
    bool selvarin_proginit = true;
    std::unique_ptr<TINIWindowsObject> MainINIWinObject;
    std::unique_ptr<TINIMainObject> MainINIObject;
    std::unique_ptr<TINIMandantObject> MandantINIObject;
    std::unique_ptr<TININummernkreisObject> NummernkreisINIObject;
    std::unique_ptr<TINIDruckvorschauObject> DruckvorschauINIObject;
    std::unique_ptr<TINIWindowsObject> CommonINIWinObject;

    TEingabeFilter* AppMessage = nullptr;
    // A press on a surface that drags the window, until its release.
    QPointer<QWidget> m_druckQuelle;
    QPoint m_druckPunkt;
    Qt::MouseButton m_druckKnopf = Qt::NoButton;
    // Moving by hand where the window system does not move the window itself.
    bool m_vonHand = false;
    QPoint m_ziehAbstand;
    // Runs while the window manager's move may still wait for the release.
    QTimer* m_zugWache = nullptr;
};

extern TFRM_Main* FRM_Main;
