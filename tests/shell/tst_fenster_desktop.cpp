// On a real X server with a window manager (scripts/desktop-test): window frames as the
// window manager placed them, run after run, message boxes at their point, and the main
// window's own activation. The offscreen platform has no frames and no activation.
#include "customers/kundenedit.h"
#include "oberflaeche/fensterdialog.h"
#include "oberflaeche/meldungen.h"
#include "printing/druckvorschaudialog.h"
#include "settings/appenvironment.h"
#include "shell/helper_shell.h"
#include "shell/mainform.h"
#include "testsupport/testdb.h"
#include "testsupport/testsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <csignal>

using namespace kavtest;

namespace {

constexpr int kWarten = 5000;  // ms for the window manager to place or activate a window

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

// The frame's top as the window manager announced it on the window.
int xRand(const QWidget* w)
{
    const QString rand = xAusgabe(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()),
                                                            QStringLiteral("_NET_FRAME_EXTENTS")});
    const auto r = QRegularExpression(QStringLiteral("= \\d+, \\d+, (\\d+), \\d+")).match(rand);
    return r.hasMatch() ? r.captured(1).toInt() : 0;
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
        QVERIFY2(fensterverwalterLaeuft(), "no window manager on this display");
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
    // size and writes back what the user saw, the same in both runs; one not shown writes
    // back what it read. Shown more than once in a run, modal or not, it comes back at every
    // showing where it was last seen. Where its title bar could not be reached, it opens
    // where it can and keeps that place.
    void fensterKommenGenauWieder_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("sectionName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("art");   // "status" (reopens by itself), "zeigen", "modal", "nie"
        QTest::addColumn<int>("mal");       // showings by the test
        QTest::addColumn<bool>("offen");    // the last showing stays open until the end
        QTest::addColumn<QList<int>>("gespeichert");
        QTest::addColumn<QRect>("erwartet");  // the frame; a 0 dimension: as laid out; QRect(): as stored

        const QString kunden = QStringLiteral("M1/SELVARIN_KUNDVERW.INI");
        const QString einstell = QStringLiteral("M1/SELVARIN_EINSTELL.INI");
        const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("Kundenliste wieder offen") << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << "status" << 0
                                                  << true << QList<int>{100, 80, 900, 600, 1} << QRect();
        QTest::newRow("Kundenliste Breite 0") << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << "status" << 0
                                              << true << QList<int>{100, 80, 0, 500, 1} << QRect();
        QTest::newRow("Kundenliste nicht gezeigt") << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << "nie" << 0
                                                   << false << QList<int>{100, 80, 900, 600, 0} << QRect();
        QTest::newRow("Druckvorschau gezeigt") << einstell << "SettingsDruckvorschau" << "Dlg_Druckvorschau" << "zeigen"
                                               << 1 << true << QList<int>{120, 90, 800, 700, 0} << QRect();
        QTest::newRow("Druckvorschau nicht gezeigt") << einstell << "SettingsDruckvorschau" << "Dlg_Druckvorschau"
                                                     << "nie" << 0 << false << QList<int>{120, 90, 800, 700, 0} << QRect();
        QTest::newRow("Kundendialog fest") << kunden << "SettingsKundenEdit" << "Dlg_KundenEdit" << "status" << 0 << true
                                           << QList<int>{200, 150, 0, 0, 1} << QRect();
        // The main window writes back the status it read.
        QTest::newRow("Hauptfenster") << "SELVARIN.INI" << "Settings" << "FRM_Main" << "status" << 0 << false
                                      << QList<int>{40, 30, 0, 0, 0} << QRect();
        QTest::newRow("Kundenliste zweimal, geschlossen") << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << "zeigen"
                                                          << 2 << false << QList<int>{300, 400, 900, 560, 0} << QRect();
        QTest::newRow("Kundenliste dreimal, offen") << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << "zeigen" << 3
                                                    << true << QList<int>{300, 400, 900, 560, 0} << QRect();
        QTest::newRow("Kundendialog zweimal") << kunden << "SettingsKundenEdit" << "Dlg_KundenEdit" << "zeigen" << 2
                                              << false << QList<int>{200, 150, 0, 0, 0} << QRect();
        QTest::newRow("Info modal dreimal") << einstell << "SettingsInfo" << "Dlg_Info" << "modal" << 3 << false
                                            << QList<int>{600, 300, 0, 0, 0} << QRect();
        QTest::newRow("Stammdaten modal zweimal") << einstell << "SettingsMandantEdit" << "Dlg_MandantEdit" << "modal" << 2
                                                  << false << QList<int>{600, 300, 0, 0, 0} << QRect();
        // Less than the list's minimum width: the frame still goes to the stored place, the
        // stored height stays the outer one, the width is the least the list takes.
        QTest::newRow("Kundenliste unter Mindestbreite") << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << "status"
                                                         << 0 << true << QList<int>{100, 80, 660, 480, 1}
                                                         << QRect(100, 80, 0, 480);
        QTest::newRow("Kundenliste unter Mindestbreite, zweimal")
            << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << "zeigen" << 2 << false
            << QList<int>{100, 80, 660, 480, 0} << QRect(100, 80, 0, 480);
        // Below the minimum both ways: the frame, not the client area, on the stored place.
        QTest::newRow("Kundenliste unter Mindestgroesse") << kunden << "SettingsKundenList" << "Dlg_Kundenliste"
                                                          << "status" << 0 << true << QList<int>{100, 80, 200, 100, 1}
                                                          << QRect(100, 80, 0, 0);
        QTest::newRow("Kundenliste unter Mindestgroesse, zweimal")
            << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << "zeigen" << 2 << true
            << QList<int>{100, 80, 200, 100, 0} << QRect(100, 80, 0, 0);
        // Close button past the edge, most of the title bar still there to grab: as stored.
        QTest::newRow("Kundenliste rechts ein Stueck hinaus")
            << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << "status" << 0 << true
            << QList<int>{frei.right() + 1 - 870, 100, 900, 560, 1} << QRect();
        QTest::newRow("Info modal rechts ein Stueck hinaus") << einstell << "SettingsInfo" << "Dlg_Info" << "modal" << 2
                                                             << false << QList<int>{frei.right() - 200, 300, 0, 0, 0}
                                                             << QRect();
        // Title bar off the screen: moved just far enough for 100 pixels of it to be grabbed,
        // no larger than the free area.
        QTest::newRow("Kundenliste rechts hinaus") << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << "status" << 0
                                                   << true << QList<int>{frei.right() - 30, 100, 900, 560, 1}
                                                   << QRect(frei.right() + 1 - 100, 100, 900, 560);
        QTest::newRow("Kundenliste 99 Pixel auf dem Bildschirm")
            << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << "zeigen" << 2 << false
            << QList<int>{frei.right() + 1 - 99, 300, 900, 561, 0} << QRect(frei.right() + 1 - 100, 300, 900, 561);
        QTest::newRow("Kundenliste oben hinaus") << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << "zeigen" << 2
                                                 << false << QList<int>{300, frei.top() - 10, 900, 560, 0}
                                                 << QRect(300, frei.top(), 900, 560);
        QTest::newRow("Kundenliste rechts oben hinaus") << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << "status"
                                                        << 0 << true << QList<int>{frei.right() - 30, frei.top() - 50, 900, 560, 1}
                                                        << QRect(frei.right() + 1 - 100, frei.top(), 900, 560);
        // Below its minimum there too: the whole title bar of the size it takes comes onto it.
        QTest::newRow("Kundenliste rechts oben hinaus, unter Mindestgroesse")
            << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << "status" << 0 << true
            << QList<int>{frei.right() - 30, frei.top() - 50, 200, 100, 1} << QRect(frei.right() + 1 - 100, frei.top(), 0, 0);
        QTest::newRow("Kundenliste groesser als der Bildschirm")
            << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << "status" << 0 << true
            << QList<int>{-5, -24, frei.width() + 200, frei.height() + 100, 1} << frei;
        // Larger than the screen, its title bar on it: wholly on the free area all the same.
        QTest::newRow("Kundenliste groesser als der Bildschirm, Titel darauf")
            << kunden << "SettingsKundenList" << "Dlg_Kundenliste" << "status" << 0 << true
            << QList<int>{frei.left() + 40, frei.top() + 30, 3000, 2000, 1} << frei;
        // The main window is grabbed by its header: it keeps its place while 20 pixels of the
        // header's height and 100 of its width show, else it is moved just far enough.
        QTest::newRow("Hauptfenster oben teils hinaus") << "SELVARIN.INI" << "Settings" << "FRM_Main" << "status" << 0
                                                        << false << QList<int>{300, frei.top() - 30, 0, 0, 0} << QRect();
        QTest::newRow("Hauptfenster unten teils hinaus") << "SELVARIN.INI" << "Settings" << "FRM_Main" << "status" << 0
                                                         << false << QList<int>{300, frei.bottom() + 1 - 40, 0, 0, 0}
                                                         << QRect();
        QTest::newRow("Hauptfenster 99 Pixel auf dem Bildschirm")
            << "SELVARIN.INI" << "Settings" << "FRM_Main" << "status" << 0 << false
            << QList<int>{frei.right() + 1 - 99, 200, 0, 0, 0} << QRect(frei.right() + 1 - 100, 200, 1, 1);
        QTest::newRow("Hauptfenster unten links hinaus") << "SELVARIN.INI" << "Settings" << "FRM_Main" << "status" << 0
                                                         << false << QList<int>{-2000, frei.bottom() + 500, 0, 0, 0}
                                                         << QRect(-1, -1, 1, 1);
        QTest::newRow("Info modal links oben hinaus") << einstell << "SettingsInfo" << "Dlg_Info" << "modal" << 2 << false
                                                      << QList<int>{-500, -300, 0, 0, 0} << QRect(-1, frei.top(), 1, 1);
    }

    void fensterKommenGenauWieder()
    {
        QFETCH(QString, datei);
        QFETCH(QString, sectionName);
        QFETCH(QString, name);
        QFETCH(QString, art);
        QFETCH(int, mal);
        QFETCH(bool, offen);
        QFETCH(QList<int>, gespeichert);
        QFETCH(QRect, erwartet);
        TestHome home;
        ScriptedBoxes boxen;
        const QString pfad = home.appDataPath() + datei;
        iniSchreiben(pfad, {"[" + sectionName + "]", QStringLiteral("xpos=%1").arg(gespeichert[0]),
                            QStringLiteral("ypos=%1").arg(gespeichert[1]), QStringLiteral("width=%1").arg(gespeichert[2]),
                            QStringLiteral("height=%1").arg(gespeichert[3]), QStringLiteral("status=%1").arg(gespeichert[4])});
        const bool veraenderbar = name == QLatin1String("Dlg_Kundenliste") || name == QLatin1String("Dlg_Druckvorschau");
        if (erwartet == QRect())
            erwartet = QRect(gespeichert[0], gespeichert[1], gespeichert[2], gespeichert[3]);
        if (!veraenderbar)
            erwartet.setSize(QSize(0, 0));

        QList<int> geschrieben = gespeichert;
        if (art != QLatin1String("nie")) {
            geschrieben[0] = erwartet.x();
            geschrieben[1] = erwartet.y();
            geschrieben[4] = offen ? 1 : 0;
        }
        QRect ersterRahmen;
        // Placed where it was stored, or where it could be reached: the frame's top-left,
        // and for a resizable dialog the frame's outer size (a 0: as laid out); in the
        // second run and at every further showing the frame the user saw first.
        // An expected x of -1: 100 pixels of the frame on the free area, from its left edge. An
        // expected y of -1: the main window's header brought up from below the free area, at
        // least 20 of its 80 pixels on it and not all (window managers hold a borderless
        // window 30 to 35 pixels high on the screen); as it is seen first, in every run.
        const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
        const auto passt = [&](const QRect& r) {
            const QPoint ecke(erwartet.x() == -1 ? frei.left() + 100 - r.width() : erwartet.x(),
                              erwartet.y() == -1 ? r.y() : erwartet.y());
            const bool unten = erwartet.y() != -1 || (r.y() <= frei.bottom() + 1 - 20 && r.y() > frei.bottom() + 1 - 80);
            return r.isValid() && r.topLeft() == ecke && unten
                && (!veraenderbar || erwartet.width() == 0 || r.width() == erwartet.width())
                && (!veraenderbar || erwartet.height() == 0 || r.height() == erwartet.height())
                && (!ersterRahmen.isValid() || r == ersterRahmen);
        };
        const auto gesehen = [](int lauf, int nr, const QRect& r) {
            return QStringLiteral("run %1, showing %2: frame %3").arg(lauf).arg(nr).arg(text(r)).toLocal8Bit();
        };
        for (int lauf = 1; lauf <= 2; ++lauf) {
            {
                Programmlauf programm;
                programm.erstellen();
                QVERIFY(programm.zeigen());
                QWidget* w = fenster(name);
                QVERIFY(w);
                auto* dialog = qobject_cast<TFensterDialog*>(w);
                if (art == QLatin1String("status")) {
                    QTRY_VERIFY2_WITH_TIMEOUT(passt(xRahmen(w)), gesehen(lauf, 0, xRahmen(w)).constData(), kWarten);
                    if (!ersterRahmen.isValid())
                        ersterRahmen = xRahmen(w);
                }
                for (int i = 1; i <= mal; ++i) {
                    const bool schliessen = i < mal || !offen;
                    if (art == QLatin1String("modal")) {
                        // exec() waits; the frame is looked at from within, then the dialog closed.
                        QRect r;
                        QElapsedTimer uhr;
                        uhr.start();
                        QTimer wache;
                        connect(&wache, &QTimer::timeout, [&] {
                            r = xRahmen(w);
                            if (passt(r) || uhr.elapsed() > kWarten)
                                dialog->BTN_SchliessenClick();
                        });
                        wache.start(20);
                        dialog->exec();
                        QVERIFY2(passt(r), gesehen(lauf, i, r).constData());
                        if (!ersterRahmen.isValid())
                            ersterRahmen = r;
                    } else {
                        dialog->zeigen();
                        QTRY_VERIFY2_WITH_TIMEOUT(passt(xRahmen(w)), gesehen(lauf, i, xRahmen(w)).constData(), kWarten);
                        if (!ersterRahmen.isValid())
                            ersterRahmen = xRahmen(w);
                        if (schliessen)
                            dialog->BTN_SchliessenClick();
                    }
                    if (schliessen) {
                        // The window manager unframes the hidden window: let it.
                        QTRY_VERIFY_WITH_TIMEOUT(!xRahmen(w).isValid(), kWarten);
                        QTest::qWait(300);
                    }
                }
                // The main window writes its place when it is closed.
                if (w == FRM_Main)
                    FRM_Main->close();
            }
            if (ersterRahmen.isValid() && veraenderbar) {
                geschrieben[2] = ersterRahmen.width();
                geschrieben[3] = ersterRahmen.height();
            }
            if (ersterRahmen.isValid() && erwartet.x() == -1)
                geschrieben[0] = ersterRahmen.x();
            if (ersterRahmen.isValid() && erwartet.y() == -1)
                geschrieben[1] = ersterRahmen.y();
            QCOMPARE(section(pfad, sectionName), geschrieben);
        }
    }

    // The user drags a dialog by its title bar until its close button lies past the right
    // edge: it comes back there at its next showing and at the next start.
    void gezogenerDialogKommtWieder()
    {
        TestHome home;
        ScriptedBoxes boxen;
        const QString pfad = home.appDataPath() + "M1/SELVARIN_KUNDVERW.INI";
        iniSchreiben(pfad, {"[SettingsKundenEdit]", "xpos=500", "ypos=300", "status=0"});
        const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
        QRect gezogen;
        {
            Programmlauf programm;
            programm.erstellen();
            QVERIFY(programm.zeigen());
            TFensterDialog* dialog = Dlg_KundenEdit;
            dialog->zeigen();
            QTRY_COMPARE_WITH_TIMEOUT(xRahmen(dialog).topLeft(), QPoint(500, 300), kWarten);
            const QRect vorher = xRahmen(dialog);
            const int titel = xRand(dialog);
            QVERIFY(titel > 0);
            const QPoint griff(vorher.left() + vorher.width() / 3, vorher.top() + titel / 2);
            const auto maus = [](const QStringList& was) { xAusgabe(QStringLiteral("xdotool"), was); };
            maus({"mousemove", QString::number(griff.x()), QString::number(griff.y())});
            QTest::qWait(100);
            maus({"mousedown", "1"});
            // In steps, as a hand moves, and on past where window managers hold a window at
            // the edge, until 30 pixels of it lie beyond.
            int dx = 0;
            for (int schritt = 0; schritt < 60 && xRahmen(dialog).right() < frei.right() + 30; ++schritt) {
                dx += 10;
                maus({"mousemove", QString::number(griff.x() + dx), QString::number(griff.y())});
                QTest::qWait(30);
            }
            maus({"mouseup", "1"});
            QTest::qWait(300);
            gezogen = xRahmen(dialog);
            QVERIFY2(gezogen.right() > frei.right() && gezogen.right() < frei.right() + 100,
                     qPrintable(QStringLiteral("dragged to %1").arg(text(gezogen))));
            dialog->BTN_SchliessenClick();
            QTRY_VERIFY_WITH_TIMEOUT(!xRahmen(dialog).isValid(), kWarten);
            QTest::qWait(300);
            dialog->zeigen();
            QTRY_COMPARE_WITH_TIMEOUT(xRahmen(dialog), gezogen, kWarten);
        }
        QCOMPARE(section(pfad, "SettingsKundenEdit"), QList<int>({gezogen.x(), gezogen.y(), 0, 0, 1}));
        Programmlauf programm;
        programm.erstellen();
        QVERIFY(programm.zeigen());
        QTRY_COMPARE_WITH_TIMEOUT(xRahmen(Dlg_KundenEdit), gezogen, kWarten);
    }

    // A message box's frame, not its client area, lands on the point over the asking window
    // and stays there. Over a window low on the screen or past its edge, where the box would
    // not lie wholly on the free area, it is moved just far enough to lie wholly on it, its
    // buttons to be seen and clicked.
    void meldungSitztAufIhremPunkt_data()
    {
        QTest::addColumn<QRect>("fenster");       // the asking window
        QTest::addColumn<QString>("waagerecht");  // "Punkt": as placed over the window; "Anfang",
        QTest::addColumn<QString>("senkrecht");   // "Ende": the frame's edge on the free area's
        const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("ueber dem Fenster") << QRect(100, 80, 400, 300) << "Punkt" << "Punkt";
        QTest::newRow("auf der freien Flaeche") << QRect(frei.left() + 300, frei.top() + 200, 860, 561) << "Punkt"
                                                << "Punkt";
        QTest::newRow("Kundenliste unten") << QRect(frei.left() + 300, frei.bottom() + 1 - 324, 860, 561) << "Punkt"
                                           << "Ende";
        QTest::newRow("Hauptfenster unten teils hinaus") << QRect(frei.left() + 300, frei.bottom() + 1 - 40, 560, 350)
                                                         << "Punkt" << "Ende";
        QTest::newRow("rechts hinaus") << QRect(frei.right() + 1 - 200, frei.top() + 300, 860, 400) << "Ende" << "Punkt";
        QTest::newRow("links oben") << QRect(frei.left(), frei.top(), 200, 60) << "Anfang" << "Anfang";
    }

    void meldungSitztAufIhremPunkt()
    {
        QFETCH(QRect, fenster);
        QFETCH(QString, waagerecht);
        QFETCH(QString, senkrecht);
        const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint punkt = kav::meldung::position(fenster.x(), fenster.y(), fenster.width(), fenster.height());
        const auto ort = [](const QString& art, int amPunkt, int anfang, int ende) {
            return art == QLatin1String("Punkt") ? amPunkt : art == QLatin1String("Anfang") ? anfang : ende;
        };
        const auto passt = [&](const QRect& r) {
            return r.isValid()
                && r.topLeft()
                == QPoint(ort(waagerecht, punkt.x(), frei.left(), frei.right() + 1 - r.width()),
                          ort(senkrecht, punkt.y(), frei.top(), frei.bottom() + 1 - r.height()));
        };
        // The asking window, active, as the program's are when they ask.
        QWidget besitzer;
        besitzer.setWindowTitle(QStringLiteral("Besitzer"));
        besitzer.setGeometry(fenster);
        besitzer.show();
        besitzer.activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &besitzer, kWarten);

        // Looked at until it has lain there for a while: a box that moves on afterwards fails.
        QRect gesehen;
        int dortGesehen = 0;
        QElapsedTimer uhr;
        uhr.start();
        QTimer wache;
        connect(&wache, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            gesehen = xRahmen(box);
            dortGesehen = passt(gesehen) ? dortGesehen + 1 : 0;
            if (dortGesehen == 10 || uhr.elapsed() > kWarten)
                box->close();
        });
        wache.start(20);
        Meldung_Frage(fenster.x(), fenster.y(), fenster.width(), fenster.height(), kav::Meldungsart::Warnung,
                      QStringLiteral("Soll der Kunde wirklich gelöscht werden?"));
        QVERIFY2(passt(gesehen) && dortGesehen == 10,
                 qPrintable(QStringLiteral("frame %1, over %2").arg(text(gesehen), text(fenster))));
        QVERIFY(frei.contains(gesehen));
    }

    // The first dialog of a run shows about as fast as the next one: placing it does not wait
    // for an answer the window manager never gives (fluxbox, for windows it does not manage
    // yet). Each is clicked open in the real program; first and second by turns.
    void ersterDialogOhneWarten_data()
    {
        QTest::addColumn<QStringList>("reihenfolge");
        QTest::newRow("Kunde, dann Suche") << QStringList{"Neuer Kunde", "Kunden-Suche"};
        QTest::newRow("Suche, dann Kunde") << QStringList{"Kunden-Suche", "Neuer Kunde"};
    }

    void ersterDialogOhneWarten()
    {
        QFETCH(QStringList, reihenfolge);
        TestHome home;
        QVERIFY(leereDatenbankM1());
        FreeAppEnvironment();
        iniSchreiben(home.appDataPath() + "SELVARIN.INI", {"[Settings]", "xpos=0", "ypos=0"});
        iniSchreiben(home.appDataPath() + "M1/SELVARIN_KUNDVERW.INI",
                     {"[SettingsKundenEdit]", "xpos=600", "ypos=400", "[SettingsKundenSuche]", "xpos=600", "ypos=60"});

        ProgrammProzess programm;
        QVERIFY2(programm.bereit(), programm.log().constData());
        const QString pid = QString::number(programm.pid());
        const auto sichtbar = [&pid](const QString& titel) {
            return !xAusgabe("xdotool", {"search", "--all", "--onlyvisible", "--pid", pid, "--name", titel}).isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(sichtbar("^kavelindras$"), kWarten);
        QTest::qWait(300);
        // The main window lies borderless at 0, 0: its navigation buttons' middles, and the
        // dialogs' titles.
        const QMap<QString, QPair<QPoint, QString>> knoepfe{
            {"Neuer Kunde", {QPoint(380 + 80, 107 + 44 + 36), "^Kundendaten bearbeiten$"}},
            {"Kunden-Suche", {QPoint(20 + 80, 107 + 44 + 36), "^Kunden-Suche$"}},
        };
        QList<qint64> zeiten;
        for (const QString& name : reihenfolge) {
            const auto& [knopf, titel] = knoepfe.value(name);
            xAusgabe("xdotool", {"mousemove", QString::number(knopf.x()), QString::number(knopf.y())});
            QTest::qWait(100);
            QElapsedTimer uhr;
            uhr.start();
            xAusgabe("xdotool", {"click", "1"});
            while (!sichtbar(titel) && uhr.elapsed() < kWarten) {
            }
            QVERIFY2(sichtbar(titel), qPrintable(name));
            zeiten << uhr.elapsed();
            QTest::qWait(300);
        }
        qInfo("%s shown after %lld ms, %s after %lld ms", qPrintable(reihenfolge[0]), zeiten[0],
              qPrintable(reihenfolge[1]), zeiten[1]);
        QVERIFY2(zeiten[0] < 2 * zeiten[1],
                 qPrintable(QStringLiteral("%1 shown after %2 ms, %3 after %4 ms")
                                .arg(reihenfolge[0]).arg(zeiten[0]).arg(reihenfolge[1]).arg(zeiten[1])));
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

// A bare ctest may run where there is no X display: the tests are skipped there (ctest's
// skip code), saying what runs them.
int main(int argc, char** argv)
{
    if (!desktopDa())
        return 77;
    QApplication app(argc, argv);
    TestFensterDesktop test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fenster_desktop.moc"
