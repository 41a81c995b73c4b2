#pragma once

#include <QApplication>
#include <QObject>
#include <QString>
#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>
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
// For the steps no connection runs: start-up, shutdown, the program's part of an event
// handler it overrides.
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

// The slot wrapped so that an error escaping it ends in the error box at the slot's own
// edge: Qt's code that called it (a button's click, a timer) is not built to be unwound
// through, and would leak its event objects or be left half done. The wrapper takes the
// arguments the slot takes, so Qt passes it as many of the signal's as it passed the slot.
template <typename Slot>
auto geschuetzterSlot(Slot slot)
{
    return [slot = std::move(slot)]<typename... A>(A&&... a) mutable noexcept -> void
        requires std::invocable<Slot&, A...>
    {
        try {
            std::invoke(slot, std::forward<A>(a)...);
        } catch (...) {
            zeigeAktuellenFehler();
        }
    };
}

// The same for a member function of `objekt`.
template <typename Objekt, typename Slot>
    requires std::is_member_function_pointer_v<Slot>
auto geschuetzterSlot(Objekt* objekt, Slot slot)
{
    return geschuetzterSlot([objekt, slot]<typename... A>(A&&... a) -> void
                                requires std::invocable<Slot, Objekt*, A...>
                            { std::invoke(slot, objekt, std::forward<A>(a)...); });
}

// QObject::connect for every slot of the program that can raise: the slot, a member
// function of `kontext` or a callable, runs through geschuetzterSlot. The connection
// ends with `kontext`, as Qt's does.
template <typename Sender, typename Signal, typename Kontext, typename Slot>
QMetaObject::Connection geschuetztVerbinden(const Sender* sender, Signal signal, Kontext* kontext, Slot slot,
                                            Qt::ConnectionType art = Qt::AutoConnection)
{
    if constexpr (std::is_member_function_pointer_v<Slot>)
        return QObject::connect(sender, signal, kontext, geschuetzterSlot(kontext, slot), art);
    else
        return QObject::connect(sender, signal, kontext, geschuetzterSlot(std::move(slot)), art);
}

// Loads Qt's own translation for the locale (the texts of Qt's print and page-setup
// dialogs, its standard buttons). False when the locale has none installed.
bool qtUebersetzungLaden();

// The application object. An error that still reaches it from an event handler ends in
// the error box and the loop goes on; this is the last resort only, since by then it has
// unwound through Qt's own code. It speaks the locale's language in Qt's own dialogs too.
class Anwendung : public QApplication {
    Q_OBJECT
public:
    Anwendung(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace kav
