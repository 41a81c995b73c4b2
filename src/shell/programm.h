#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace kav::fb {
class Warteanzeige;
}

namespace kav::shell {

// The program's life after the single-instance guard: the data module, the image module,
// the main window and the eighteen dialogs are created once each in a fixed order (the
// main window first of the windows, since it sets the tenant every dialog's window
// section belongs to), live until the end and are destroyed in the reverse order. While
// it lives, the database shows the hourglass when it works.
class Programm {
public:
    Programm();
    ~Programm();  // runs herunterfahren() when it has not run
    Programm(const Programm&) = delete;
    Programm& operator=(const Programm&) = delete;

    // Creates everything. A creation handler that fails shows the error box; creation goes on.
    void erstellen();
    // Shows the main window and runs the message loop until it closes.
    int ausfuehren();
    // Hides each window without its close handling, lets each dialog write its window
    // section (a failure shows the error box and the next goes on) and destroys it.
    void herunterfahren();

    // Ends the run as closing the main window does, with nobody there to answer: open menus
    // and modal windows are closed first, and from now on every box takes its Escape answer
    // (a save question: No) and goes to the log instead of the screen. During the start-up
    // its box closes and the run ends as soon as it has begun.
    void beendenOhneFragen();

    // What happened, in order: "+Name" for each creation, "-Name" for each destruction.
    const QStringList& protokoll() const { return m_protokoll; }

private:
    struct Objekt {
        QString name;
        std::unique_ptr<QObject> objekt;
        std::function<void()> globaleLoeschen;
    };
    template <typename T>
    T* anlegen(const char* name, T*& globale);
    template <typename T>
    void dialog(const char* name, T*& globale);

    kav::fb::Warteanzeige* m_vorherigeWarteanzeige;  // the database's wait display before the hourglass
    std::vector<Objekt> m_objekte;
    QStringList m_protokoll;
    int m_schleifenEbene = 1;  // the event loop level of ausfuehren()
    bool m_laeuft = false;       // ausfuehren() has begun
    bool m_endeVerlangt = false; // beendenOhneFragen() came during the start-up
};

} // namespace kav::shell
