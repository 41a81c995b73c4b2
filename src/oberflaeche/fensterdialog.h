#pragma once

#include "settings/inisettings.h"

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QString>
#include <memory>

class QCloseEvent;
class QShowEvent;
namespace kav {
class FensterRahmenZiel;
}

// Every dialog of the program remembers where it stood (two of them also their size) and
// whether it was open when the program ended, in a window section of a window INI file
// in the tenant's folder. The dialogs are created once at start-up, hidden, and destroyed
// at the end; in between they are shown and closed any number of times.
//
// Life of a dialog:
//   constructor      builds the controls (must not fail)
//   FormCreate()     the creation handler, run by the program start under its error guard:
//                    reads the window section and places the window; subclasses add their
//                    own creation work after calling the base
//   FormShow()       every showing: status 1, then the dialog's own show work
//   FormClose()      every closing (close button, title bar, Escape): the dialog's own
//                    close work, then status 0
//   FormDestroy()    once at shutdown, run by the program: writes the window section
class TFensterDialog : public QDialog {
    Q_OBJECT
public:
    enum class Groesse { Fest, Veraenderbar };

    // fensterdatei: the window INI file's name (a Get_...INIDateiname of the environment);
    // section: the window section, e.g. "SettingsKundenEdit".
    TFensterDialog(QString fensterdatei, QString section, Groesse groesse, QWidget* parent = nullptr);
    ~TFensterDialog() override;

    virtual void FormCreate();
    void FormDestroy();

    // The window record; nullptr before FormCreate or when the section could not be read.
    TINIWindowsObject* INIWinObject() const { return m_fenster.get(); }

    // Shows the dialog without blocking, or brings it to the front when it is shown.
    void zeigen();
    void setVisible(bool visible) override;

    // Puts the outer frame's top-left at `ecke` and, where given, sets the outer size (frame
    // included); a 0 keeps that dimension. The window is placed for its frame when it is
    // shown; every later showing puts the frame back where the user last saw it.
    void rahmenSetzen(QPoint ecke, QSize aussen = QSize(0, 0));

    QString fensterdatei() const { return m_datei; }
    QString section() const { return m_section; }
    bool veraenderbar() const { return m_groesse == Groesse::Veraenderbar; }

public slots:
    void BTN_SchliessenClick();
    // Escape goes the same way as the close button.
    void reject() override;

protected:
    // The dialog's own work when shown and when closed. A close work that throws keeps the
    // dialog open; the error is shown in the application's error box.
    virtual void FormShow() {}
    virtual void FormClose() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // On native Wayland a fixed dialog draws its own title bar.
    void titelleisteAnlegen();

    QString m_datei;
    QString m_section;
    Groesse m_groesse;
    std::unique_ptr<TINIWindowsObject> m_fenster;
    bool m_gezeigt = false;  // shown at least once in this run
    kav::FensterRahmenZiel* m_rahmenZiel;
    QWidget* m_titelleiste = nullptr;
};

// Full path of a window INI file in the current tenant's folder.
QString FensterINIPfad(const QString& fensterdatei);
