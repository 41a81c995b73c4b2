// On a real X server with a window manager (scripts/desktop-test): the borderless main
// window's header under the X server's own pointer and key events (XTest, through xdotool).
// A click or a tap sends its press and release at once; only a real window manager shows
// whether a move started on the press outlives the release and takes the next key or click.
#include "customers/kundensuche.h"
#include "database/daba.h"
#include "masterdata/mandantedit.h"
#include "settings/mandant.h"
#include "shell/helper_shell.h"
#include "shell/mainform.h"
#include "testsupport/testdb.h"
#include "testsupport/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace kavtest;

namespace {

constexpr int kWarten = 5000;  // ms for the window manager and the program to answer

void xdotool(const QStringList& argumente)
{
    xAusgabe(QStringLiteral("xdotool"), argumente);
}

QStringList zahlen(QPoint p)
{
    return {QString::number(p.x()), QString::number(p.y())};
}

// A click as a tap sends it: press and release at once, where the pointer is put.
void tippen(QPoint global)
{
    xdotool(QStringList{"mousemove"} + zahlen(global) + QStringList{"click", "1"});
}

QString text(QPoint p)
{
    return QStringLiteral("%1, %2").arg(p.x()).arg(p.y());
}

// What the main window took from the window system: its releases, and the pointer's last
// place while a button was held.
class Mauszeuge : public QObject {
public:
    Mauszeuge() { qApp->installEventFilter(this); }
    ~Mauszeuge() override { qApp->removeEventFilter(this); }
    int losgelassen = 0;
    QPoint gezogen;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!FRM_Main || o != FRM_Main->windowHandle())
            return false;
        if (e->type() == QEvent::MouseButtonRelease)
            ++losgelassen;
        else if (e->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(e)->buttons() != Qt::NoButton)
            gezogen = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        return false;
    }
};

// Calls `schritt` every 20 ms, also from within a modal dialog's own loop, until it returns
// true; after kWarten it gives up and calls `aufgeben`, which closes what is still open.
class Wache {
public:
    Wache(std::function<bool()> schritt, std::function<void()> aufgeben)
    {
        m_uhr.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this, schritt, aufgeben] {
            if (schritt()) {
                m_timer.stop();
            } else if (m_uhr.elapsed() > kWarten) {
                m_timer.stop();
                aufgeben();
            }
        });
        m_timer.start(20);
    }
    bool aktiv() const { return m_timer.isActive(); }

private:
    QElapsedTimer m_uhr;
    QTimer m_timer;
};

// The program with an empty database and its main window shown at 100, 100, where the
// window manager has put it.
struct Kopfzeilenlauf {
    TestHome home;
    Programmlauf lauf;

    bool starten(QPoint ort = QPoint(100, 100))
    {
        if (!leereDatenbankM1())
            return false;
        iniSchreiben(home.appDataPath() + "SELVARIN.INI",
                     {"[Settings]", QStringLiteral("xpos=%1").arg(ort.x()), QStringLiteral("ypos=%1").arg(ort.y())});
        // The customer dialog off the main window.
        iniSchreiben(home.appDataPath() + "M1/SELVARIN_KUNDVERW.INI", {"[SettingsKundenEdit]", "xpos=700", "ypos=500"});
        lauf.erstellen();
        return lauf.zeigen() && QTest::qWaitFor([ort] { return xOrt(FRM_Main) == ort; }, kWarten);
    }
};

// The middle of a control of the main window, on the screen as the X server shows it.
QPoint mitte(const QWidget* w)
{
    return xOrt(FRM_Main) + w->mapTo(FRM_Main, w->rect().center());
}

} // namespace

class TestKopfzeileDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useGermanLocale();
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY2(fensterverwalterLaeuft(), "no window manager on this display");
    }

    // A tap on a surface that drags the window moves nothing: the window stays when the
    // pointer goes on, and the next click does what it is meant for.
    void tippenBewegtNicht_data()
    {
        QTest::addColumn<QString>("flaeche");
        QTest::addColumn<QPoint>("punkt");  // in the main window
        QTest::newRow("Kopf") << "PAN_Header" << QPoint(300, 40);
        QTest::newRow("Logo") << "IMG_Logo" << QPoint(26, 26);
        QTest::newRow("Überschrift") << "LBL_Header" << QPoint(80, 24);
        QTest::newRow("Menüleiste") << "TB_Menu" << QPoint(450, 93);
        QTest::newRow("Navigation") << "PAN_Navigation" << QPoint(540, 130);
    }

    void tippenBewegtNicht()
    {
        QFETCH(QString, flaeche);
        QFETCH(QPoint, punkt);
        Kopfzeilenlauf k;
        QVERIFY(k.starten());
        QWidget* getroffen = FRM_Main->childAt(punkt);
        QVERIFY(getroffen);
        QCOMPARE(getroffen->objectName(), flaeche);
        Mauszeuge zeuge;
        tippen(xOrt(FRM_Main) + punkt);
        QTRY_COMPARE_WITH_TIMEOUT(zeuge.losgelassen, 1, kWarten);
        tippen(mitte(FRM_Main->BTN_KundenSuche));
        QTRY_VERIFY2_WITH_TIMEOUT(Dlg_KundenSuche->isVisible(), "the click on \"Kunden Suche\" was lost", kWarten);
        QCOMPARE(text(xOrt(FRM_Main)), text(QPoint(100, 100)));
    }

    // A tap on the tenant label opens the tenant dialog, and what is typed next lands in
    // "Firma"; Escape then closes the dialog.
    void tippenAufMandantLaesstTippen()
    {
        Kopfzeilenlauf k;
        QVERIFY(k.starten());
        auto* firma = Dlg_MandantEdit->findChild<QLineEdit*>(QStringLiteral("ED_Firma"));
        QVERIFY(firma);
        const QString vorher = GetMandant()->MandantData.Firma;
        bool getippt = false;
        Wache wache(
            [&] {
                if (getippt)
                    return !Dlg_MandantEdit->isVisible();
                if (QApplication::activeModalWidget() == Dlg_MandantEdit && Dlg_MandantEdit->isActiveWindow()
                    && firma->hasFocus()) {
                    getippt = true;
                    xdotool({"key", "End", "type", "Optik"});
                    xdotool({"key", "Escape"});
                }
                return false;
            },
            [] {
                if (Dlg_MandantEdit->isVisible())
                    Dlg_MandantEdit->BTN_SchliessenClick();
            });
        tippen(mitte(FRM_Main->LBL_Mandant));
        QTRY_VERIFY_WITH_TIMEOUT(!wache.aktiv(), 2 * kWarten);
        QVERIFY2(getippt, "the tenant dialog never had the focus in \"Firma\"");
        QCOMPARE(firma->text(), vorher + QStringLiteral("Optik"));
        QVERIFY2(!Dlg_MandantEdit->isVisible(), "Escape did not close the tenant dialog");
    }

    // A tap on the closing picture with a new customer not saved: the question is answered
    // by the next key or click, and the program ends.
    void tippenAufEndebildLaesstAntworten_data()
    {
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<bool>("gespeichert");
        QTest::newRow("Return") << "Return" << false;
        QTest::newRow("j") << "j" << true;
        QTest::newRow("Klick auf Ja") << "&Ja" << true;
    }

    void tippenAufEndebildLaesstAntworten()
    {
        QFETCH(QString, antwort);
        QFETCH(bool, gespeichert);
        Kopfzeilenlauf k;
        QVERIFY(k.starten());
        FRM_Main->BTN_NeuerKundeClick();
        QVERIFY(Daba->kunden_query.Modified());
        QSignalSpy geschlossen(FRM_Main, &TFRM_Main::geschlossen);
        QString frage;
        const auto offeneFrage = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); };
        Wache wache(
            [&] {
                QMessageBox* box = offeneFrage();
                if (!frage.isEmpty())
                    return !box;
                if (!box || !box->isActiveWindow())
                    return false;
                const auto knoepfe = box->buttons();
                const auto ja = std::find_if(knoepfe.cbegin(), knoepfe.cend(),
                                             [&](QAbstractButton* b) { return b->text() == antwort; });
                // Where the X server shows the box: the toolkit may not know yet where the
                // window manager put it.
                const QPoint ecke = xOrt(box);
                if (ja != knoepfe.cend() && ecke.isNull())
                    return false;
                frage = box->text().trimmed();
                if (ja != knoepfe.cend())
                    tippen(ecke + (*ja)->mapTo(box, (*ja)->rect().center()));
                else
                    xdotool({"key", antwort});
                return false;
            },
            [&] {
                if (QMessageBox* box = offeneFrage())
                    box->reject();
            });
        tippen(mitte(FRM_Main->IMG_Ende));
        QTRY_VERIFY_WITH_TIMEOUT(!wache.aktiv(), 2 * kWarten);
        QCOMPARE(frage, QStringLiteral("Sollen die Kundendaten gespeichert werden?"));
        QCOMPARE(geschlossen.size(), 1);
        QVERIFY(!FRM_Main->isVisible());
        QCOMPARE(isql(datenbankM1(), "SELECT 'Kunden: ' || COUNT(*) FROM KUNDENTAB;\n").contains("Kunden: 1"), gespeichert);
    }

    // A drag past the drag distance moves the window with the pointer, the point pressed
    // under it, until the release;
    // there it stays, the next click is taken, and closing writes that place.
    void ziehenBewegtBisZumLoslassen_data()
    {
        QTest::addColumn<QPoint>("ort");
        QTest::addColumn<QPoint>("punkt");
        QTest::addColumn<int>("taste");
        QTest::newRow("Kopf") << QPoint(100, 100) << QPoint(300, 40) << 1;
        QTest::newRow("Navigation") << QPoint(100, 100) << QPoint(540, 130) << 1;
        QTest::newRow("Kopf, rechte Taste") << QPoint(100, 100) << QPoint(300, 40) << 3;
        // Partly off the screen: a window manager keeps a window it is asked to move there
        // inside the screen, but not one it moves itself.
        QTest::newRow("Kopf, links teils hinaus") << QPoint(-100, 110) << QPoint(300, 40) << 1;
    }

    void ziehenBewegtBisZumLoslassen()
    {
        QFETCH(QPoint, ort);
        QFETCH(QPoint, punkt);
        QFETCH(int, taste);
        Kopfzeilenlauf k;
        QVERIFY(k.starten(ort));
        Mauszeuge zeuge;
        const QPoint start = xOrt(FRM_Main);
        const QPoint druck = start + punkt;
        const QPoint ab = druck + QPoint(20, 15);  // past the drag distance
        QVERIFY((ab - druck).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance());
        // Clear of the edges fluxbox snaps a moved window to.
        const QPoint ziel = druck + QPoint(200, 150);
        xdotool(QStringList{"mousemove"} + zahlen(druck) + QStringList{"mousedown", QString::number(taste)});
        xdotool(QStringList{"mousemove"} + zahlen(ab));
        QTRY_COMPARE_WITH_TIMEOUT(zeuge.gezogen, ab, kWarten);
        // The window goes with the pointer, the point pressed staying under it. A motion sent
        // before the window manager took the move over moves nothing there, so the pointer
        // wobbles until the window has followed.
        const QPoint mit = start + (ziel - druck);
        const auto gefolgt = [&] {
            if (xOrt(FRM_Main) == mit)
                return true;
            xdotool(QStringList{"mousemove"} + zahlen(ziel + QPoint(1, 0)) + QStringList{"mousemove"} + zahlen(ziel));
            return false;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(gefolgt(), qPrintable("window at " + text(xOrt(FRM_Main))), kWarten);
        xdotool({"mouseup", QString::number(taste)});
        tippen(mitte(FRM_Main->BTN_KundenSuche));
        QTRY_VERIFY2_WITH_TIMEOUT(Dlg_KundenSuche->isVisible(), "the click after the drag was lost", kWarten);
        const QPoint abgelegt = xOrt(FRM_Main);
        QCOMPARE(text(abgelegt), text(mit));
        QCOMPARE(text(FRM_Main->pos()), text(abgelegt));
        FRM_Main->close();
        const QString ini = k.home.appDataPath() + "SELVARIN.INI";
        QCOMPARE(text(QPoint(iniLesen(ini, "Settings", "xpos").toInt(), iniLesen(ini, "Settings", "ypos").toInt())),
                 text(abgelegt));
    }

    // A flick, as a touchpad sends it: press, moves past the drag distance and release in one
    // go. The test's own process runs the program and waits for xdotool meanwhile, so the
    // program sees the moves only after the button is up at the X server, as a busy one does.
    // The window goes the flick's way and stays there when the pointer goes on without a
    // button, and the next click is taken.
    void wischenLaesstLos_data()
    {
        QTest::addColumn<QPoint>("punkt");
        QTest::newRow("Kopf") << QPoint(300, 40);
        QTest::newRow("Navigation") << QPoint(540, 130);
    }

    void wischenLaesstLos()
    {
        QFETCH(QPoint, punkt);
        Kopfzeilenlauf k;
        QVERIFY(k.starten());
        Mauszeuge zeuge;
        const QPoint start = xOrt(FRM_Main);
        const QPoint druck = start + punkt;
        const QPoint weg(100, 80);
        QStringList wisch = QStringList{"mousemove"} + zahlen(druck) + QStringList{"mousedown", "1"};
        for (const QPoint schritt : {QPoint(20, 10), QPoint(60, 40), weg})
            wisch += QStringList{"mousemove"} + zahlen(druck + schritt);
        wisch += QStringList{"mouseup", "1"};
        xdotool(wisch);
        QTRY_COMPARE_WITH_TIMEOUT(zeuge.losgelassen, 1, kWarten);
        const QPoint ziel = start + weg;
        QTRY_COMPARE_WITH_TIMEOUT(text(xOrt(FRM_Main)), text(ziel), kWarten);
        QCOMPARE(text(FRM_Main->pos()), text(ziel));
        // The pointer goes on without a button, then clicks "Kunden Suche".
        xdotool(QStringList{"mousemove"} + zahlen(druck + weg + QPoint(150, 120)));
        tippen(mitte(FRM_Main->BTN_KundenSuche));
        QTRY_VERIFY2_WITH_TIMEOUT(Dlg_KundenSuche->isVisible(), "the click after the flick was lost", kWarten);
        QCOMPARE(text(xOrt(FRM_Main)), text(ziel));
    }
};

int main(int argc, char** argv)
{
    if (!desktopDa())
        return 77;
    QApplication app(argc, argv);
    TestKopfzeileDesktop test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kopfzeile_desktop.moc"
