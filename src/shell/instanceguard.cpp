/*
 * Keeps to one instance per user with a QLockFile and a QLocalServer in a folder only the user can
 * write. start() tries the lock without waiting. If another process holds it, start() sends that
 * process one fixed line over its socket and returns Weitere. The holder clears any leftover
 * socket and listens. It calls the callback from setNachVorne only when a client sends exactly
 * that line. freigeben, which the destructor also runs, drops the callback, then the server, then
 * the lock.
 */
#include "shell/instanceguard.h"

#include "oberflaeche/anwendung.h"
#include "settings/eigenerordner.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstanz, "kavelindras.instance")

namespace kav {
namespace {

const QByteArray kNachVorne = QByteArrayLiteral("kavelindras: nach vorne\n");
// Used for connecting, writing and disconnecting alike, so an instance that does not answer delays
// a second start by at most about six seconds.
constexpr int kWartezeitMs = 2000;

QString eigenerName() { return QStringLiteral("kavelindras-%1").arg(::getuid()); }

QString eigenerTempOrdner() { return QDir(QDir::tempPath()).filePath(eigenerName()); }

void laufendeBitten(const QString& name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kWartezeitMs)) {
        qCInfo(lcInstanz) << "another instance runs but does not answer:" << socket.errorString();
        return;
    }
    socket.write(kNachVorne);
    socket.waitForBytesWritten(kWartezeitMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWartezeitMs);
    qCInfo(lcInstanz) << "another instance runs; asked it to come to the front";
}

} // namespace

InstanceGuard::InstanceGuard() = default;

InstanceGuard::~InstanceGuard()
{
    freigeben();
}

QString InstanceGuard::ordner()
{
    return eigenerOrdner();
}

QString InstanceGuard::serverName()
{
    const QString o = ordner();
    return o.isEmpty() ? QString() : QDir(o).filePath(eigenerName());
}

InstanceGuard::Start InstanceGuard::start()
{
    const QString name = serverName();
    if (name.isEmpty()) {
        qCWarning(lcInstanz).noquote()
            << "no folder that only this user can write for the single-instance lock"
            << "($XDG_RUNTIME_DIR unusable, and" << eigenerTempOrdner()
            << "not the user's own with mode 0700) - starting without protection against a second start";
        return Start::Erste;
    }
    auto sperre = std::make_unique<QLockFile>(name + QStringLiteral(".lock"));
    // Only a dead holder makes the lock stale, never its age: the program runs for days.
    sperre->setStaleLockTime(0);
    // tryLock(0) does not wait. A lock held by a living process fails at once with
    // LockFailedError, which means another instance runs. Any other error, such as missing
    // permission in the folder, lets this instance run unprotected.
    if (!sperre->tryLock(0)) {
        if (sperre->error() == QLockFile::LockFailedError) {
            laufendeBitten(name);
            return Start::Weitere;
        }
        qCWarning(lcInstanz) << "no single-instance lock possible in" << name << "- starting unprotected";
        return Start::Erste;
    }
    m_sperre = std::move(sperre);

    // A socket left by a killed instance would block listening; the lock says it is ours now.
    QLocalServer::removeServer(name);
    m_server = std::make_unique<QLocalServer>();
    // Restricts the socket to the user who created it.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        qCWarning(lcInstanz) << "cannot listen on" << name << m_server->errorString();
        // Without a server the lock still turns second starts away, but they can no longer bring
        // this one to the front: their connect fails, and they only log it.
        m_server.reset();
    } else {
        QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(),
                         [this] { anfrageAnnehmen(); });
    }
    qCInfo(lcInstanz) << "single-instance lock held:" << name;
    return Start::Erste;
}

void InstanceGuard::anfrageAnnehmen()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        kav::geschuetztVerbinden(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            // Stays connected until the whole request has arrived; a later readyRead tries again.
            if (socket->bytesAvailable() < kNachVorne.size())
                return;
            const bool bitte = socket->read(kNachVorne.size()) == kNachVorne;
            // The connection is closed after the first request-sized read, so one client triggers
            // at most one raise.
            socket->abort();
            socket->deleteLater();
            // Whatever else connects here gets no reaction.
            if (!bitte)
                return;
            if (m_nachVorne) {
                qCInfo(lcInstanz) << "second start: bringing the main window to the front";
                m_nachVorne();
            } else {
                qCInfo(lcInstanz) << "second start: no main window yet";
            }
        });
    }
}

void InstanceGuard::setNachVorne(std::function<void()> nachVorne)
{
    m_nachVorne = std::move(nachVorne);
}

bool InstanceGuard::haeltSperre() const
{
    return m_sperre != nullptr;
}

void InstanceGuard::freigeben()
{
    // Calling this again does nothing more, since every member is already empty.
    m_nachVorne = nullptr;
    m_server.reset();
    if (m_sperre) {
        m_sperre->unlock();
        m_sperre.reset();
    }
}

} // namespace kav
