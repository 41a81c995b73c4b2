/*
 * Tests the print preview dialog TDlg_Druckvorschau without a real printer. The shared printer
 * from kav::druck::Drucker() writes into PDF files in a temporary folder, and a Druckerdialoge
 * subclass installed through setzeDruckerdialoge answers the print and setup dialogs. The PDFs are
 * read back for their words and QR content. Each test builds its own TestHome or Laden, and most
 * create the tenant folder M1 so the settings INI can be written. Dialogs are used between
 * FormCreate and FormDestroy, and cleanup calls FreeMandantObjects after every test.
 */
#include "database/helper_laden.h"
#include "helper_pdf.h"
#include "oberflaeche/anwendung.h"
#include "oberflaeche/bilder.h"
#include "printing/druckerdialoge.h"
#include "printing/druckvorschaudialog.h"
#include "printing/qrencoder.h"
#include "settings/appenvironment.h"
#include "settings/inisettings.h"
#include "settings/mandant.h"
#include "testsupport/scriptedboxes.h"
#include "testsupport/testsupport.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrinter>
#include <QToolButton>
#include <QtTest>

namespace {

// Answers the printer dialogs: the print dialog may switch the paper, as a user can.
class Dialoge : public kav::druck::Druckerdialoge {
public:
    // Records whether a page range was offered and switches the paper if the test asked for it. It
    // then answers with the whole range erste..letzte, as a user confirming the dialog would.
    bool drucken(QPrinter& d, QWidget*, int erste, int letzte, bool bereich, int& von, int& bis) override
    {
        bereichAngeboten = bereich;
        if (neuesPapier)
            d.setPageSize(*neuesPapier);
        von = erste;
        bis = letzte;
        return true;
    }
    // Always answers A5 and confirms. newPaperNewBounds relies on this: 148 x 210 mm less 10 mm
    // each side gives the bottom right corner 13800, 20000.
    bool einrichten(QPrinter& d, QWidget*) override
    {
        d.setPageSize(QPageSize(QPageSize::A5));
        return true;
    }
    // Starts true, so false can only come from a call to drucken with bereich false.
    bool bereichAngeboten = true;
    // Left empty, the printer keeps its paper.
    std::optional<QPageSize> neuesPapier;
};

// Settings INI of tenant M1 in the test home. It exists only once the dialog has written a changed
// choice.
QString einstellDatei(const kavtest::TestHome& home)
{
    return home.appDataPath() + QStringLiteral("M1/SELVARIN_EINSTELL.INI");
}

} // namespace

class TstDruckvorschau : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Points the shared printer at a PDF file and presses print. The dialogs are installed only
    // around the click and cleared again before the caller's object can go out of scope.
    QString druckeVorschau(TDlg_Druckvorschau& dlg, Dialoge& dialoge, const QString& name)
    {
        const QString pdf = m_dir.filePath(name);
        QPrinter& d = kav::druck::Drucker();
        d.setOutputFormat(QPrinter::PdfFormat);
        d.setOutputFileName(pdf);
        kav::druck::setzeDruckerdialoge(&dialoge);
        dlg.BTN_DruckenClick();
        kav::druck::setzeDruckerdialoge(nullptr);
        return pdf;
    }

private slots:
    // The expected message texts are German, so the German locale is set once for every test.
    void initTestCase() { kavtest::useGermanLocale(); }
    void cleanup() { FreeMandantObjects(); }

    // A new dialog starts at 100 % in the free zoom state. One step in gives 110, and the steps
    // stop at 1000 and at 10.
    void zoomStepsLimitsAndFitCycle()
    {
        kavtest::TestHome home;
        QDir().mkpath(home.appDataPath() + QStringLiteral("M1"));
        TDlg_Druckvorschau dlg;
        dlg.FormCreate();
        dlg.show();
        TPrintPreview* pp = dlg.PrintPreview;
        QCOMPARE(pp->Zoom(), 100);
        QCOMPARE(pp->ZoomState(), TPrintPreview::zsZoomOther);
        dlg.TB_ZoomInClick();
        QCOMPARE(pp->Zoom(), 110);
        // Far more clicks than needed, so the test shows the zoom is clamped and the button at the
        // limit is disabled.
        for (int i = 0; i < 100; ++i)
            dlg.TB_ZoomInClick();
        QCOMPARE(pp->Zoom(), 1000);
        QVERIFY(!dlg.TB_ZoomIn->isEnabled());
        QVERIFY(dlg.TB_ZoomOut->isEnabled());
        for (int i = 0; i < 200; ++i)
            dlg.TB_ZoomOutClick();
        QCOMPARE(pp->Zoom(), 10);
        QVERIFY(!dlg.TB_ZoomOut->isEnabled());
        QVERIFY(dlg.TB_ZoomIn->isEnabled());

        // Any zoom but 100 returns to 100; from 100 width, height, whole page, 100.
        dlg.TB_ZoomOrgClick();
        QCOMPARE(pp->Zoom(), 100);
        dlg.TB_ZoomOrgClick();
        QCOMPARE(pp->ZoomState(), TPrintPreview::zsZoomToWidth);
        // Kept so the whole-page zoom can be checked to be no larger than the width fit.
        const int breite = pp->Zoom();
        // Whole percents: the page fills the width to within one percent.
        QVERIFY(pp->Blatt()->width() <= pp->viewport()->width());
        // Integer arithmetic. The 98 % tolerance allows for zoom being whole percents, so the page
        // may fall slightly short of the viewport.
        QVERIFY(pp->Blatt()->width() >= pp->viewport()->width() * 98 / 100);
        dlg.TB_ZoomOrgClick();
        QCOMPARE(pp->ZoomState(), TPrintPreview::zsZoomToHeight);
        QVERIFY(pp->Blatt()->height() <= pp->viewport()->height());
        QVERIFY(pp->Blatt()->height() >= pp->viewport()->height() * 98 / 100);
        dlg.TB_ZoomOrgClick();
        QCOMPARE(pp->ZoomState(), TPrintPreview::zsZoomToFit);
        QVERIFY(pp->Zoom() <= breite);
        dlg.TB_ZoomOrgClick();
        QCOMPARE(pp->ZoomState(), TPrintPreview::zsZoomOther);
        QCOMPARE(pp->Zoom(), 100);
        dlg.close();
        dlg.FormDestroy();
    }

    // The toolbar shows the program's own pictures, whatever icon theme the desktop has.
    void toolbarPicturesAreTheProgramsOwn()
    {
        // A theme name with no icons, so any icon found must come from the program's own drawings.
        QIcon::setThemeName(QStringLiteral("kein-thema"));
        kavtest::TestHome home;
        TDlg_Druckvorschau dlg;
        const struct {
            QToolButton* knopf;
            kav::bilder::Motiv motiv;
        } knoepfe[] = {{dlg.TB_ZoomIn, kav::bilder::Motiv::LupePlus},
                       {dlg.TB_ZoomOut, kav::bilder::Motiv::LupeMinus},
                       {dlg.TB_ZoomOrg, kav::bilder::Motiv::SeiteGanz}};
        for (const auto& k : knoepfe) {
            QVERIFY(!k.knopf->icon().isNull());
            // Both sides go to ARGB32 so the comparison is of pixels and not of image formats.
            const QImage gezeigt = k.knopf->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(gezeigt, kav::bilder::zeichnen(k.motiv, 32).toImage().convertToFormat(QImage::Format_ARGB32));
        }
    }

    // Qt's own print and page-setup dialogs speak German.
    void qtDialogsAreGerman()
    {
        // The German titles exist only once the Qt translations have loaded, so loading must
        // succeed first.
        QVERIFY(kav::qtUebersetzungLaden());
        QPrinter drucker;
        QPrintDialog druck(&drucker);
        QCOMPARE(druck.windowTitle(), QStringLiteral("Drucken"));
        QPageSetupDialog seite(&drucker);
        QCOMPARE(seite.windowTitle(), QStringLiteral("Seite einrichten"));
        QDialogButtonBox knoepfe(QDialogButtonBox::Cancel);
        QCOMPARE(knoepfe.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    }

    // Every change of paper or QR choice is written to the INI at once. The test reads it back
    // from disk, where the blank sheet stores 1 and the letter paper stores 2.
    void paperAndQrChoicesAreStored()
    {
        kavtest::TestHome home;
        QDir().mkpath(home.appDataPath() + QStringLiteral("M1"));
        TDlg_Druckvorschau dlg;
        dlg.FormCreate();
        // The order dialog's print command sets the stored choices (blank sheet, no QR).
        dlg.RB_LeeresBlatt->setChecked(true);
        dlg.CHK_QRCodeDrucken->setChecked(false);
        // Selecting the paper already chosen writes nothing.
        QVERIFY(!QFile::exists(einstellDatei(home)));

        // Medium 2 holds in the in-memory configuration, and the radio buttons stay exclusive.
        dlg.RB_Briefpapier->setChecked(true);
        QCOMPARE(int(GetDruckvorschauKonfig()->Get_Medium()), 2);
        QVERIFY(!dlg.RB_LeeresBlatt->isChecked());
        {
            // A fresh reader on the file, so the values come from disk and not from
            // GetDruckvorschauKonfig.
            TINIDruckvorschauObject ini(einstellDatei(home));
            QCOMPARE(int(ini.Get_Medium()), 2);
            QCOMPARE(int(ini.Get_QRCode()), 0);
        }
        dlg.CHK_QRCodeDrucken->setChecked(true);
        {
            TINIDruckvorschauObject ini(einstellDatei(home));
            QCOMPARE(int(ini.Get_Medium()), 2);
            QCOMPARE(int(ini.Get_QRCode()), 1);
        }
        dlg.RB_LeeresBlatt->setChecked(true);
        TINIDruckvorschauObject ini(einstellDatei(home));
        QCOMPARE(int(ini.Get_Medium()), 1);
        QCOMPARE(int(ini.Get_QRCode()), 1);
        dlg.FormDestroy();
    }

    // A stored paper value other than 1 or 2 counts as a blank sheet and can be changed.
    void oddStoredMediumCanBeChangedBack()
    {
        kavtest::TestHome home;
        QDir().mkpath(home.appDataPath() + QStringLiteral("M1"));
        // Set before FormCreate, so the dialog starts from the stored odd value.
        GetDruckvorschauKonfig()->Set_Medium(5);
        TDlg_Druckvorschau dlg;
        dlg.FormCreate();
        // Choosing the blank sheet over a stored 5 changes nothing, because 5 already counts as
        // blank. Only a real change writes 1.
        dlg.RB_LeeresBlatt->setChecked(true);
        QCOMPARE(int(GetDruckvorschauKonfig()->Get_Medium()), 5);
        dlg.RB_Briefpapier->setChecked(true);
        QCOMPARE(int(GetDruckvorschauKonfig()->Get_Medium()), 2);
        dlg.RB_LeeresBlatt->setChecked(true);
        QCOMPARE(int(GetDruckvorschauKonfig()->Get_Medium()), 1);
        QCOMPARE(int(TINIDruckvorschauObject(einstellDatei(home)).Get_Medium()), 1);
        dlg.FormDestroy();
    }

    // The paper already chosen redraws nothing; a choice the settings file refuses is
    // shown as an error, holds in memory, and leaves the page as it was.
    void refusedChoiceKeepsThePage()
    {
        kavtest::TestHome home;  // no tenant folder yet: the settings file cannot be written
        kavtest::ScriptedBoxes boxen;
        TDlg_Druckvorschau dlg;
        dlg.FormCreate();
        // Drawing once gives valid bounds. Resetting them to a null QRect turns them into a
        // marker: any redraw would make them valid again.
        dlg.Drucken_Rechnung();
        QVERIFY(dlg.PageBoundsAfterMargin.isValid());
        dlg.PageBoundsAfterMargin = QRect();

        dlg.RB_LeeresBlatt->setChecked(true);
        QVERIFY(boxen.boxes().isEmpty());
        QVERIFY(dlg.PageBoundsAfterMargin.isNull());

        dlg.RB_Briefpapier->setChecked(true);
        QCOMPARE(boxen.boxes().size(), 1);
        QCOMPARE(boxen.last().art, kav::Meldungsart::Fehler);
        // The message names the settings file that could not be written.
        QCOMPARE(boxen.last().text, "In " + einstellDatei(home) + " kann nicht geschrieben werden.");
        // The in-memory choice still changes although the file write failed.
        QCOMPARE(int(GetDruckvorschauKonfig()->Get_Medium()), 2);
        QVERIFY(dlg.PageBoundsAfterMargin.isNull());

        dlg.CHK_QRCodeDrucken->setChecked(true);
        QCOMPARE(boxen.boxes().size(), 2);
        QCOMPARE(int(GetDruckvorschauKonfig()->Get_QRCode()), 1);
        QVERIFY(dlg.PageBoundsAfterMargin.isNull());
        QVERIFY(!QFile::exists(einstellDatei(home)));

        QDir().mkpath(home.appDataPath() + QStringLiteral("M1"));
        dlg.FormDestroy();
    }

    // Closing the preview must not store or reread an order that is still being edited. An order
    // with no pending change is read again.
    void closingRefreshesOnlyASettledOrder()
    {
        kavtest::Laden laden;
        QDir().mkpath(laden.home.appDataPath() + QStringLiteral("M1"));
        TDlg_Druckvorschau dlg;
        dlg.FormCreate();
        QVERIFY(laden.k().Locate(QStringLiteral("KNR"), 1));
        QVERIFY(laden.a().Locate(QStringLiteral("ANR"), 10));

        // Pending change: closing neither stores it nor clears its modified flag.
        laden.a().Edit();
        laden.a().FieldByName(QStringLiteral("BRILLENART")).SetAsString(QStringLiteral("Lesebrille"));
        dlg.show();
        dlg.close();
        QVERIFY(laden.a().Modified());
        QCOMPARE(laden.a().FieldByName(QStringLiteral("BRILLENART")).AsString(), QStringLiteral("Lesebrille"));
        // Counts rows with BRILLENART set. Output containing 0 is taken to mean nothing reached
        // the database.
        QVERIFY(kavtest::isql(laden.pfad, QStringLiteral("SELECT COUNT(*) FROM AUFTRAGTAB WHERE BRILLENART IS NOT NULL;"))
                    .contains(QLatin1Char('0')));
        laden.a().Cancel();

        // Settled order: closing reads it again.
        laden.sql(QStringLiteral("UPDATE AUFTRAGTAB SET BRILLENART = 'Sonnenbrille' WHERE ANR = 10"));
        // Committed, so the reread on closing sees the new value.
        laden.daba.daba_connect.Commit();
        dlg.show();
        dlg.close();
        QCOMPARE(laden.a().FieldByName(QStringLiteral("BRILLENART")).AsString(), QStringLiteral("Sonnenbrille"));
        QCOMPARE(dlg.Drucken_Modus, 2);
        dlg.FormDestroy();
    }

    // Every drawing carries the eyeglass pass of the order it shows.
    void redrawNeverCarriesAnotherOrdersCode()
    {
        // First the QR bitmap is set by hand for order 11, with no payload source set.
        kavtest::Laden laden;
        QDir().mkpath(laden.home.appDataPath() + QStringLiteral("M1"));
        GetDruckvorschauKonfig()->Set_QRCode(1);
        TDlg_Druckvorschau dlg;
        dlg.FormCreate();
        QVERIFY(laden.k().Locate(QStringLiteral("KNR"), 1));
        QVERIFY(laden.a().Locate(QStringLiteral("ANR"), 11));
        dlg.QRCodeBitmap = kav::qr::kodieren(QStringLiteral("Auftrag 11;"));
        dlg.Drucken_Rechnung();
        Dialoge dialoge;
        QString pdf = druckeVorschau(dlg, dialoge, QStringLiteral("a11.pdf"));
        // The preview offers no page range in the print dialog.
        QVERIFY(!dialoge.bereichAngeboten);
        QCOMPARE(kavtest::qrLesen(kavtest::pdfBild(pdf, 200)).bytes, QByteArray("Auftrag 11;"));
        QVERIFY(kavtest::hat(kavtest::pdfWoerter(pdf), QStringLiteral("11")));

        // Another customer became current: without a way to build its code, none is printed.
        QVERIFY(laden.k().Locate(QStringLiteral("KNR"), 2));
        dlg.Drucken_Rechnung();
        pdf = druckeVorschau(dlg, dialoge, QStringLiteral("a20.pdf"));
        QVERIFY(kavtest::hat(kavtest::pdfWoerter(pdf), QStringLiteral("20")));
        QVERIFY(!kavtest::qrLesen(kavtest::pdfBild(pdf, 200)).gefunden);

        // With the payload source every drawing encodes the current order's values.
        dlg.QRCodeText_Quelle = [&laden] {
            return QStringLiteral("Auftrag %1;").arg(laden.a().FieldByName(QStringLiteral("ANR")).AsInteger());
        };
        dlg.Drucken_Rechnung();
        pdf = druckeVorschau(dlg, dialoge, QStringLiteral("a20qr.pdf"));
        QCOMPARE(kavtest::qrLesen(kavtest::pdfBild(pdf, 200)).bytes, QByteArray("Auftrag 20;"));
        dlg.FormDestroy();
    }

    // After a paper change in the printer dialogs the page is laid out on the new paper.
    void newPaperNewBounds()
    {
        kavtest::Laden laden;
        QDir().mkpath(laden.home.appDataPath() + QStringLiteral("M1"));
        // A known company text whose right edge can be measured on the new paper.
        GetMandant()->MandantData.Firma = QStringLiteral("Sonnenschein");
        TDlg_Druckvorschau dlg;
        dlg.FormCreate();
        dlg.Drucken_Rechnung();
        // A4 is 21000 x 29700 in hundredths of a millimetre. With a 1000 margin all round, the
        // bounds run from 1000, 1000 to 20000, 28700.
        QCOMPARE(dlg.PageBoundsAfterMargin, QRect(QPoint(1000, 1000), QPoint(20000, 28700)));

        Dialoge dialoge;
        dialoge.neuesPapier = QPageSize(QPageSize::Letter);  // 215.9 x 279.4 mm
        const QString pdf = druckeVorschau(dlg, dialoge, QStringLiteral("letter.pdf"));
        // Letter is 21590 x 27940, so the bottom right becomes 20590, 26940.
        QCOMPARE(dlg.PageBoundsAfterMargin, QRect(QPoint(1000, 1000), QPoint(20590, 26940)));
        const auto w = kavtest::pdfWoerter(pdf);
        // 19590 lies 1000 left of the new right bound 20590. The text is therefore laid out on the
        // Letter width, not on the A4 edge of 20000.
        QVERIFY(std::abs(kavtest::wort(w, QStringLiteral("Sonnenschein")).x2 - 19590) <= 6);

        // The printer set-up dialog's paper is taken at once.
        kav::druck::setzeDruckerdialoge(&dialoge);
        // einrichten answers A5, so the bounds change without printing.
        dlg.BTN_DruckerkonfigClick();
        kav::druck::setzeDruckerdialoge(nullptr);
        QCOMPARE(dlg.PageBoundsAfterMargin, QRect(QPoint(1000, 1000), QPoint(13800, 20000)));
        dlg.FormDestroy();
    }
};

QTEST_MAIN(TstDruckvorschau)
#include "tst_druckvorschaudialog.moc"
