// On a real X server with a window manager (scripts/desktop-test): window frames as the
// window manager placed them, run after run, message boxes at their point, and the main
// window's own activation. The offscreen platform has no frames and no activation.
#include "customers/kundenedit.h"
#include "printing/druckvorschau.h"
#include "settings/meldungen.h"
#include "shell/helper_shell.h"
#include "shell/mainform.h"
#include "settings/appenvironment.h"
#include "testsupport/testdb.h"
#include "testsupport/testsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <csignal>

using namespace kavtest;

namespace {

constexpr int kWarten = 5000;  // ms for the window manager to place or activate a window

QString xAusgabe(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(5000) || p.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The window's outer frame as the X server has it: the client window's place and size
// widened by the frame extents the window manager announced. Invalid while the window is
// not mapped or not framed yet.
QRect xRahmen(const QWidget* w)
{
    const QString id = QString::number(w->winId());
    const QString info = xAusgabe(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const QString rand = xAusgabe(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    const auto wert = [&info](const char* name) {
        const auto m = QRegularExpression(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : INT_MIN;
    };
    const auto r = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(rand);
    if (!info.contains(QLatin1String("IsViewable")) || !r.hasMatch())
        return {};
    const int links = r.captured(1).toInt(), rechts = r.captured(2).toInt();
    const int oben = r.captured(3).toInt(), unten = r.captured(4).toInt();
    return QRect(wert("Absolute upper-left X") - links, wert("Absolute upper-left Y") - oben,
                 wert("Width") + links + rechts, wert("Height") + oben + unten);
}

QString text(const QRect& r)
{
    return QStringLiteral("%1, %2, %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QWidget* fenster(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// The five values of a window section, as written.
QList<int> section(const QString& pfad, const QString& name)
{
    QList<int> werte;
    for (const char* key : {"xpos", "ypos", "width", "height", "status"})
        werte << iniLesen(pfad, name, QString::fromLatin1(key)).toInt();
    return werte;
}

} // namespace

class TestFensterDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useGermanLocale();
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY2(!xAusgabe(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                      .contains(QLatin1String("not found")),
                 "no window manager on this display");
    }

    // The first activation (reopened dialogs, then the start-up error box) happens without
    // a click, also where the window manager does not activate new windows by itself.
    void hauptfensterAktiviertSichSelbst()
    {
        TestHome home;
        BoxenMitFenstern boxen;
        iniSchreiben(home.appDataPath() + "M1/SELVARIN_KUNDVERW.INI",
                     {"[SettingsKundenEdit]", "xpos=600", "ypos=400", "status=1"});
        Programmlauf lauf;
        lauf.erstellen();
        QElapsedTimer uhr;
        uhr.start();
        QTimer wache;
        connect(&wache, &QTimer::timeout, [&] {
            if ((!FRM_Main->progInit() && !boxen.boxes().isEmpty()) || uhr.elapsed() > kWarten)
                FRM_Main->close();
        });
        wache.start(20);
        lauf.programm.ausfuehren();
        QVERIFY2(!FRM_Main->progInit(), "the main window was never activated");
        QCOMPARE(boxen.boxes().size(), 1);
        QCOMPARE(boxen.last().text, QStringLiteral("Fehler:  Datenbank nicht gefunden!\r\n\r\nAnwendung kann nicht ausgeführt werden!"));
        QCOMPARE(boxen.sichtbar.first(), QStringList({"Dlg_KundenEdit"}));
    }

    // Stored values, two runs: a dialog shown lands with its frame on the stored place and
    // size and writes them back unchanged; one not shown writes back what it read.
    void fensterKommenGenauWieder_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("sectionName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("zeigen");  // shown by the test (status 1 reopens it by itself)
        QTest::addColumn<QList<int>>("gespeichert");

        const QString kunden = QStringLiteral("M1/SELVARIN_KUNDVERW.INI");
        const QString einstell = QStringLiteral("M1/SELVARIN_EINSTELL.INI");
        QTest::newRow("Kundenliste wieder offen") << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << false
                                                  << QList<int>{100, 80, 900, 600, 1};
        QTest::newRow("Kundenliste Breite 0") << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << false
                                              << QList<int>{100, 80, 0, 500, 1};
        QTest::newRow("Kundenliste nicht gezeigt") << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << false
                                                   << QList<int>{100, 80, 900, 600, 0};
        QTest::newRow("Druckvorschau gezeigt") << einstell << "SettingsDruckvorschau" << "Dlg_Druckvorschau" << true
                                               << QList<int>{120, 90, 800, 700, 0};
        QTest::newRow("Druckvorschau nicht gezeigt") << einstell << "SettingsDruckvorschau" << "Dlg_Druckvorschau"
                                                     << false << QList<int>{120, 90, 800, 700, 0};
        QTest::newRow("Kundendialog fest") << kunden << "SettingsKundenEdit" << "Dlg_KundenEdit" << false
                                           << QList<int>{200, 150, 0, 0, 1};
        QTest::newRow("Hauptfenster") << "SELVARIN.INI" << "Settings" << "FRM_Main" << false
                                      << QList<int>{40, 30, 0, 0, 0};
    }

    void fensterKommenGenauWieder()
    {
        QFETCH(QString, datei);
        QFETCH(QString, sectionName);
        QFETCH(QString, name);
        QFETCH(bool, zeigen);
        QFETCH(QList<int>, gespeichert);
        TestHome home;
        ScriptedBoxes boxen;
        const QString pfad = home.appDataPath() + datei;
        iniSchreiben(pfad, {"[" + sectionName + "]", QStringLiteral("xpos=%1").arg(gespeichert[0]),
                            QStringLiteral("ypos=%1").arg(gespeichert[1]), QStringLiteral("width=%1").arg(gespeichert[2]),
                            QStringLiteral("height=%1").arg(gespeichert[3]), QStringLiteral("status=%1").arg(gespeichert[4])});
        const bool gezeigt = zeigen || gespeichert[4] == 1 || name == QLatin1String("FRM_Main");
        const bool veraenderbar = name != QLatin1String("Dlg_KundenEdit") && name != QLatin1String("FRM_Main");

        QList<int> erwartet = gespeichert;
        if (zeigen)
            erwartet[4] = 1;  // left open at the end
        QRect ersterRahmen;
        for (int lauf = 1; lauf <= 2; ++lauf) {
            {
                Programmlauf programm;
                programm.erstellen();
                QVERIFY(programm.zeigen());
                QWidget* w = fenster(name);
                QVERIFY(w);
                if (zeigen)
                    static_cast<TFensterDialog*>(w)->zeigen();
                if (gezeigt) {
                    // Placed where it was stored: the frame's top-left, and for a resizable
                    // dialog the frame's outer size (a 0 keeps the laid-out dimension).
                    const auto passt = [&] {
                        const QRect r = xRahmen(w);
                        return r.isValid() && r.topLeft() == QPoint(gespeichert[0], gespeichert[1])
                            && (!veraenderbar || gespeichert[2] == 0 || r.width() == gespeichert[2])
                            && (!veraenderbar || gespeichert[3] == 0 || r.height() == gespeichert[3])
                            && (lauf == 1 || r == ersterRahmen);
                    };
                    QTRY_VERIFY2_WITH_TIMEOUT(passt(), qPrintable(QStringLiteral("run %1: frame %2").arg(lauf).arg(text(xRahmen(w)))),
                                              kWarten);
                    if (lauf == 1)
                        ersterRahmen = xRahmen(w);
                    if (veraenderbar && gespeichert[2] == 0)
                        erwartet[2] = ersterRahmen.width();
                }
            }
            QCOMPARE(section(pfad, sectionName), erwartet);
        }
    }

    // A message box's frame, not its client area, lands on the point over the asking window.
    void meldungSitztAufIhremPunkt()
    {
        const QPoint punkt = kav::meldung::position(100, 80, 400, 300);
        QRect gesehen;
        QElapsedTimer uhr;
        uhr.start();
        QTimer wache;
        connect(&wache, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            gesehen = xRahmen(box);
            if ((gesehen.isValid() && gesehen.topLeft() == punkt) || uhr.elapsed() > kWarten)
                box->close();
        });
        wache.start(20);
        Meldung_Info(100, 80, 400, 300, QStringLiteral("Hallo"));
        QCOMPARE(gesehen.topLeft(), punkt);
    }

    // The real program: a new customer entered by a click and not saved, then a signal. It
    // ends within a few seconds, asks nothing (the save question is answered No), keeps the
    // open customer dialog open for the next start and stores no customer.
    void signalVerwirftUngespeichertenKunden_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void signalVerwirftUngespeichertenKunden()
    {
        QFETCH(int, signal);
        TestHome home;
        QVERIFY(leereDatenbankM1());
        const QString datenbank = datenbankM1();
        FreeAppEnvironment();
        iniSchreiben(home.appDataPath() + "SELVARIN.INI", {"[Settings]", "xpos=0", "ypos=0"});
        iniSchreiben(home.appDataPath() + "M1/SELVARIN_KUNDVERW.INI", {"[SettingsKundenEdit]", "xpos=600", "ypos=400"});

        ProgrammProzess programm;
        QVERIFY2(programm.bereit(), programm.log().constData());
        const QString pid = QString::number(programm.pid());
        const auto sichtbar = [&pid](const char* titel) {
            return !xAusgabe("xdotool", {"search", "--all", "--onlyvisible", "--pid", pid, "--name", QString::fromUtf8(titel)})
                        .isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(sichtbar("^kavelindras$"), kWarten);
        // "Neuer Kunde": the main window lies borderless at 0, 0; the button's middle.
        const QPoint knopf = QPoint(380 + 80, 107 + 44 + 36);
        xAusgabe("xdotool", {"mousemove", QString::number(knopf.x()), QString::number(knopf.y()), "click", "1"});
        QTRY_VERIFY_WITH_TIMEOUT(sichtbar("^Kundendaten bearbeiten$"), kWarten);

        QVERIFY2(programm.signalBeendet(signal), programm.log().constData());
        QCOMPARE(programm.exitCode(), 0);
        QVERIFY2(programm.log().contains("Sollen die Kundendaten gespeichert werden?"), programm.log().constData());
        QCOMPARE(iniLesen(home.appDataPath() + "M1/SELVARIN_KUNDVERW.INI", "SettingsKundenEdit", "status"), "1");
        QVERIFY(isql(datenbank, "SELECT 'Kunden: ' || COUNT(*) FROM KUNDENTAB;\n").contains("Kunden: 0"));
    }
};

QTEST_MAIN(TestFensterDesktop)
#include "tst_fenster_desktop.moc"
