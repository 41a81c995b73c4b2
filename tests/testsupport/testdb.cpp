/*
 * Builds and queries Firebird databases by writing generated scripts to a temporary file and
 * running isql-fb on it, and runs a private Firebird server through scripts/fb-test-server.
 * neueDatenbank puts CREATE DATABASE in front of db/schema.sql and isql puts CONNECT in front of a
 * script; both run through isqlLauf, which returns the merged output and fills an error text when
 * the run fails. EigenerServer saves the two server variables, starts a server tied to this
 * process, and takes over the variables the script exports. anhalten stops the server and points
 * KAV_FB_SERVER at a dead port, and the destructor restores the saved variables.
 */
#include "testsupport/testdb.h"

#include "testsupport/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kavtest {
namespace {

QString schemaText()
{
    return QString::fromUtf8(readBytes(sourceDir() + "/db/schema.sql"));
}

QString isqlLauf(const QString& skriptText, QString* fehler)
{
    QTemporaryFile skript(QDir::tempPath() + "/kav-isql-XXXXXX.sql");
    if (!skript.open())
        return {};
    skript.write(skriptText.toUtf8());
    // isql-fb opens the file by name while it is still open here, so the whole script must already
    // be on disk.
    skript.flush();
    QProcess p;
    // Error messages end up in the same returned text as normal output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("isql-fb", {"-q", "-ch", "UTF8", "-i", skript.fileName()});
    p.waitForFinished(120000);
    const QString out = QString::fromUtf8(p.readAll());
    // The error text is the whole output, or a fixed message when isql-fb printed nothing, so it
    // is non-empty whenever the run did not end normally with exit code 0.
    if (fehler && (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0))
        *fehler = out.isEmpty() ? QStringLiteral("isql-fb failed") : out;
    return out;
}

} // namespace

bool neueDatenbank(const QString& pfad)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    const QString text = QStringLiteral("SET SQL DIALECT 3;\nCREATE DATABASE '%1' USER 'SYSDBA' PAGE_SIZE 8192 "
                                        "DEFAULT CHARACTER SET UTF8;\n%2\nCOMMIT;\n")
                             .arg(pfad, schemaText());
    QString fehler;
    isqlLauf(text, &fehler);
    // A run that exits cleanly without creating the file still counts as a failure.
    if (!fehler.isEmpty() || !QFile::exists(pfad)) {
        qWarning("%s", qPrintable(fehler));
        return false;
    }
    return true;
}

QString isqlSkript(const QString& skript)
{
    QString fehler;
    const QString out = isqlLauf(skript, &fehler);
    // A failed run returns the error text in place of the output, so callers can only tell the two
    // apart by their content.
    return fehler.isEmpty() ? out : fehler;
}

QString isql(const QString& pfad, const QString& skript)
{
    return isqlSkript(QStringLiteral("CONNECT '%1' USER 'SYSDBA';\n").arg(pfad) + skript);
}

namespace {
const char* const kServerVariablen[2] = {"KAV_FB_SERVER", "KAV_FB_SERVER_DIR"};

int serverSkript(const QStringList& argumente, QString* ausgabe = nullptr)
{
    // The subcommand ("start" or "stop"), used only in the warning, so the list must not be empty.
    const QString& befehl = argumente.first();
    QProcess p;
    p.start(sourceDir() + "/scripts/fb-test-server", argumente);
    // -1 stands for a timeout or a crash; otherwise the script's own exit code is returned.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    if (ausgabe)
        *ausgabe = QString::fromUtf8(p.readAllStandardOutput());
    if (p.exitCode() != 0)
        qWarning("fb-test-server %s: %s", qPrintable(befehl), p.readAllStandardError().constData());
    return p.exitCode();
}
} // namespace

EigenerServer::EigenerServer() : m_ordner(QDir::tempPath() + "/kav-server-XXXXXX")
{
    // Only variables that are set are saved; unset ones stay empty, so the destructor unsets them
    // instead of setting them to an empty value.
    for (int i = 0; i < 2; ++i)
        if (qEnvironmentVariableIsSet(kServerVariablen[i]))
            m_vorher[i] = qgetenv(kServerVariablen[i]);
    QString ausgabe;
    // Tied to this process: the server stops when the test ends, also when it is interrupted
    // or killed before it could stop the server itself.
    const QStringList start{QStringLiteral("start"), m_ordner.path(), QString::number(QCoreApplication::applicationPid())};
    // On failure m_laeuft stays false, and bereit() then skips or fails the test.
    if (!m_ordner.isValid() || serverSkript(start, &ausgabe) != 0)
        return;
    m_laeuft = true;
    // The start command prints "export NAME=VALUE" lines that point both server variables at the
    // new server.
    useServerExports(ausgabe);
}

bool EigenerServer::bereit() const
{
    if (m_laeuft)
        return true;
    if (qEnvironmentVariableIsSet("KAV_FB_SERVER_REQUIRED"))
        QTest::qFail("a second Firebird server did not start (scripts/fb-test-server)", __FILE__, __LINE__);
    else
        QTest::qSkip("no Firebird server could be started here (scripts/fb-test-server)", __FILE__, __LINE__);
    return false;
}

void EigenerServer::anhalten()
{
    if (!m_laeuft)
        return;
    serverSkript({QStringLiteral("stop"), m_ordner.path()});
    m_laeuft = false;
    // The port just freed goes to the next server started on this machine, perhaps another
    // test's, which would answer a later attach here. A port held bound but never listening
    // stays without a server for as long as this one is stopped.
    m_totePforte = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 from zero-initialisation lets the kernel pick a free loopback port, and getsockname
    // reads it back. listen is never called, so connections to the port are refused.
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t laenge = sizeof adresse;
    if (m_totePforte < 0 || ::bind(m_totePforte, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0
        || ::getsockname(m_totePforte, reinterpret_cast<sockaddr*>(&adresse), &laenge) != 0) {
        QTest::qFail("no port could be held for the stopped server", __FILE__, __LINE__);
        return;
    }
    qputenv("KAV_FB_SERVER", "127.0.0.1/" + QByteArray::number(ntohs(adresse.sin_port)));
}

EigenerServer::~EigenerServer()
{
    // The server is stopped before the held port is closed, and both happen before the variables
    // are restored.
    anhalten();
    if (m_totePforte >= 0)
        ::close(m_totePforte);
    // This undoes both useServerExports and the dead-port address that anhalten set.
    for (int i = 0; i < 2; ++i) {
        if (m_vorher[i])
            qputenv(kServerVariablen[i], *m_vorher[i]);
        else
            qunsetenv(kServerVariablen[i]);
    }
}

} // namespace kavtest
