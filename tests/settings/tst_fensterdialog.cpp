/*
 * Tests TFensterDialog, which FormCreate fills with position, size and shown state from the
 * SettingsKundenList section of the tenant-1 SELVARIN_KUNDVERW.INI and which FormDestroy writes
 * back. Each test makes its own TestHome and rereads the stored values through a new
 * TINIWindowsObject from gelesen. init frees the app environment and the mandant objects so that
 * paths follow the new home.
 */
#include "settings/appenvironment.h"
#include "settings/fensterdialog.h"
#include "settings/inisettings.h"
#include "settings/mandant.h"
#include "testsupport/scriptedboxes.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QtTest>

namespace {

QString fensterdatei()
{
    // The tests expect the bare file name passed by Dialog to resolve to this path in the tenant-1
    // folder.
    return GetAppEnvironment()->AppDataPath() + "M1/SELVARIN_KUNDVERW.INI";
}

TINIWindowsObject gelesen()
{
    return TINIWindowsObject(fensterdatei(), QStringLiteral("SettingsKundenList"));
}

struct Dialog : TFensterDialog {
    explicit Dialog(Groesse g = Groesse::Veraenderbar)
        : TFensterDialog(QStringLiteral("SELVARIN_KUNDVERW.INI"), QStringLiteral("SettingsKundenList"), g)
    {
        // 400x300 is the laid-out size that a stored width or height of 0 leaves in place.
        resize(400, 300);
    }
};

} // namespace

class TstFensterdialog : public QObject {
    Q_OBJECT
private slots:
    void init() { FreeAppEnvironment(); FreeMandantObjects(); }

    void statusFollowsShowingAndClosingAndIsWrittenAtTheEnd()
    {
        kavtest::TestHome home;
        QDir().mkpath(home.appDataPath() + "M1");
        {
            Dialog d(Dialog::Groesse::Fest);
            d.FormCreate();
            d.zeigen();
            QCOMPARE(d.INIWinObject()->Get_status(), 1);
            QTest::keyClick(&d, Qt::Key_Escape);
            QVERIFY(!d.isVisible());
            // Status follows visibility: 1 while shown and 0 once Escape has hidden the dialog.
            QCOMPARE(d.INIWinObject()->Get_status(), 0);
            d.zeigen();
            d.move(30, 40);
            // The stored values are read only after the dialog is gone, and a fixed-size dialog
            // stores 0 for both width and height.
            d.FormDestroy();  // still shown at the end: stays "open"
        }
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
        for (int lauf = 0; lauf < 2; ++lauf) {
            Dialog d;
            d.FormCreate();
            d.zeigen();
            // The stored 900x600 is applied to the frame, not the client area, so writing back the
            // frame size keeps it at 900x600 on the next run.
            QCOMPARE(d.frameGeometry().size(), QSize(900, 600));
            d.FormDestroy();
            QCOMPARE(gelesen().Get_width(), 900);
            QCOMPARE(gelesen().Get_height(), 600);
        }
    }

    void zeroKeepsTheLaidOutDimension()
    {
        kavtest::TestHome home;
        kavtest::writeBytes(fensterdatei(), "[SettingsKundenList]\r\nwidth=0\r\nheight=500\r\n");
        Dialog d;
        d.FormCreate();
        d.zeigen();
        QCOMPARE(d.width(), 400);
        // The width of 0 leaves the 400 from resize, while the height of 500 applies to the frame.
        QCOMPARE(d.frameGeometry().height(), 500);
    }

    // Not shown in a run: no frame was measured, the stored size goes back as it was read.
    void unshownResizableDialogWritesBackWhatItRead()
    {
        kavtest::TestHome home;
        kavtest::writeBytes(fensterdatei(), "[SettingsKundenList]\r\nxpos=7\r\nypos=8\r\nwidth=0\r\nheight=700\r\n");
        {
            Dialog d;
            d.FormCreate();
            d.FormDestroy();
        }
        const TINIWindowsObject f = gelesen();
        // Position and size are written back as read, including the 0 width.
        QCOMPARE(QList<int>({f.Get_xpos(), f.Get_ypos(), f.Get_width(), f.Get_height()}), QList<int>({7, 8, 0, 700}));
    }

    void unreadableSectionKeepsPositionAndWritesNothing()
    {
        kavtest::TestHome home;
        const QByteArray vorher = "[SettingsKundenList]\r\nxpos=links\r\n";
        kavtest::writeBytes(fensterdatei(), vorher);
        kavtest::ScriptedBoxes boxen;
        Dialog d;
        d.move(12, 34);
        // "links" is not a number, so FormCreate throws and leaves no settings object.
        QVERIFY_THROWS_EXCEPTION(std::exception, d.FormCreate());
        QVERIFY(!d.INIWinObject());
        QCOMPARE(d.pos(), QPoint(12, 34));
        d.zeigen();
        d.close();
        d.FormDestroy();
        // With no settings object, FormDestroy leaves the file byte for byte as it was.
        QCOMPARE(kavtest::readBytes(fensterdatei()), vorher);
    }
};

// The dialogs need widgets, so a full QApplication is created.
QTEST_MAIN(TstFensterdialog)
#include "tst_fensterdialog.moc"
