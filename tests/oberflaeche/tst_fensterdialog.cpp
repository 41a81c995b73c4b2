/*
 * Tests the dialog base that stores its window state in an INI section, and the two functions that
 * place frames and message boxes on the screens' free areas. Each dialog test builds a TestHome,
 * may seed the section with raw bytes, and takes a dialog through FormCreate, zeigen, closing and
 * FormDestroy. It then rereads the section from disk to check what was written. The table-driven
 * tests give kav::erreichbarerRahmen and kav::freiliegenderRahmen a frame, a title or owner
 * rectangle and a list of free areas, and compare the rectangle that comes back. init frees the
 * shared environment and mandant objects before every test.
 */
#include "settings/appenvironment.h"
#include "oberflaeche/fensterdialog.h"
#include "oberflaeche/fensterrahmen.h"
#include "settings/inisettings.h"
#include "settings/mandant.h"
#include "testsupport/scriptedboxes.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QtTest>

namespace {

// Path of the INI file the Dialog below is built for, under AppDataPath of the current
// environment; tests write raw bytes into it to seed the section and read it back through gelesen.
QString fensterdatei()
{
    return GetAppEnvironment()->AppDataPath() + "M1/SELVARIN_KUNDVERW.INI";
}

// Reads the section anew from the file, so assertions see what actually reached the disk rather
// than the dialog's own INIWinObject.
TINIWindowsObject gelesen()
{
    return TINIWindowsObject(fensterdatei(), QStringLiteral("SettingsKundenList"));
}

// Uses the same file name and section that fensterdatei and gelesen use; the Groesse argument
// chooses between a resizable and a fixed-size dialog.
struct Dialog : TFensterDialog {
    explicit Dialog(Groesse g = Groesse::Veraenderbar)
        : TFensterDialog(QStringLiteral("SELVARIN_KUNDVERW.INI"), QStringLiteral("SettingsKundenList"), g)
    {
        // Gives the laid-out 400 by 300 that a stored width or height of 0 leaves in place, as
        // zeroKeepsTheLaidOutDimension checks.
        resize(400, 300);
    }
};

} // namespace

class TstFensterdialog : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, so no environment or mandant object is carried over from
    // the previous test's TestHome.
    void init() { FreeAppEnvironment(); FreeMandantObjects(); }

    void statusFollowsShowingAndClosingAndIsWrittenAtTheEnd()
    {
        kavtest::TestHome home;
        // Nothing is seeded in this test, so the M1 directory is created here for FormDestroy to
        // write into.
        QDir().mkpath(home.appDataPath() + "M1");
        {
            // Fixed size: the checks below expect width and height written as 0 for such a dialog,
            // while position and status are still stored.
            Dialog d(Dialog::Groesse::Fest);
            d.FormCreate();
            d.zeigen();
            QCOMPARE(d.INIWinObject()->Get_status(), 1);
            // Escape hides the dialog and the status drops to 0; showing it again sets it back,
            // which is what FormDestroy stores below.
            QTest::keyClick(&d, Qt::Key_Escape);
            QVERIFY(!d.isVisible());
            QCOMPARE(d.INIWinObject()->Get_status(), 0);
            d.zeigen();
            d.move(30, 40);
            d.FormDestroy();  // still shown at the end: stays "open"
        }
        // The dialog has been destroyed with its scope, so only what was written to the file is
        // compared.
        const TINIWindowsObject f = gelesen();
        QCOMPARE(f.Get_xpos(), 30);
        QCOMPARE(f.Get_ypos(), 40);
        QCOMPARE(f.Get_width(), 0);
        QCOMPARE(f.Get_height(), 0);
        QCOMPARE(f.Get_status(), 1);
    }

    // The stored size is the outer one: a dialog reopened at its stored size writes the same
    // size back, run after run, instead of growing by its frame each time.
    void outerSizeSurvivesRuns()
    {
        kavtest::TestHome home;
        kavtest::writeBytes(fensterdatei(), "[SettingsKundenList]\r\nwidth=900\r\nheight=600\r\n");
        // Two runs: the second reads what the first wrote, so any frame added on top of the stored
        // size would show as a width above 900 in the second pass.
        for (int lauf = 0; lauf < 2; ++lauf) {
            Dialog d;
            d.FormCreate();
            d.zeigen();
            // The stored 900 by 600 is applied to frameGeometry, the size including the window
            // frame, not to the client area.
            QCOMPARE(d.frameGeometry().size(), QSize(900, 600));
            d.FormDestroy();
            QCOMPARE(gelesen().Get_width(), 900);
            QCOMPARE(gelesen().Get_height(), 600);
        }
    }

    void zeroKeepsTheLaidOutDimension()
    {
        kavtest::TestHome home;
        // Width 0 keeps the 400 set in Dialog's constructor, which d.width() shows; height 500 is
        // applied as the outer frame height, so it is read from frameGeometry.
        kavtest::writeBytes(fensterdatei(), "[SettingsKundenList]\r\nwidth=0\r\nheight=500\r\n");
        Dialog d;
        d.FormCreate();
        d.zeigen();
        QCOMPARE(d.width(), 400);
        QCOMPARE(d.frameGeometry().height(), 500);
    }

    // Not shown in a run: no frame was measured, the stored size goes back as it was read.
    void unshownResizableDialogWritesBackWhatItRead()
    {
        kavtest::TestHome home;
        kavtest::writeBytes(fensterdatei(), "[SettingsKundenList]\r\nxpos=7\r\nypos=8\r\nwidth=0\r\nheight=700\r\n");
        {
            // Created and destroyed without zeigen: the width of 0 is written back as 0, not
            // replaced by the laid-out 400, and the position 7, 8 stays.
            Dialog d;
            d.FormCreate();
            d.FormDestroy();
        }
        const TINIWindowsObject f = gelesen();
        QCOMPARE(QList<int>({f.Get_xpos(), f.Get_ypos(), f.Get_width(), f.Get_height()}), QList<int>({7, 8, 0, 700}));
    }

    // A window opens where it can be grabbed: stored values stay while its title bar's full
    // height (of a borderless window's 80-pixel header: 20 pixels) and 100 pixels of its
    // width lie on the screens' free areas, its close button past an edge or not; otherwise
    // it comes onto the area it mostly lies on, moved just far enough for that much to lie
    // there, across and down each on its own. A window larger than that area shrinks to it
    // and lies wholly on it.
    void titleBarReachable_data()
    {
        // rahmen is the outer frame, titel the height of its title bar or header, flaechen the
        // free areas of all screens; erwartet is what erreichbarerRahmen must return.
        QTest::addColumn<QRect>("rahmen");
        QTest::addColumn<int>("titel");
        QTest::addColumn<int>("griff");  // 0: the whole title bar
        QTest::addColumn<QList<QRect>>("flaechen");
        QTest::addColumn<QRect>("erwartet");

        // The vertical limits in most rows come from this 1000, not from the 1024 of the full
        // screens links and ganz.
        const QRect bildschirm(0, 0, 1280, 1000);  // free area above a task bar
        const QRect links(-1280, 0, 1280, 1024);
        const QRect ganz(0, 0, 1280, 1024);
        QTest::newRow("on the screen") << QRect(100, 80, 900, 560) << 20 << 0 << QList<QRect>{bildschirm}
                                       << QRect(100, 80, 900, 560);
        // 380 + 900 = 1280 ends exactly on the right edge, so the frame stays.
        QTest::newRow("right edge exactly") << QRect(380, 0, 900, 560) << 20 << 0 << QList<QRect>{bildschirm}
                                            << QRect(380, 0, 900, 560);
        // The bar spans y 900 to 920, inside the area ending at 1000, so the part of the window
        // hanging below does not count.
        QTest::newRow("window below the free area, title bar on it")
            << QRect(100, 900, 900, 560) << 20 << 0 << QList<QRect>{bildschirm} << QRect(100, 900, 900, 560);
        QTest::newRow("on a screen left of the primary one") << QRect(-1000, 100, 800, 600) << 20 << 0
                                                              << QList<QRect>{links, bildschirm} << QRect(-1000, 100, 800, 600);
        QTest::newRow("across two screens") << QRect(-400, 100, 800, 600) << 20 << 0 << QList<QRect>{links, bildschirm}
                                            << QRect(-400, 100, 800, 600);
        // On the right-hand area alone the frame from -1000 to -200 lies on nothing; moved right
        // just far enough, its right edge ends at 100, so x = 100 - 800 = -700.
        QTest::newRow("the screen on the left removed") << QRect(-1000, 100, 800, 600) << 20 << 0
                                                         << QList<QRect>{bildschirm} << QRect(-700, 100, 800, 600);
        // From x 1250 only 30 pixels of the bar lie left of 1280; x 1180 leaves exactly 100.
        QTest::newRow("close button off the right") << QRect(1250, 100, 900, 560) << 20 << 0 << QList<QRect>{bildschirm}
                                                     << QRect(1180, 100, 900, 560);
        QTest::newRow("close button past the right, bar to grab") << QRect(410, 100, 900, 560) << 20 << 0
                                                                   << QList<QRect>{bildschirm} << QRect(410, 100, 900, 560);
        QTest::newRow("100 pixels of the bar on the screen") << QRect(1180, 100, 900, 560) << 20 << 0
                                                              << QList<QRect>{bildschirm} << QRect(1180, 100, 900, 560);
        // 1280 - 1181 = 99 pixels, one short, so the frame moves one pixel left.
        QTest::newRow("99 pixels of the bar on the screen") << QRect(1181, 100, 900, 560) << 20 << 0
                                                             << QList<QRect>{bildschirm} << QRect(1180, 100, 900, 560);
        QTest::newRow("99 pixels of a list 800 wide") << QRect(1181, 300, 800, 561) << 20 << 0
                                                       << QList<QRect>{bildschirm} << QRect(1180, 300, 800, 561);
        // The right edge is at -801 + 900 = 99, one short of 100, so the frame moves one pixel
        // right.
        QTest::newRow("99 pixels on the left") << QRect(-801, 100, 900, 560) << 20 << 0 << QList<QRect>{bildschirm}
                                               << QRect(-800, 100, 900, 560);
        QTest::newRow("left part of the bar off the screen") << QRect(-700, 100, 900, 560) << 20 << 0
                                                              << QList<QRect>{bildschirm} << QRect(-700, 100, 900, 560);
        QTest::newRow("narrow window, bar wholly on the screen") << QRect(1200, 100, 80, 60) << 20 << 0
                                                                  << QList<QRect>{bildschirm} << QRect(1200, 100, 80, 60);
        // A window 80 wide has fewer than 100 pixels of bar, so the whole bar must fit: its right
        // edge at 1330 comes back to 1280, x = 1280 - 80 = 1200.
        QTest::newRow("narrow window, bar partly off") << QRect(1250, 100, 80, 60) << 20 << 0
                                                        << QList<QRect>{bildschirm} << QRect(1200, 100, 80, 60);
        // Only the vertical position changes: the 20-pixel bar starting at -10 must lie wholly
        // inside, so y becomes 0 and x stays.
        QTest::newRow("title bar half above") << QRect(300, -10, 900, 560) << 20 << 0 << QList<QRect>{bildschirm}
                                              << QRect(300, 0, 900, 560);
        // Corrected across and down separately: x to 1180 for 100 pixels, y from -50 to 0.
        QTest::newRow("title bar above and off the right") << QRect(1250, -50, 900, 560) << 20 << 0
                                                            << QList<QRect>{bildschirm} << QRect(1180, 0, 900, 560);
        // The bar from 990 to 1010 crosses the area's bottom at 1000, so y moves up to 1000 - 20 =
        // 980.
        QTest::newRow("title bar under the task bar") << QRect(300, 990, 900, 560) << 20 << 0 << QList<QRect>{bildschirm}
                                                      << QRect(300, 980, 900, 560);
        // This free area starts at y 30, so a 24-pixel bar at y 10 moves down to 30.
        QTest::newRow("below a task bar at the top") << QRect(100, 10, 400, 300) << 24 << 0
                                                     << QList<QRect>{QRect(0, 30, 1280, 994)} << QRect(100, 30, 400, 300);
        // Both sides exceed the area, so the frame becomes the area itself in position and size.
        QTest::newRow("larger than the screen") << QRect(-5, -24, 1480, 1124) << 24 << 0 << QList<QRect>{bildschirm}
                                                << bildschirm;
        QTest::newRow("larger than the screen, bar on it") << QRect(40, 30, 3000, 2000) << 24 << 0
                                                           << QList<QRect>{bildschirm} << bildschirm;
        // Only the height exceeds 1000: it shrinks to 1000 and y goes to 0, while x and the width
        // of 800 stay.
        QTest::newRow("taller than the free area") << QRect(100, 50, 800, 1100) << 24 << 0 << QList<QRect>{bildschirm}
                                                   << QRect(100, 0, 800, 1000);
        QTest::newRow("wider than the free area, right part off") << QRect(600, 200, 1300, 500) << 24 << 0
                                                                  << QList<QRect>{bildschirm} << QRect(0, 200, 1280, 500);
        // Lying on no area at all, the frame still ends on the right-hand area, at its top and
        // with 100 pixels left of its right edge: x = 1280 - 100 = 1180.
        QTest::newRow("far off every screen") << QRect(5000, -3000, 400, 300) << 20 << 0
                                              << QList<QRect>{links, bildschirm} << QRect(1180, 0, 400, 300);
        // A title height of 0 leaves the frame as given, even partly off the area.
        QTest::newRow("no title bar") << QRect(-40, -30, 400, 300) << 0 << 0 << QList<QRect>{bildschirm}
                                      << QRect(-40, -30, 400, 300);
        // The borderless main window, by its header.
        QTest::newRow("header partly above the top") << QRect(300, -30, 560, 350) << 80 << 20 << QList<QRect>{ganz}
                                                     << QRect(300, -30, 560, 350);
        // With griff 20 of an 80-pixel header: from y 964 the header reaches 1044 on a 1024
        // screen, 60 pixels stay on it, so nothing moves.
        QTest::newRow("header partly below the bottom") << QRect(300, 964, 560, 350) << 80 << 20 << QList<QRect>{ganz}
                                                        << QRect(300, 964, 560, 350);
        QTest::newRow("header above a task bar, 20 pixels") << QRect(300, 980, 560, 350) << 80 << 20
                                                             << QList<QRect>{bildschirm} << QRect(300, 980, 560, 350);
        QTest::newRow("header above a task bar, 19 pixels") << QRect(300, 981, 560, 350) << 80 << 20
                                                             << QList<QRect>{bildschirm} << QRect(300, 980, 560, 350);
        // The header from -60 to 20 has exactly 20 pixels on the screen; at -61 only 19 remain, so
        // it moves down to -60.
        QTest::newRow("header 20 pixels below the top") << QRect(300, -60, 560, 350) << 80 << 20 << QList<QRect>{ganz}
                                                        << QRect(300, -60, 560, 350);
        QTest::newRow("header 19 pixels below the top") << QRect(300, -61, 560, 350) << 80 << 20 << QList<QRect>{ganz}
                                                        << QRect(300, -60, 560, 350);
        QTest::newRow("header 99 pixels on the right") << QRect(1181, 100, 560, 350) << 80 << 20 << QList<QRect>{ganz}
                                                       << QRect(1180, 100, 560, 350);
        // Each axis on its own: x to 100 - 560 = -460 for 100 pixels at the left edge, y to 1000 -
        // 20 = 980 for 20 header pixels above the bottom.
        QTest::newRow("header off the bottom left") << QRect(-2000, 1500, 560, 350) << 80 << 20 << QList<QRect>{bildschirm}
                                                    << QRect(-460, 980, 560, 350);
    }

    void titleBarReachable()
    {
        QFETCH(QRect, rahmen);
        QFETCH(int, titel);
        QFETCH(int, griff);
        QFETCH(QList<QRect>, flaechen);
        QFETCH(QRect, erwartet);
        QCOMPARE(kav::erreichbarerRahmen(rahmen, titel, flaechen, griff), erwartet);
    }

    // A message box stays where it was put while it lies wholly on the screens' free areas;
    // else it comes, moved just far enough, wholly onto the area its window mostly lies on.
    void boxOnTheFreeArea_data()
    {
        // box is the message box frame, eigner the frame of the window it belongs to, which picks
        // the area when the box has to move.
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QRect>("eigner");
        QTest::addColumn<QList<QRect>>("flaechen");
        QTest::addColumn<QRect>("erwartet");

        const QRect bildschirm(0, 0, 1280, 998);  // free area above a task bar
        const QRect links(-1280, 0, 1280, 1024);
        QTest::newRow("on the free area") << QRect(430, 300, 385, 129) << QRect(300, 250, 560, 350)
                                          << QList<QRect>{bildschirm} << QRect(430, 300, 385, 129);
        // 895 + 385 = 1280 and 869 + 129 = 998: touching both edges still counts as wholly on the
        // area.
        QTest::newRow("at its edges exactly") << QRect(895, 869, 385, 129) << QRect(800, 800, 560, 350)
                                              << QList<QRect>{bildschirm} << QRect(895, 869, 385, 129);
        // The bottom at 895 + 129 = 1024 passes 998, so y becomes 998 - 129 = 869 and x stays.
        QTest::newRow("buttons under the task bar") << QRect(430, 895, 385, 129) << QRect(300, 850, 560, 350)
                                                    << QList<QRect>{bildschirm} << QRect(430, 869, 385, 129);
        QTest::newRow("below the list's window, low on the screen") << QRect(580, 930, 300, 129)
                                                                     << QRect(300, 700, 860, 561) << QList<QRect>{bildschirm}
                                                                     << QRect(580, 869, 300, 129);
        QTest::newRow("wholly below the screen") << QRect(430, 1100, 385, 129) << QRect(300, 1050, 560, 350)
                                                 << QList<QRect>{bildschirm} << QRect(430, 869, 385, 129);
        QTest::newRow("above and left of the screen") << QRect(-50, -20, 385, 129) << QRect(0, 0, 200, 60)
                                                      << QList<QRect>{bildschirm} << QRect(0, 0, 385, 129);
        QTest::newRow("off the right") << QRect(1100, 400, 385, 129) << QRect(1000, 300, 560, 350)
                                       << QList<QRect>{bildschirm} << QRect(895, 400, 385, 129);
        QTest::newRow("on the screen on the left") << QRect(-400, 400, 385, 129) << QRect(-600, 300, 560, 350)
                                                   << QList<QRect>{links, bildschirm} << QRect(-400, 400, 385, 129);
        QTest::newRow("across two screens") << QRect(-150, 400, 385, 129) << QRect(-300, 300, 560, 350)
                                            << QList<QRect>{links, bildschirm} << QRect(-150, 400, 385, 129);
        // The owner spans -400 to 160, 400 pixels on the left screen against 160 on the right, so
        // the box goes onto the left one: x = 0 - 385 = -385, y = 1024 - 129 = 895.
        QTest::newRow("window mostly on the left screen, box under the task bar")
            << QRect(-150, 900, 385, 129) << QRect(-400, 800, 560, 350) << QList<QRect>{links, bildschirm}
            << QRect(-385, 895, 385, 129);
        // An owner on no area still yields a place, here the bottom right corner of the right-hand
        // area.
        QTest::newRow("window off every screen") << QRect(3000, 2000, 385, 129) << QRect(2900, 1900, 560, 350)
                                                 << QList<QRect>{links, bildschirm} << QRect(895, 869, 385, 129);
        // An empty owner rectangle still lets the box move onto the free area, here the only one.
        QTest::newRow("no window given") << QRect(1100, 400, 385, 129) << QRect() << QList<QRect>{bildschirm}
                                         << QRect(895, 400, 385, 129);
        // Unlike erreichbarerRahmen, a box larger than the area keeps its size and goes to the
        // area's top left corner.
        QTest::newRow("larger than the free area") << QRect(100, 100, 1400, 1100) << QRect(0, 0, 560, 350)
                                                   << QList<QRect>{bildschirm} << QRect(0, 0, 1400, 1100);
        // With no areas at all the box comes back unchanged.
        QTest::newRow("no screen") << QRect(430, 1100, 385, 129) << QRect(300, 1050, 560, 350) << QList<QRect>{}
                                   << QRect(430, 1100, 385, 129);
    }

    void boxOnTheFreeArea()
    {
        QFETCH(QRect, box);
        QFETCH(QRect, eigner);
        QFETCH(QList<QRect>, flaechen);
        QFETCH(QRect, erwartet);
        QCOMPARE(kav::freiliegenderRahmen(box, eigner, flaechen), erwartet);
    }

    void unreadableSectionKeepsPositionAndWritesNothing()
    {
        kavtest::TestHome home;
        // The value of xpos is not a number, so reading the section fails.
        const QByteArray vorher = "[SettingsKundenList]\r\nxpos=links\r\n";
        kavtest::writeBytes(fensterdatei(), vorher);
        // Message boxes go to ScriptedBoxes for this test, so none waits for a user.
        kavtest::ScriptedBoxes boxen;
        Dialog d;
        // The position is set before FormCreate, so the check after the failure shows that the
        // unreadable section moved nothing.
        d.move(12, 34);
        QVERIFY_THROWS_EXCEPTION(std::exception, d.FormCreate());
        // After the throw the dialog has no INIWinObject, yet zeigen, close and FormDestroy below
        // must still run, and the file's bytes must stay as they were.
        QVERIFY(!d.INIWinObject());
        QCOMPARE(d.pos(), QPoint(12, 34));
        d.zeigen();
        d.close();
        d.FormDestroy();
        QCOMPARE(kavtest::readBytes(fensterdatei()), vorher);
    }
};

QTEST_MAIN(TstFensterdialog)
#include "tst_fensterdialog.moc"
