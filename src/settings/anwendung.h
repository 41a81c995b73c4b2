#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <utility>

namespace kav {

// The error's message as the application's error box shows it: a "." is added when the
// last character's code lies above that of ".".
QString fehlerboxText(const QString& meldung);

// The application's error box for errors the program does not handle itself: error icon,
// OK, the application title. The program goes on after it.
void zeigeFehlerbox(const QString& meldung);

// The message of the exception being handled (call only inside a catch block).
QString aktuelleFehlermeldung();

// Shows the error box for the exception being handled (call only inside a catch block).
void zeigeAktuellenFehler();
// The same for a message already taken from its exception.
void zeigeFehlermeldung(const QString& meldung);

// Runs fn; an error escaping it is shown in the error box. True when fn ran to its end.
// For the steps that run outside an event handler (start-up, shutdown).
template <typename F>
bool geschuetzt(F&& fn) noexcept
{
    try {
        std::forward<F>(fn)();
        return true;
    } catch (...) {
        zeigeAktuellenFehler();
        return false;
    }
}

// Loads Qt's own translation for the locale (the texts of Qt's print and page-setup
// dialogs, its standard buttons). False when the locale has none installed.
bool qtUebersetzungLaden();

// The application object: no exception leaves an event handler into Qt's event loop;
// it ends in the error box and the loop goes on. It speaks the locale's language in
// Qt's own dialogs too.
class Anwendung : public QApplication {
    Q_OBJECT
public:
    Anwendung(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace kav
