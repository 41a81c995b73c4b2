#pragma once

#include "shell/programm.h"
#include "testsupport/scriptedboxes.h"

#include <QList>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QWidget>
#include <functional>

namespace kavtest {

// One run of the program inside a test: erstellen() as the program start does it; the
// destructor shuts down and frees the settings objects, so the next test starts afresh.
class Programmlauf {
public:
    Programmlauf();
    ~Programmlauf();
    Programmlauf(const Programmlauf&) = delete;
    Programmlauf& operator=(const Programmlauf&) = delete;

    void erstellen() { programm.erstellen(); }
    // Shows the main window and waits for its first activation.
    bool zeigen();
    void herunterfahren() { programm.herunterfahren(); }

    kav::shell::Programm programm;
};

// The tenant-1 database where the program looks for it (an empty one with both tables).
QString datenbankM1();
bool leereDatenbankM1();

// Writes an INI file (CR LF lines) in the user's KAVELINDRAS folder or a tenant folder.
void iniSchreiben(const QString& pfad, const QStringList& zeilen);
QString iniLesen(const QString& pfad, const QString& section, const QString& key);

// What a box looked like and which windows were shown at the moment it came up.
class BoxenMitFenstern : public ScriptedBoxes {
public:
    kav::Antwort zeige(const kav::Box& box) override;
    QList<QStringList> sichtbar;  // per box: object names of the visible dialogs
};

// Runs `ausloesen`; a modal dialog it opens is noted and closed by its close button.
// Returns the modal dialog seen, or nullptr when none was opened modally.
QWidget* modalSchliessen(const std::function<void()>& ausloesen);

// The real program in a process of its own, in the test's home and on the test's platform
// (or in `umgebung`; `programm` with `argumente` instead of the program: a test's own child);
// killed at the end when still running.
class ProgrammProzess {
public:
    explicit ProgrammProzess(QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment(),
                             const QString& programm = {}, const QStringList& argumente = {});
    ~ProgrammProzess();
    ProgrammProzess(const ProgrammProzess&) = delete;
    ProgrammProzess& operator=(const ProgrammProzess&) = delete;

    // Waits until the start-up has loaded the database client and the program has taken
    // the termination signals back from it.
    bool bereit();
    qint64 pid() const { return m_prozess.processId(); }
    // Waits until the program sits idle in its event loop, its main thread blocked in the
    // wait for events: a signal then interrupts that wait, as on a desk left alone.
    bool wartetAufEreignisse();
    // Sends the signal; true when the program then ends by itself within five seconds.
    bool signalBeendet(int signal);
    // True when the process ends by itself, not by a signal, within `ms`.
    bool endetVonSelbst(int ms);
    int exitCode() const { return m_prozess.exitCode(); }
    // What the program logged so far.
    const QByteArray& log();

private:
    QProcess m_prozess;
    QByteArray m_log;
};

// What an X tool (xdotool, xprop, xwininfo) printed; empty when it failed or took longer
// than five seconds.
QString xAusgabe(const QString& programm, const QStringList& argumente);
// Whether a window manager has announced itself on the display.
bool fensterverwalterLaeuft();
// Where the X server shows a top-level window's client area, its top-left corner; a null
// point while it is not mapped. The toolkit may not know yet where a window manager put it.
QPoint xOrt(const QWidget* w);

// For the main() of a desktop test: false, after saying why, where no X display answers
// and scripts/desktop-test did not start the test; a bare ctest then skips it (code 77).
// scripts/desktop-test gives it a display and a window manager and says so; there, a
// display that does not answer is a failure.
bool desktopDa();

} // namespace kavtest
