/*
 * Runs a loopback TCP relay for print tests, plus helpers that poll a CUPS server for its jobs,
 * answer the toolkit's modal dialogs and read page data from pdfinfo. Druckserver picks a free
 * port in its constructor and starts one thread running lauf. The test thread changes the relay's
 * mode only through setArt, which stores the wanted mode in an atomic and spins until the thread
 * publishes it in m_gilt. antworte and antwortOffen share the timer list g_antworten: each pending
 * answer polls for its modal window, and antwortOffen drops whatever is still waiting. waehle,
 * klicke and bestaetige use QTest checks, so a failed check records the failure and returns from
 * the helper.
 */
#include "helper_druckserver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <cups/cups.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace kavtest {

namespace {

int lauschen(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // SO_REUSEADDR lets the port be bound again right after the constructor's probe or a listener
    // closed for Aus has released it.
    const int ja = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &ja, sizeof ja);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // On failure the socket is closed here, so callers only need to check for -1.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int verbinden(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends the whole buffer, looping because send may take only part of it. Returns false on an error
// or a zero-byte send, and the caller then drops the pair.
bool alles(int fd, const char* daten, ssize_t n)
{
    while (n > 0) {
        // MSG_NOSIGNAL turns a write to a peer that has gone into an error return instead of a
        // SIGPIPE that would end the test process.
        const ssize_t w = ::send(fd, daten, size_t(n), MSG_NOSIGNAL);
        if (w <= 0)
            return false;
        daten += w;
        n -= w;
    }
    return true;
}

} // namespace

Druckserver::Druckserver(const QString& ziel) : m_zielPort(ziel.section(u':', 1).toInt())
{
    // A free port: the kernel's choice, kept for the server's whole life.
    const int probe = lauschen(0);
    sockaddr_in a{};
    socklen_t l = sizeof a;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&a), &l);
    m_port = ntohs(a.sin_port);
    ::close(probe);
    // The thread starts only after m_port is set, because lauf binds the listener to it.
    m_faden = std::thread([this] { lauf(); });
    setArt(Weiterleiten);
}

// lauf checks m_ende at least every 20 ms (its poll timeout), then closes every socket it holds,
// so join returns soon after.
Druckserver::~Druckserver()
{
    m_ende = true;
    m_faden.join();
}

QString Druckserver::adresse() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

// Spins in 5 ms steps until the thread has applied the mode, so a test can rely on it at once.
// Calls come from one thread only, since a second caller could wait for a mode that is never
// published.
void Druckserver::setArt(Art art)
{
    m_gewuenscht = art;
    while (m_gilt != art)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// The relay's loop, the only code that touches its sockets. On each change of m_gewuenscht it
// drops all connections and opens or closes the listener. Then it polls the listener and both ends
// of every pair, accepting new clients and copying bytes between each pair's two ends.
void Druckserver::lauf()
{
    struct Paar {
        int kunde, server;
    };
    int hoerer = -1;
    std::vector<Paar> paare;
    std::vector<int> gehalten;
    // -1 matches no Art, so the first pass always applies m_gewuenscht and opens the listener.
    int art = -1;
    // Closes both ends of every forwarded pair and every held client, leaving the listener alone.
    const auto schliessen = [&] {
        for (const Paar& p : paare) {
            ::close(p.kunde);
            ::close(p.server);
        }
        paare.clear();
        for (int fd : gehalten)
            ::close(fd);
        gehalten.clear();
    };
    while (!m_ende) {
        if (art != m_gewuenscht) {
            art = m_gewuenscht;
            // Dropping every open connection on a change is what makes the new mode hold for
            // connections already open.
            schliessen();
            // Aus closes the listener, so new connections are refused. The other two modes reopen
            // it on the same port if it was closed.
            if (art == Aus && hoerer >= 0) {
                ::close(hoerer);
                hoerer = -1;
            } else if (art != Aus && hoerer < 0) {
                hoerer = lauschen(m_port);
            }
            // Published only after the sockets match the mode, which is what setArt waits for.
            m_gilt = art;
        }
        // Held clients are not polled, so their data is never read and they get no answer.
        std::vector<pollfd> fds;
        if (hoerer >= 0)
            fds.push_back({hoerer, POLLIN, 0});
        for (const Paar& p : paare) {
            fds.push_back({p.kunde, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        // The 20 ms timeout bounds how late a mode change or m_ende is noticed; a timeout or error
        // just starts the next pass.
        if (::poll(fds.data(), fds.size(), 20) <= 0)
            continue;
        std::vector<int> tot;
        for (const pollfd& f : fds) {
            if (!f.revents)
                continue;
            if (f.fd == hoerer) {
                const int kunde = ::accept(hoerer, nullptr, nullptr);
                if (kunde < 0)
                    continue;
                // In Schweigen the client is accepted and kept open but gets no target connection.
                if (art == Schweigen) {
                    gehalten.push_back(kunde);
                } else if (const int server = verbinden(m_zielPort); server >= 0) {
                    paare.push_back({kunde, server});
                } else {
                    ::close(kunde);
                }
                continue;
            }
            // Finds the pair this descriptor belongs to and forwards up to 64 KiB read from one
            // end to the other. End of stream, a read error or a failed send marks the pair dead
            // by its client descriptor.
            for (const Paar& p : paare) {
                if (f.fd != p.kunde && f.fd != p.server)
                    continue;
                char puffer[65536];
                const ssize_t n = ::recv(f.fd, puffer, sizeof puffer, 0);
                if (n <= 0 || !alles(f.fd == p.kunde ? p.server : p.kunde, puffer, n))
                    tot.push_back(p.kunde);
            }
        }
        // Pairs are removed only after the scan, so the loop above never sees an erased pair. When
        // both ends of one pair failed, the client is listed twice and the second search finds
        // nothing.
        for (int kunde : tot) {
            for (auto it = paare.begin(); it != paare.end(); ++it) {
                if (it->kunde == kunde) {
                    ::close(it->kunde);
                    ::close(it->server);
                    paare.erase(it);
                    break;
                }
            }
        }
    }
    schliessen();
    if (hoerer >= 0)
        ::close(hoerer);
}

// Takes "host:port", connects with a 5 s timeout and polls the active jobs every 50 ms until none
// is left or 60 s have passed. Then it returns the completed jobs sorted by id. If no connection
// can be made, it returns an empty list.
QList<Druckjob> fertigeJobs(const QString& server)
{
    QList<Druckjob> jobs;
    http_t* http = httpConnect2(server.section(u':', 0, 0).toUtf8().constData(), server.section(u':', 1).toInt(), nullptr,
                                AF_INET, HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
    if (!http) {
        qWarning() << "no connection to" << server;
        return jobs;
    }
    QElapsedTimer uhr;
    uhr.start();
    for (;;) {
        cups_job_t* offen = nullptr;
        const int n = cupsGetJobs2(http, &offen, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
        // Only the count of active jobs matters, so the list is freed at once.
        cupsFreeJobs(n, offen);
        if (n == 0)
            break;
        if (uhr.elapsed() > 60000) {
            qWarning() << "jobs still pending";
            break;
        }
        // qWait keeps the event loop running, so the program under test can go on sending while
        // this waits.
        QTest::qWait(50);
    }
    cups_job_t* fertig = nullptr;
    const int n = cupsGetJobs2(http, &fertig, nullptr, 0, CUPS_WHICHJOBS_COMPLETED);
    for (int i = 0; i < n; ++i)
        jobs.append({fertig[i].id, QString::fromUtf8(fertig[i].dest), QString::fromUtf8(fertig[i].title)});
    cupsFreeJobs(n, fertig);
    httpClose(http);
    std::sort(jobs.begin(), jobs.end(), [](const Druckjob& a, const Druckjob& b) { return a.id < b.id; });
    return jobs;
}

namespace {
// Every timer made by antworte. QPointer turns null once a timer has deleted itself after
// answering.
QList<QPointer<QTimer>> g_antworten;
} // namespace

// The timer checks every 20 ms for its window. klasse is stored as a pointer, so it must stay
// valid until the answer runs, as a string literal does.
void antworte(const char* klasse, std::function<void(QWidget*)> tun)
{
    auto* uhr = new QTimer;
    g_antworten.append(uhr);
    uhr->setInterval(20);
    QObject::connect(uhr, &QTimer::timeout, [uhr, klasse, tun] {
        QWidget* w = QApplication::activeModalWidget();
        // Only a visible active modal window that inherits klasse is answered; anything else waits
        // for the next tick.
        if (!w || !w->inherits(klasse) || !w->isVisible())
            return;
        // The timer stops before tun runs, so a nested event loop inside tun cannot answer twice.
        // It is deleted later because it is still inside its own slot.
        uhr->stop();
        uhr->deleteLater();
        tun(w);
    });
    uhr->start();
}

// Returns true when any answer never found its window. Every such timer is deleted, so it cannot
// answer a window of a later test, and the list is cleared either way.
bool antwortOffen()
{
    bool offen = false;
    for (const QPointer<QTimer>& uhr : std::as_const(g_antworten)) {
        if (uhr && uhr->isActive()) {
            offen = true;
            delete uhr.data();
        }
    }
    g_antworten.clear();
    return offen;
}

void waehle(QWidget* dialog, const char* box, const QString& eintrag)
{
    auto* wahl = dialog->findChild<QComboBox*>(QLatin1String(box));
    QVERIFY2(wahl, box);
    // Checks first that some entry starts with the text, so a typo fails here with the text in the
    // message.
    QVERIFY2(wahl->findText(eintrag, Qt::MatchStartsWith) >= 0, qPrintable(eintrag));
    wahl->setFocus();
    // Typing into the focused combo box selects the entry whose start matches the keys.
    QTest::keyClicks(wahl, eintrag);
    QCOMPARE(wahl->currentText().left(eintrag.size()), eintrag);
}

// Clicks near the left edge at half the height: a button 120 wide clicks at x 8, one 10 wide at x
// 5.
void klicke(QWidget* dialog, const char* knopf)
{
    auto* k = dialog->findChild<QAbstractButton*>(QLatin1String(knopf));
    QVERIFY2(k && k->isVisible(), knopf);
    // On the indicator: a radio button takes clicks on its indicator and text only.
    QTest::mouseClick(k, Qt::LeftButton, {}, QPoint(std::min(8, k->width() / 2), k->height() / 2));
}

void bestaetige(QWidget* dialog)
{
    const auto knoepfe = dialog->findChildren<QDialogButtonBox*>();
    for (QDialogButtonBox* b : knoepfe) {
        // Requiring window() to be the dialog skips button boxes of nested windows. The first box
        // with an OK button is pressed.
        if (b->window() == dialog && b->button(QDialogButtonBox::Ok)) {
            QTest::mouseClick(b->button(QDialogButtonBox::Ok), Qt::LeftButton);
            return;
        }
    }
    QFAIL("no OK button");
}

// Runs pdfinfo on the file (waiting up to 30 s) and parses its first page size, rotation and page
// count. A line that does not match leaves its field at 0.
PdfSeite pdfSeite(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    PdfSeite s;
    const auto groesse = QRegularExpression(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)")).match(info);
    // Sizes are rounded to whole points, so "595.28 x 841.89" gives 595 by 842.
    s.breite = qRound(groesse.captured(1).toDouble());
    s.hoehe = qRound(groesse.captured(2).toDouble());
    s.drehung = QRegularExpression(QStringLiteral(R"(Page rot:\s+(\d+))")).match(info).captured(1).toInt();
    s.seiten = QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(info).captured(1).toInt();
    return s;
}

} // namespace kavtest
