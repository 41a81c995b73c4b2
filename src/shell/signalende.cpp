/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call made in the event loop. The handler writes the
 * signal number as one byte into a pipe. A socket notifier on the pipe's read end wakes
 * angekommen(), which drains the pipe and runs the stored callback at most once. The constructor
 * creates the pipe and installs the handlers, keeping the ones it replaced in g_vorher.
 * uebernehmen() installs them again later, and the destructor puts the first recorded handlers
 * back and closes both pipe ends.
 */
#include "shell/signalende.h"

#include "basis/fehler.h"
#include "oberflaeche/anwendung.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kav::shell {
namespace {

Q_LOGGING_CATEGORY(lcSignal, "kavelindras.signal")

constexpr std::array kSignale = {SIGTERM, SIGINT, SIGHUP};

// Read end, write end; the handler can reach nothing but globals.
int g_pipe[2] = {-1, -1};
std::array<struct sigaction, kSignale.size()> g_vorher{};
bool g_vorherGemerkt = false;

extern "C" void signalHandler(int nummer)
{
    // write() may change errno, so it is saved and restored to leave the errno of whatever code
    // the signal interrupted as it was.
    const int gemerkt = errno;
    const unsigned char byte = static_cast<unsigned char>(nummer);
    // A full pipe already holds a signal that ends the program; this one may go.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = gemerkt;
}

} // namespace

Signalende::Signalende(std::function<void()> beenden, QObject* parent)
    : QObject(parent), m_beenden(std::move(beenden))
{
    // O_NONBLOCK makes the handler's write fail at once on a full pipe instead of blocking inside
    // a signal handler, and it lets the read loop in angekommen() end as soon as the pipe is
    // empty.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw kav::Fehler(QStringLiteral("Die Signalbehandlung kann nicht eingerichtet werden: %1")
                              .arg(QString::fromLocal8Bit(std::strerror(errno))));
    m_melder = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    kav::geschuetztVerbinden(m_melder, &QSocketNotifier::activated, this, &Signalende::angekommen);
    einsetzen();
}

Signalende::~Signalende()
{
    if (g_vorherGemerkt) {
        for (std::size_t i = 0; i < kSignale.size(); ++i)
            ::sigaction(kSignale[i], &g_vorher[i], nullptr);
        g_vorherGemerkt = false;
    }
    delete m_melder;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void Signalende::uebernehmen()
{
    einsetzen();
    qCInfo(lcSignal) << "SIGTERM, SIGINT and SIGHUP taken over from the database client";
}

void Signalende::einsetzen()
{
    struct sigaction aktion {};
    aktion.sa_handler = signalHandler;
    sigemptyset(&aktion.sa_mask);
    aktion.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignale.size(); ++i) {
        // The first handlers seen are the ones to give back at the end.
        ::sigaction(kSignale[i], &aktion, g_vorherGemerkt ? nullptr : &g_vorher[i]);
    }
    g_vorherGemerkt = true;
}

void Signalende::angekommen()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1) {
        qCInfo(lcSignal).noquote() << QStringLiteral("signal %1: closing without questions").arg(int(byte));
        if (!m_beendet) {
            m_beendet = true;
            m_beenden();
        }
    }
}

} // namespace kav::shell
