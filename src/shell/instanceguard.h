#pragma once

#include <QLockFile>
#include <QLoggingCategory>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

Q_DECLARE_LOGGING_CATEGORY(lcInstanz)

namespace kav {

// Only one instance of the program per user. The running instance holds a lock file in
// the user's runtime folder and listens on a local socket beside it; a second start finds
// the lock taken, asks the running one over the socket to come to the front and ends.
class InstanceGuard {
public:
    enum class Start {
        Erste,     // go on: this instance runs (with the lock, or unprotected when it could not be made)
        Weitere,   // another instance runs and was asked to come to the front: end with 0
    };

    InstanceGuard();
    ~InstanceGuard();  // releases
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // Run once, after the application object exists and before any window or file.
    Start start();

    // What a second start's request does in this instance; nothing until it is set.
    void setNachVorne(std::function<void()> nachVorne);

    bool haeltSperre() const;
    void freigeben();

    // The folder of lock and socket: eigenerOrdner(), one only this user can write, or
    // another local user could take the lock first. Empty when there is none; the program
    // then starts unprotected and says so.
    static QString ordner();
    // "kavelindras-" and the user id in that folder, empty without one; the lock file is
    // this name with ".lock".
    static QString serverName();

private:
    void anfrageAnnehmen();

    std::unique_ptr<QLockFile> m_sperre;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void()> m_nachVorne;
};

} // namespace kav
