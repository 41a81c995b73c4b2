#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace kav::shell {

// SIGTERM, SIGINT and SIGHUP (the session ends, the machine shuts down, Ctrl+C in a
// terminal) end the program the way closing the main window does. The handler only
// writes the signal's number into a pipe; the closing itself runs in the event loop.
// One instance per process.
class Signalende : public QObject {
    Q_OBJECT
public:
    // `beenden` runs in the event loop, once, at the first of the signals.
    explicit Signalende(std::function<void()> beenden, QObject* parent = nullptr);
    ~Signalende() override;  // the handlers before it again
    Signalende(const Signalende&) = delete;
    Signalende& operator=(const Signalende&) = delete;

    // Takes the three signals again. The database client library sets handlers of its own
    // when it is loaded, which shut the connection down and leave the program running on
    // it: call this after the library has been loaded.
    void uebernehmen();

private:
    void einsetzen();
    void angekommen();

    std::function<void()> m_beenden;
    QSocketNotifier* m_melder = nullptr;
    bool m_beendet = false;
};

} // namespace kav::shell
