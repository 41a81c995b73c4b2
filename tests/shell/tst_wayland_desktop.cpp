// In a Wayland session the test starts itself (weston nested in the test's X server, with
// Xwayland), as shops have it with Qt's Wayland platform installed: the window layout the
// shop set up stays, run after run, whether the program ends normally or by a signal.
#include "oberflaeche/aussehen.h"
#include "oberflaeche/x11.h"
#include "settings/appenvironment.h"
#include "shell/helper_shell.h"
#include "shell/mainform.h"
#include "shell/plattform.h"
#include "shell/signalende.h"
#include "testsupport/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <csignal>
#include <optional>
#include <cstring>

using namespace kavtest;

namespace {

// weston with its X11 back end, as a window on the test's X display, with Xwayland; its
// socket in a runtime folder of its own. Stopped with the object.
class WaylandSitzung {
public:
    WaylandSitzung()
    {
        QFile::setPermissions(m_laufzeit.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_laufzeit.path());
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_weston.setProcessEnvironment(env);
        m_weston.setProcessChannelMode(QProcess::MergedChannels);
        m_weston.start(QStringLiteral("weston"),
                       {QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--use-pixman"),
                        QStringLiteral("--socket=kavelindras-wayland"), QStringLiteral("--xwayland"),
                        QStringLiteral("--idle-time=0"), QStringLiteral("--width=1200"), QStringLiteral("--height=900")});
        m_weston.waitForStarted();
        const QRegularExpression xserver(QStringLiteral("xserver listening on display (:\\d+)"));
        // Up when its socket is there and Xwayland's display is announced; fehler() says why not.
        (void)QTest::qWaitFor([&] {
            m_log += m_weston.readAll();
            const auto m = xserver.match(QString::fromLocal8Bit(m_log));
            if (m.hasMatch())
                m_xDisplay = m.captured(1);
            return m_weston.state() != QProcess::Running || (!m_xDisplay.isEmpty() && QFileInfo::exists(socket()));
        }, 15000);
    }
    ~WaylandSitzung()
    {
        if (m_weston.state() == QProcess::NotRunning)
            return;
        m_weston.terminate();
        if (!m_weston.waitForFinished(5000)) {
            m_weston.kill();
            m_weston.waitForFinished();
        }
    }

    // Empty when it runs, else why not.
    QString fehler()
    {
        if (m_weston.state() == QProcess::Running && !m_xDisplay.isEmpty() && QFileInfo::exists(socket()))
            return {};
        m_log += m_weston.readAll();
        return QStringLiteral("weston did not start (%1): %2").arg(m_weston.errorString(), QString::fromLocal8Bit(m_log.right(1500)));
    }

    QString socket() const { return m_laufzeit.filePath(QStringLiteral("kavelindras-wayland")); }

    // A client's environment in the session, as a Wayland desktop gives it: `plattform` the
    // user's choice (empty: none); with `mitX` Xwayland's display, else none.
    QProcessEnvironment umgebung(const QString& plattform, bool mitX) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket());
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        if (plattform.isEmpty())
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        else
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), plattform);
        if (mitX)
            env.insert(QStringLiteral("DISPLAY"), m_xDisplay);
        else
            env.remove(QStringLiteral("DISPLAY"));
        return env;
    }

    QString xDisplay() const { return m_xDisplay; }

private:
    QTemporaryDir m_laufzeit;
    QProcess m_weston;
    QByteArray m_log;
    QString m_xDisplay;
};

QString m1(const TestHome& home, const QString& datei)
{
    return home.appDataPath() + QStringLiteral("M1/") + datei;
}

QString hauptIni(const TestHome& home)
{
    return home.appDataPath() + QStringLiteral("SELVARIN.INI");
}

QStringList werte(const QString& pfad, const QString& section, const QStringList& keys)
{
    QStringList w;
    for (const QString& key : keys)
        w << iniLesen(pfad, section, key);
    return w;
}

const QStringList kOrt = {QStringLiteral("xpos"), QStringLiteral("ypos")};
const QStringList kOrtGroesse = {QStringLiteral("xpos"), QStringLiteral("ypos"), QStringLiteral("width"),
                                 QStringLiteral("height")};

// Holds a window's mapping back until the X server has the window's geometry as the toolkit
// asks for it, so that a window manager has handled every request the toolkit sent for the
// window before it is asked to map it, as on a busy machine.
class SpaetKarte : public QObject {
protected:
    bool eventFilter(QObject* objekt, QEvent* event) override
    {
        // A window's show event comes just before the toolkit asks to map it.
        auto* fenster = qobject_cast<QWindow*>(objekt);
        xcb_connection_t* c = kav::x11::verbindung();
        if (event->type() != QEvent::Show || !fenster || !fenster->handle() || !c)
            return false;
        // Without handling events meanwhile: the toolkit would hear of the window manager's answers.
        const auto w = xcb_window_t(fenster->winId());
        const QDeadlineTimer frist(3000);
        while (!frist.hasExpired()) {
            const kav::x11::Antwort<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
            if (g && QSize(g->width, g->height) == fenster->geometry().size())
                break;
            QThread::msleep(5);
        }
        return false;
    }
};

// The child's part: in the test's home (`ordner`: its config, config-dirs and data folders,
// instead of the home every test process makes itself), the program's start as main() does
// it, on the platform it chooses; ended by closing the main window once it is active.
// `art` "--ziehen": first the header dragged by a held left button, as a hand does;
// "--titelleiste": first the customer window, a fixed dialog, looked at and closed by the
// close button of its title bar; "--groesser": first the customer list made 950 x 650;
// "--spaet": each window mapped only once the X server has it as the toolkit does, and left
// open until a signal ends the program as it ends the program itself.
int programmLauf(int argc, char** argv, const char* const ordner[3], const QByteArray& art)
{
    const bool ziehen = art == "--ziehen";
    qputenv("XDG_CONFIG_HOME", ordner[0]);
    qputenv("XDG_CONFIG_DIRS", ordner[1]);
    qputenv("XDG_DATA_HOME", ordner[2]);
    kav::shell::plattformWaehlen();
    QApplication app(argc, argv);
    useGermanLocale();
    SpaetKarte spaet;
    if (art == "--spaet")
        app.installEventFilter(&spaet);
    int ergebnis = 0;
    {
        Programmlauf lauf;
        std::optional<kav::shell::Signalende> signale;
        if (art == "--spaet")
            signale.emplace([&lauf] { lauf.programm.beendenOhneFragen(); });
        lauf.erstellen();
        if (signale)
            signale->uebernehmen();
        QPoint vorher;
        QTimer wache;
        QObject::connect(&wache, &QTimer::timeout, [&] {
            if (FRM_Main->progInit())
                return;
            wache.stop();
            vorher = FRM_Main->pos();
            if (ziehen) {
                QWidget* kopf = FRM_Main->PAN_Header;
                const QPointF innen(120, 10);
                const QPointF global = kopf->mapToGlobal(innen);
                QMouseEvent druck(QEvent::MouseButtonPress, innen, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(kopf, &druck);
                for (int i = 1; i <= 10; ++i) {
                    const QPointF weg(i * 15, i * 10);
                    QMouseEvent zug(QEvent::MouseMove, innen + weg, global + weg, Qt::NoButton, Qt::LeftButton,
                                    Qt::NoModifier);
                    QApplication::sendEvent(kopf, &zug);
                    QApplication::processEvents();
                }
                QMouseEvent los(QEvent::MouseButtonRelease, innen, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(kopf, &los);
            }
            const auto fenster = [](const char* name) {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String(name))
                        return w;
                return static_cast<QWidget*>(nullptr);
            };
            if (art == "--groesser") {
                QWidget* liste = fenster("Dlg_Kundenliste");
                liste->resize(950, 650);
                (void)QTest::qWaitFor([liste] { return liste->size() == QSize(950, 650); }, 5000);  // the file says
                QTest::qWait(500);
            }
            if (art == "--titelleiste") {
                QWidget* dialog = fenster("Dlg_KundenEdit");
                const QMargins m = dialog->windowHandle()->frameMargins();
                auto* schliessen = dialog->findChild<QAbstractButton*>(QStringLiteral("Titelschliessen"));
                std::printf("dekoration %d,%d,%d,%d, titel %s\n", m.left(), m.top(), m.right(), m.bottom(),
                            schliessen ? "eigen" : "keiner");
                if (schliessen)
                    schliessen->click();
                std::printf("offen %d\n", int(dialog->isVisible()));
            }
            if (art == "--spaet")
                return;
            std::printf("plattform %s, ort vorher %d,%d, nachher %d,%d\n",
                        qPrintable(QGuiApplication::platformName()), vorher.x(), vorher.y(), FRM_Main->pos().x(),
                        FRM_Main->pos().y());
            std::fflush(stdout);
            FRM_Main->close();
        });
        wache.start(20);
        ergebnis = lauf.programm.ausfuehren();
    }
    FreeAppEnvironment();
    return ergebnis;
}

// Where `xwininfo -tree` on `display` shows the top-level window named `name`: its client
// area's top-left corner in the root's coordinates, and that of the window it lies in (a
// window manager's frame; the root where there is none); none where it is not there.
struct BaumOrt {
    QPoint innen;
    QPoint rahmen;
};
std::optional<BaumOrt> baumOrte(const QString& display, const QString& name)
{
    const QString baum = xAusgabe(QStringLiteral("xwininfo"), {QStringLiteral("-display"), display,
                                                               QStringLiteral("-root"), QStringLiteral("-tree")});
    const auto m = QRegularExpression(QStringLiteral("\"%1\".*\\d+x\\d+([-+]\\d+)([-+]\\d+)\\s+([-+]\\d+)([-+]\\d+)")
                                          .arg(QRegularExpression::escape(name)))
                       .match(baum);
    if (!m.hasMatch())
        return std::nullopt;
    const QPoint innen(m.captured(3).toInt(), m.captured(4).toInt());
    return BaumOrt{innen, innen - QPoint(m.captured(1).toInt(), m.captured(2).toInt())};
}

std::optional<QPoint> baumOrt(const QString& display, const QString& name)
{
    const std::optional<BaumOrt> o = baumOrte(display, name);
    return o ? std::optional<QPoint>(o->innen) : std::nullopt;
}

// The child's arguments for a run in `home`.
QStringList programmlaufArgumente(const TestHome& home, const char* art)
{
    return {QStringLiteral("--programmlauf"), home.config(), home.common(), home.data(), QString::fromLatin1(art)};
}

} // namespace

class TestWaylandDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useGermanLocale();
        m_sitzung = std::make_unique<WaylandSitzung>();
        const QString fehler = m_sitzung->fehler();
        if (!fehler.isEmpty())
            QSKIP(qPrintable(fehler));
    }

    void cleanupTestCase() { m_sitzung.reset(); }

    // Main window at 400, 300; the customer list at 300, 200, 900 x 600 and the customer
    // window at 100, 100, both open; a section of its own in the main file. Two runs: after
    // each every place and size is as stored and the foreign section is still there. Without
    // a platform chosen the program runs on Xwayland; on native Wayland (chosen, or no X
    // display) a place it cannot read is written back as read, a size without the
    // decoration, and a dragged main window records no place it was moved to by hand.
    void layoutBleibt_data()
    {
        QTest::addColumn<QString>("plattform");
        QTest::addColumn<bool>("mitX");
        QTest::addColumn<bool>("signal");
        QTest::addColumn<bool>("ziehen");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("no choice, Xwayland, SIGTERM") << QString() << true << true << false << "xcb";
        QTest::newRow("no choice, Xwayland, closed") << QString() << true << false << false << "xcb";
        QTest::newRow("wayland chosen, SIGTERM") << "wayland" << true << true << false << "wayland";
        QTest::newRow("wayland chosen, closed") << "wayland" << true << false << false << "wayland";
        QTest::newRow("no choice, no X display, SIGTERM") << QString() << false << true << false << "wayland";
        QTest::newRow("wayland chosen, header dragged, closed") << "wayland" << false << false << true << "wayland";
    }

    void layoutBleibt()
    {
        QFETCH(QString, plattform);
        QFETCH(bool, mitX);
        QFETCH(bool, signal);
        QFETCH(bool, ziehen);
        QFETCH(QString, erwartet);
        TestHome home;
        QVERIFY(leereDatenbankM1());
        FreeAppEnvironment();  // the program runs elsewhere
        iniSchreiben(hauptIni(home), {"[Settings]", "xpos=400", "ypos=300", "[Eigenes]", "wert=Filiale Nord"});
        iniSchreiben(m1(home, "SELVARIN_KUNDVERW.INI"),
                     {"[SettingsKundenList]", "xpos=300", "ypos=200", "width=900", "height=600", "status=1",
                      "[SettingsKundenEdit]", "xpos=100", "ypos=100", "status=1"});
        const QProcessEnvironment env = m_sitzung->umgebung(plattform, mitX);
        for (int lauf = 1; lauf <= 2; ++lauf) {
            if (signal) {
                ProgrammProzess programm(env);
                QVERIFY2(programm.bereit(), programm.log().constData());
                QVERIFY2(programm.wartetAufEreignisse(), programm.log().constData());
                if (erwartet == QLatin1String("xcb")) {
                    // Its windows are on Xwayland's X server.
                    const QString baum = xAusgabe(QStringLiteral("xwininfo"),
                                                  {QStringLiteral("-display"), m_sitzung->xDisplay(),
                                                   QStringLiteral("-root"), QStringLiteral("-tree")});
                    QVERIFY2(baum.contains(QLatin1String("\"Kundenliste\"")), qPrintable(baum));
                }
                QVERIFY2(programm.signalBeendet(SIGTERM), programm.log().constData());
                QCOMPARE(programm.exitCode(), 0);
            } else {
                const QStringList argumente{programmlaufArgumente(home, ziehen ? "--ziehen" : "--bleiben")};
                ProgrammProzess programm(env, QCoreApplication::applicationFilePath(), argumente);
                QVERIFY2(programm.endetVonSelbst(60000), programm.log().constData());
                QCOMPARE(programm.exitCode(), 0);
                const auto m = QRegularExpression(QStringLiteral("plattform (\\S+), ort vorher (\\S+), nachher (\\S+)"))
                                   .match(QString::fromLocal8Bit(programm.log()));
                QVERIFY2(m.hasMatch(), programm.log().constData());
                QCOMPARE(m.captured(1), erwartet);
                // Not moved by hand: only the compositor moves a window there.
                if (ziehen)
                    QCOMPARE(m.captured(3), m.captured(2));
            }
            const QString info = QStringLiteral("run %1").arg(lauf);
            QVERIFY2(werte(hauptIni(home), "Settings", kOrt) == QStringList({"400", "300"}), qPrintable(info));
            QVERIFY2(iniLesen(hauptIni(home), "Eigenes", "wert") == QStringLiteral("Filiale Nord"), qPrintable(info));
            QCOMPARE(werte(m1(home, "SELVARIN_KUNDVERW.INI"), "SettingsKundenList", kOrtGroesse),
                     QStringList({"300", "200", "900", "600"}));
            QCOMPARE(werte(m1(home, "SELVARIN_KUNDVERW.INI"), "SettingsKundenEdit", kOrt), QStringList({"100", "100"}));
        }
    }

    // The customer list made larger in one run keeps that size and its place in the next,
    // on Xwayland (weston announces no frames, and draws a shadow around them) and on native
    // Wayland.
    void geaenderteGroesseBleibt_data()
    {
        QTest::addColumn<QString>("plattform");
        QTest::newRow("no choice, Xwayland") << QString();
        QTest::newRow("wayland chosen") << "wayland";
    }

    void geaenderteGroesseBleibt()
    {
        QFETCH(QString, plattform);
        TestHome home;
        QVERIFY(leereDatenbankM1());
        FreeAppEnvironment();
        iniSchreiben(m1(home, "SELVARIN_KUNDVERW.INI"),
                     {"[SettingsKundenList]", "xpos=300", "ypos=200", "width=900", "height=600", "status=1"});
        for (const char* art : {"--groesser", "--bleiben"}) {
            ProgrammProzess programm(m_sitzung->umgebung(plattform, true), QCoreApplication::applicationFilePath(),
                                     programmlaufArgumente(home, art));
            QVERIFY2(programm.endetVonSelbst(60000), programm.log().constData());
            QCOMPARE(programm.exitCode(), 0);
            QCOMPARE(werte(m1(home, "SELVARIN_KUNDVERW.INI"), "SettingsKundenList", kOrtGroesse),
                     QStringList({"300", "200", "950", "650"}));
        }
    }

    // On Xwayland a dialog the user drags by weston's title bar is stored where the user left
    // it: weston tells the program neither the frame nor its move.
    void gezogenerDialogAufXwayland()
    {
        TestHome home;
        QVERIFY(leereDatenbankM1());
        FreeAppEnvironment();
        iniSchreiben(m1(home, "SELVARIN_KUNDVERW.INI"),
                     {"[SettingsKundenList]", "xpos=300", "ypos=200", "width=900", "height=600", "status=1"});
        ProgrammProzess programm(m_sitzung->umgebung(QString(), true));
        QVERIFY2(programm.bereit(), programm.log().constData());
        QVERIFY2(programm.wartetAufEreignisse(), programm.log().constData());
        const QString xw = m_sitzung->xDisplay();
        const std::optional<QPoint> vorher = baumOrt(xw, QStringLiteral("Kundenliste"));
        const std::optional<QPoint> ausgabe = baumOrt(qEnvironmentVariable("DISPLAY"), QStringLiteral("Weston Compositor - screen0"));
        QVERIFY(vorher && ausgabe);
        // weston's title bar lies just above the client area.
        const QPoint titel = *ausgabe + *vorher + QPoint(700, -12);  // clear of the main window
        const QPoint weg(100, 60);
        // weston takes each motion in its own time.
        const auto maus = [](const QStringList& argumente) {
            xAusgabe(QStringLiteral("xdotool"), argumente);
            QTest::qWait(250);
        };
        // weston follows the pointer from its entering its window on.
        const QPoint draussen = *ausgabe + QPoint(1205, 905);
        maus({"mousemove", QString::number(draussen.x()), QString::number(draussen.y())});
        maus({"mousemove", QString::number(titel.x() - 1), QString::number(titel.y())});
        maus({"mousemove", QString::number(titel.x()), QString::number(titel.y())});
        maus({"mousedown", "1"});
        for (int i = 1; i <= 10; ++i)
            maus({"mousemove", QString::number(titel.x() + weg.x() * i / 10), QString::number(titel.y() + weg.y() * i / 10)});
        maus({"mouseup", "1"});
        QTRY_COMPARE_WITH_TIMEOUT(baumOrt(xw, QStringLiteral("Kundenliste")).value_or(QPoint()), *vorher + weg, 5000);
        QVERIFY2(programm.signalBeendet(SIGTERM), programm.log().constData());
        QCOMPARE(werte(m1(home, "SELVARIN_KUNDVERW.INI"), "SettingsKundenList", kOrtGroesse),
                 QStringList({"400", "260", "900", "600"}));
    }

    // On Xwayland the customer list opens at its stored place also where its stored width is
    // below its minimum, just where it opens when stored at its minimum: weston puts a window
    // it was asked to resize before it mapped it at a spot of its own once it has handled that
    // request (on a busy machine by chance; here the child maps each window only after that).
    // weston's frame lies at the place: the place lies between the window weston frames the
    // client area with (a shadow around the frame) and the client area.
    void unterMindestbreiteAufXwayland()
    {
        const QPoint ort(500, 300);
        std::optional<QPoint> beiMindestbreite;
        for (const int breite : {844, 600}) {
            TestHome home;
            QVERIFY(leereDatenbankM1());
            FreeAppEnvironment();
            iniSchreiben(hauptIni(home), {"[Settings]", "xpos=100", "ypos=100"});
            iniSchreiben(m1(home, "SELVARIN_KUNDVERW.INI"),
                         {"[SettingsKundenList]", "xpos=500", "ypos=300", QStringLiteral("width=%1").arg(breite),
                          "height=400", "status=1"});
            ProgrammProzess programm(m_sitzung->umgebung(QString(), true), QCoreApplication::applicationFilePath(),
                                     programmlaufArgumente(home, "--spaet"));
            QVERIFY2(programm.bereit(), programm.log().constData());
            QVERIFY2(programm.wartetAufEreignisse(), programm.log().constData());
            const auto amOrt = [&] {
                const std::optional<BaumOrt> o = baumOrte(m_sitzung->xDisplay(), QStringLiteral("Kundenliste"));
                return o && o->rahmen != o->innen && QRect(o->rahmen, o->innen).contains(ort);
            };
            QTRY_VERIFY2_WITH_TIMEOUT(amOrt(), qPrintable(QStringLiteral("width %1: %2").arg(breite).arg(
                                                   xAusgabe(QStringLiteral("xwininfo"),
                                                            {QStringLiteral("-display"), m_sitzung->xDisplay(),
                                                             QStringLiteral("-root"), QStringLiteral("-tree")}))),
                                      5000);
            const QPoint innen = baumOrt(m_sitzung->xDisplay(), QStringLiteral("Kundenliste")).value_or(QPoint());
            if (beiMindestbreite)
                QCOMPARE(innen, *beiMindestbreite);
            beiMindestbreite = innen;
            QVERIFY2(programm.signalBeendet(SIGTERM), programm.log().constData());
            QCOMPARE(werte(m1(home, "SELVARIN_KUNDVERW.INI"), "SettingsKundenList", kOrtGroesse),
                     QStringList({"500", "300", "844", "400"}));
        }
    }

    // On native Wayland a fixed dialog has the title bar it has on X11: its title and a close
    // button, no minimise or maximise button (Qt's own decoration there has both on every
    // window), and that close button closes it as the window manager's does.
    void festerDialogOhneMinimierenUndMaximieren()
    {
        TestHome home;
        QVERIFY(leereDatenbankM1());
        FreeAppEnvironment();
        iniSchreiben(m1(home, "SELVARIN_KUNDVERW.INI"), {"[SettingsKundenEdit]", "xpos=100", "ypos=100", "status=1"});
        ProgrammProzess programm(m_sitzung->umgebung(QStringLiteral("wayland"), false),
                                 QCoreApplication::applicationFilePath(), programmlaufArgumente(home, "--titelleiste"));
        QVERIFY2(programm.endetVonSelbst(60000), programm.log().constData());
        QCOMPARE(programm.exitCode(), 0);
        const QString log = QString::fromLocal8Bit(programm.log());
        QVERIFY2(log.contains(QLatin1String("plattform wayland")), qPrintable(log));
        QVERIFY2(log.contains(QLatin1String("dekoration 0,0,0,0, titel eigen")), qPrintable(log));
        QVERIFY2(log.contains(QLatin1String("offen 0")), qPrintable(log));
        QCOMPARE(iniLesen(m1(home, "SELVARIN_KUNDVERW.INI"), "SettingsKundenEdit", "status"), "0");
    }

private:
    std::unique_ptr<WaylandSitzung> m_sitzung;
};

// A bare ctest may run where there is no X display: the tests are skipped there (ctest's
// skip code), saying what runs them. With --programmlauf it is the program in the session.
int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--programmlauf") == 0)
        return programmLauf(1, argv, argv + 2, argv[5]);
    if (!desktopDa())
        return 77;
    QApplication app(argc, argv);
    TestWaylandDesktop test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland_desktop.moc"
