/*
 * Helpers for the shell tests. Programmlauf builds a program run inside the test and, when
 * destroyed, shuts it down and frees the settings objects. ProgrammProzess runs the real program
 * as a child process, collects its merged output and watches what its main thread is doing. The X
 * helpers call xprop, xwininfo and xdotool and parse what they print. desktopDa decides whether a
 * desktop test can run at all.
 */
#include "shell/helper_shell.h"

#include "oberflaeche/fensterdialog.h"
#include "settings/appenvironment.h"
#include "settings/inifile.h"
#include "settings/mandant.h"
#include "settings/picklist.h"
#include "shell/mainform.h"
#include "testsupport/testdb.h"
#include "testsupport/testsupport.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/syscall.h>

namespace kavtest {

Programmlauf::Programmlauf() = default;

Programmlauf::~Programmlauf()
{
    programm.herunterfahren();
    // The lists outlive a run that never closed its main window.
    Freigeben_Picklisten();
    FreeAppEnvironment();
    FreeMandantObjects();
}

bool Programmlauf::zeigen()
{
    // Returns true once progInit() clears, and false when it is still set after qWaitFor's default
    // five seconds.
    if (!FRM_Main)
        return false;
    FRM_Main->show();
    FRM_Main->activateWindow();
    // The first activation may hand the focus on to the dialogs it reopens.
    return QTest::qWaitFor([] { return !FRM_Main->progInit(); });
}

QString datenbankM1()
{
    const TAppEnvironment* env = GetAppEnvironment();
    // The tenant path and the database name are simply joined, with no separator added between
    // them.
    return env->Get_Datenbankpfad(1) + env->Get_Datenbankname();
}

bool leereDatenbankM1()
{
    return neueDatenbank(datenbankM1());
}

void iniSchreiben(const QString& pfad, const QStringList& zeilen)
{
    // Every line ends in CR LF, the last one too: {"[S]", "a=1"} gives "[S]\r\na=1\r\n". toLatin1
    // turns characters outside Latin-1 into '?'.
    writeBytes(pfad, (zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

QString iniLesen(const QString& pfad, const QString& section, const QString& key)
{
    // The default "<fehlt>" lets a test tell a missing key from an empty value.
    return kav::ini::IniFile(pfad).ReadString(section, key, QStringLiteral("<fehlt>"));
}

kav::Antwort BoxenMitFenstern::zeige(const kav::Box& box)
{
    QStringList namen;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TFensterDialog*>(w) && w->isVisible())
            namen << w->objectName();
    // Sorted, so that a comparison does not depend on the order of topLevelWidgets().
    namen.sort();
    // The names are recorded before the scripted answer is given, so they show the windows at the
    // moment the box came up.
    sichtbar << namen;
    return ScriptedBoxes::zeige(box);
}

QWidget* modalSchliessen(const std::function<void()>& ausloesen)
{
    // A QPointer, so a dialog deleted on closing reads as nullptr.
    QPointer<QWidget> gesehen;
    // With a delay of 0, this fires inside the event loop that a modal exec() started by ausloesen
    // runs. If nothing modal opens, processEvents below fires it instead.
    QTimer::singleShot(0, [&gesehen] {
        gesehen = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<TFensterDialog*>(gesehen.data()))
            d->BTN_SchliessenClick();
    });
    ausloesen();
    QCoreApplication::processEvents();
    return gesehen.data();
}

ProgrammProzess::ProgrammProzess(QProcessEnvironment umgebung, const QString& programm, const QStringList& argumente)
{
    // This enables the category whose info messages bereit() looks for in the log.
    umgebung.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kavelindras.signal.info=true"));
    m_prozess.setProcessEnvironment(umgebung);
    // Merged, so log() also captures stderr, where Qt writes its log messages by default.
    m_prozess.setProcessChannelMode(QProcess::MergedChannels);
    m_prozess.start(programm.isEmpty() ? buildDir() + QStringLiteral("/src/kavelindras") : programm, argumente);
}

ProgrammProzess::~ProgrammProzess()
{
    if (m_prozess.state() != QProcess::NotRunning) {
        m_prozess.kill();
        m_prozess.waitForFinished();
    }
}

const QByteArray& ProgrammProzess::log()
{
    // readAll drains the channel, so the output is gathered here and kept across calls.
    m_log += m_prozess.readAll();
    return m_log;
}

bool ProgrammProzess::bereit()
{
    return QTest::qWaitFor([this] {
        return m_prozess.state() == QProcess::Running && log().contains("taken over from the database client");
    }, 20000);
}

bool ProgrammProzess::wartetAufEreignisse()
{
    // The main thread's current system call, as the kernel reports it for the process.
    const QString pfad = QStringLiteral("/proc/%1/syscall").arg(m_prozess.processId());
    const auto gelesen = [&pfad] {
        QFile datei(pfad);
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
    };
    // The read comes back empty when the file cannot be opened.
    if (gelesen().isEmpty()) {
        // Where the kernel does not let us look, a second gives the start time to settle.
        QTest::qWait(1000);
        return m_prozess.state() == QProcess::Running;
    }
    const auto inPoll = [&gelesen] {
        // The first field of the syscall file is the number of the system call.
        const QByteArray nummer = gelesen().split(' ').value(0);
        return nummer == QByteArray::number(SYS_poll) || nummer == QByteArray::number(SYS_ppoll);
    };
    // Five samples in a row in poll or ppoll are needed, and any other call resets the count, so a
    // poll passing during start-up does not count.
    int nacheinander = 0;
    return QTest::qWaitFor([&] {
        nacheinander = inPoll() ? nacheinander + 1 : 0;
        return nacheinander >= 5;
    }, 20000);
}

bool ProgrammProzess::signalBeendet(int signal)
{
    ::kill(pid_t(m_prozess.processId()), signal);
    // An ending by the signal itself is a crash exit, so the result is false.
    const bool beendet = m_prozess.waitForFinished(5000) && m_prozess.exitStatus() == QProcess::NormalExit;
    // Collects the output written up to the exit.
    log();
    return beendet;
}

bool ProgrammProzess::endetVonSelbst(int ms)
{
    const bool beendet = m_prozess.waitForFinished(ms) && m_prozess.exitStatus() == QProcess::NormalExit;
    log();
    return beendet;
}

QString xAusgabe(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    // A timeout or a nonzero exit code gives the same empty result as no output.
    if (!p.waitForFinished(5000) || p.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

bool fensterverwalterLaeuft()
{
    return xAusgabe(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
        .contains(QLatin1String("window id"));
}

QPoint xOrt(const QWidget* w)
{
    const QString info = xAusgabe(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w->winId())});
    const auto wert = [&info](const char* name) {
        const auto m = QRegularExpression(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    // Without IsViewable the window is not mapped, so the result is a null point, which callers
    // poll on.
    if (!info.contains(QLatin1String("IsViewable")))
        return {};
    return {wert("Absolute upper-left X"), wert("Absolute upper-left Y")};
}

bool desktopDa()
{
    // When KAV_DESKTOP_TEST is set, the tests run without the display check. Otherwise xdpyinfo
    // exiting with 0 shows that a display answers.
    if (qEnvironmentVariableIsSet("KAV_DESKTOP_TEST") || std::system("xdpyinfo >/dev/null 2>&1") == 0)
        return true;
    std::printf("SKIP   : no X display to connect to (DISPLAY=\"%s\"): these tests need an X server with a "
                "window manager; scripts/desktop-test BUILD_DIR runs them\n",
                qgetenv("DISPLAY").constData());
    return false;
}

} // namespace kavtest
