// The order document printed through a real print system: the private CUPS server of the
// test run (scripts/cups-test-server), reached through a stand-in that can also fall silent
// or go away, with the toolkit's own print and page-setup dialogs answered as a user would.
#include "database/helper_laden.h"
#include "helper_druckserver.h"
#include "helper_pdf.h"
#include "oberflaeche/anwendung.h"
#include "printing/druckvorschaudialog.h"
#include "settings/mandant.h"
#include "testsupport/scriptedboxes.h"
#include "testsupport/testsupport.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QPrinter>
#include <QtTest>

#include <memory>

namespace {

QString ausgabe(const QString& drucker)
{
    return qEnvironmentVariable("KAV_CUPS_DIR") + QStringLiteral("/out/") + drucker + QStringLiteral(".pdf");
}

// In the print dialog: the queue, and no page choice anywhere, also after "Optionen >>".
void druckerWaehlen(QWidget* dlg, const QString& drucker)
{
    kavtest::waehle(dlg, "printers", drucker);
    // "Einstellungen >>"
    for (QDialogButtonBox* knoepfe : dlg->findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* k : knoepfe->buttons())
            if (knoepfe->buttonRole(k) == QDialogButtonBox::ResetRole && !dlg->findChild<QWidget*>(QStringLiteral("tabs"))->isVisible())
                QTest::mouseClick(k, Qt::LeftButton);
    }
    QVERIFY(dlg->findChild<QWidget*>(QStringLiteral("tabs"))->isVisible());
    for (const char* name : {"gbPrintRange", "printRange", "pagesRadioButton", "pagesLineEdit", "pageSetCombo", "from", "to"}) {
        const QWidget* w = dlg->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(!w || !w->isVisible(), name);
    }
}

} // namespace

class TstDrucksystem : public QObject {
    Q_OBJECT
    QString m_server;
    std::unique_ptr<kavtest::Druckserver> m_zwischen;
    std::unique_ptr<kavtest::Laden> m_laden;
    std::unique_ptr<TDlg_Druckvorschau> m_dlg;
    int m_letzterJob = 0;

    // The preview of order 10 with its QR code, shown.
    void vorschau()
    {
        m_laden = std::make_unique<kavtest::Laden>();
        QDir().mkpath(m_laden->home.appDataPath() + QStringLiteral("M1"));
        GetDruckvorschauKonfig()->Set_QRCode(1);
        m_dlg = std::make_unique<TDlg_Druckvorschau>();
        m_dlg->FormCreate();
        QVERIFY(m_laden->k().Locate(QStringLiteral("KNR"), 1));
        QVERIFY(m_laden->a().Locate(QStringLiteral("ANR"), 10));
        m_dlg->QRCodeText_Quelle = [] { return QStringLiteral("Auftrag 10;"); };
        m_dlg->show();
        m_dlg->Drucken_Rechnung();
    }

    QList<kavtest::Druckjob> neueJobs()
    {
        QList<kavtest::Druckjob> neu;
        for (const kavtest::Druckjob& j : kavtest::fertigeJobs(m_server)) {
            if (j.id > m_letzterJob) {
                neu.append(j);
                m_letzterJob = j.id;
            }
        }
        return neu;
    }

    // Presses "Drucken" in the preview; `imDialog` answers the print dialog.
    void drucken(const std::function<void(QWidget*)>& imDialog)
    {
        neueJobs();
        kavtest::antworte("QPrintDialog", imDialog);
        QTest::mouseClick(m_dlg->BTN_Drucken, Qt::LeftButton);
        QVERIFY(!kavtest::antwortOffen());
    }

    // The one job printed since the last look, on that queue, read back.
    QString gedruckt(const QString& drucker)
    {
        const QList<kavtest::Druckjob> jobs = neueJobs();
        if (jobs.size() != 1) {
            qWarning() << "jobs:" << jobs.size();
            return {};
        }
        if (jobs[0].drucker != drucker || jobs[0].titel != QLatin1String("Kundenauftrag 10")) {
            qWarning() << "job" << jobs[0].drucker << jobs[0].titel;
            return {};
        }
        return ausgabe(drucker);
    }

private slots:
    void initTestCase()
    {
        kavtest::useGermanLocale();
        QVERIFY(kav::qtUebersetzungLaden());
        m_server = kavtest::cupsTestServer();
        if (m_server.isEmpty())
            return;
        m_zwischen = std::make_unique<kavtest::Druckserver>(m_server);
        qputenv("CUPS_SERVER", m_zwischen->adresse().toUtf8());
    }

    void cleanup()
    {
        kavtest::antwortOffen();
        if (m_dlg)
            m_dlg->FormDestroy();
        m_dlg.reset();
        m_laden.reset();
        FreeMandantObjects();
        if (m_zwischen)
            m_zwischen->setArt(kavtest::Druckserver::Weiterleiten);
    }

    // The paper and orientation set up in "Drucker-konfiguration" are printed, twice in a row,
    // as one page with the document's texts and a QR code that reads; the job carries the
    // document's name and the order number.
    void setUpPaperIsPrinted_data()
    {
        QTest::addColumn<QString>("papier");
        QTest::addColumn<bool>("quer");
        QTest::addColumn<QSize>("blatt");  // points; a landscape page comes turned on the sheet
        QTest::newRow("A4 hoch") << "A4" << false << QSize(595, 842);
        QTest::newRow("A4 quer") << "A4" << true << QSize(595, 842);
        QTest::newRow("A5 hoch") << "A5" << false << QSize(420, 595);
        QTest::newRow("A5 quer") << "A5" << true << QSize(420, 595);
    }
    void setUpPaperIsPrinted()
    {
        QFETCH(QString, papier);
        QFETCH(bool, quer);
        QFETCH(QSize, blatt);
        vorschau();
        kavtest::antworte("QPageSetupDialog", [&](QWidget* d) {
            kavtest::waehle(d, "pageSizeCombo", papier);
            kavtest::klicke(d, quer ? "landscape" : "portrait");
            kavtest::bestaetige(d);
        });
        kavtest::ScriptedBoxes boxen;
        QTest::mouseClick(m_dlg->BTN_Druckerkonfig, Qt::LeftButton);
        QVERIFY(!kavtest::antwortOffen());
        const QSizeF mm = QPageSize(papier == "A4" ? QPageSize::A4 : QPageSize::A5).size(QPageSize::Millimeter);
        const QSize seite = quer ? QSize(qRound(mm.height() * 100), qRound(mm.width() * 100)) : QSize(qRound(mm.width() * 100), qRound(mm.height() * 100));
        QCOMPARE(m_dlg->PrintPreview->PageBounds().size(), seite);

        for (int mal = 0; mal < 2; ++mal) {
            drucken([](QWidget* d) {
                druckerWaehlen(d, QStringLiteral("Buero"));
                kavtest::bestaetige(d);
            });
            QVERIFY2(boxen.boxes().isEmpty(), qPrintable(boxen.boxes().value(0).text));
            const QString pdf = gedruckt(QStringLiteral("Buero"));
            QVERIFY(!pdf.isEmpty());
            const kavtest::PdfSeite s = kavtest::pdfSeite(pdf);
            QCOMPARE(s.seiten, 1);
            QCOMPARE(QSize(s.breite, s.hoehe), blatt);
            const auto woerter = kavtest::pdfWoerter(pdf);
            // The title at 25, 110 mm from the page's top left corner; on a landscape page
            // that corner lies at the sheet's bottom left, the text running upwards.
            const kavtest::Wort titel = kavtest::wort(woerter, QStringLiteral("KUNDENAUFTRAG"));
            const double links = quer ? mm.height() * 100 - titel.y2 : titel.x1;
            const double oben = quer ? titel.x1 : titel.y1;
            QVERIFY2(std::abs(links - 2500) < 50, qPrintable(QString::number(links)));
            QVERIFY2(std::abs(oben - 11000) < 150, qPrintable(QString::number(oben)));
            QCOMPARE(kavtest::qrLesen(kavtest::pdfBild(pdf, 200)).bytes, QByteArray("Auftrag 10;"));
            QCOMPARE(m_dlg->PrintPreview->PageBounds().size(), seite);
        }
    }

    // The queue's own paper counts only where nobody chose one: the A4 page goes out on A4
    // through a queue that defaults to Letter, and the preview stays A4. A paper chosen in
    // the print dialog's properties holds for this print and the next.
    void printDialogKeepsTheChosenPaper()
    {
        vorschau();
        kavtest::ScriptedBoxes boxen;
        drucken([](QWidget* d) {
            druckerWaehlen(d, QStringLiteral("Letter"));
            kavtest::bestaetige(d);
        });
        QString pdf = gedruckt(QStringLiteral("Letter"));
        QVERIFY(!pdf.isEmpty());
        kavtest::PdfSeite s = kavtest::pdfSeite(pdf);
        QCOMPARE(QSize(s.breite, s.hoehe), QSize(595, 842));
        QCOMPARE(m_dlg->PrintPreview->PageBounds().size(), QSize(21000, 29700));

        drucken([](QWidget* d) {
            druckerWaehlen(d, QStringLiteral("Letter"));
            kavtest::antworte("QPrintPropertiesDialog", [](QWidget* eigenschaften) {
                kavtest::waehle(eigenschaften, "pageSizeCombo", QStringLiteral("A5"));
                kavtest::bestaetige(eigenschaften);
            });
            kavtest::klicke(d, "properties");
            QVERIFY(!kavtest::antwortOffen());
            kavtest::bestaetige(d);
        });
        for (int mal = 0; mal < 2; ++mal) {
            if (mal == 1)
                drucken([](QWidget* d) { kavtest::bestaetige(d); });
            pdf = gedruckt(QStringLiteral("Letter"));
            QVERIFY(!pdf.isEmpty());
            s = kavtest::pdfSeite(pdf);
            QCOMPARE(QSize(s.breite, s.hoehe), QSize(420, 595));
            QCOMPARE(m_dlg->PrintPreview->PageBounds().size(), QSize(14800, 21000));
        }
        QVERIFY2(boxen.boxes().isEmpty(), qPrintable(boxen.boxes().value(0).text));
    }

    // A job the print system does not take is reported with the printer and the print
    // system's reason; the preview stays with its page.
    void refusedJobIsReported_data()
    {
        QTest::addColumn<QString>("drucker");
        QTest::addColumn<int>("server");  // what the server turns into while the print dialog shows
        QTest::addColumn<QString>("meldung");
        const QString abgelehnt = QStringLiteral("Der Drucker „%1“ hat den Druckauftrag nicht angenommen: ");
        const QString server = m_zwischen ? m_zwischen->adresse() : QString();
        QTest::newRow("queue rejects jobs") << "Abgelehnt" << int(kavtest::Druckserver::Weiterleiten)
                                            << abgelehnt.arg("Abgelehnt") + "Ziel „Abgelehnt“ akzeptiert keine Druckaufträge.";
        QTest::newRow("server stopped") << "Buero" << int(kavtest::Druckserver::Aus)
                                        << abgelehnt.arg("Buero") + "Das Drucksystem (" + server + ") ist nicht erreichbar.";
        QTest::newRow("server silent") << "Buero" << int(kavtest::Druckserver::Schweigen)
                                       << "Das Drucksystem (" + server + ") antwortet nicht.";
    }
    void refusedJobIsReported()
    {
        QFETCH(QString, drucker);
        QFETCH(int, server);
        QFETCH(QString, meldung);
        vorschau();
        kavtest::ScriptedBoxes boxen;
        QFile::remove(ausgabe(drucker));
        drucken([&](QWidget* d) {
            druckerWaehlen(d, drucker);
            m_zwischen->setArt(kavtest::Druckserver::Art(server));
            kavtest::bestaetige(d);
        });
        QCOMPARE(boxen.boxes().size(), 1);
        QCOMPARE(boxen.last().art, kav::Meldungsart::Fehler);
        QCOMPARE(boxen.last().text, meldung);
        QVERIFY(m_dlg->isVisible());
        QCOMPARE(m_dlg->PrintPreview->TotalPages(), 1);
        m_zwischen->setArt(kavtest::Druckserver::Weiterleiten);
        QVERIFY(neueJobs().isEmpty());
        QVERIFY(!QFile::exists(ausgabe(drucker)));
    }

    // A server that takes the connection and never answers: a message instead of the
    // dialogs, and printing works again once the server answers.
    void silentServerIsReported()
    {
        vorschau();
        kavtest::ScriptedBoxes boxen;
        m_zwischen->setArt(kavtest::Druckserver::Schweigen);
        const QString meldung = QStringLiteral("Das Drucksystem (%1) antwortet nicht.").arg(m_zwischen->adresse());
        kavtest::antworte("QPrintDialog", [](QWidget* d) { d->close(); });
        QTest::mouseClick(m_dlg->BTN_Drucken, Qt::LeftButton);
        QVERIFY(kavtest::antwortOffen());
        kavtest::antworte("QPageSetupDialog", [](QWidget* d) { d->close(); });
        QTest::mouseClick(m_dlg->BTN_Druckerkonfig, Qt::LeftButton);
        QVERIFY(kavtest::antwortOffen());
        QCOMPARE(boxen.boxes().size(), 2);
        QCOMPARE(boxen.boxes()[0].text, meldung);
        QCOMPARE(boxen.boxes()[1].text, meldung);
        QVERIFY(m_dlg->isVisible());

        m_zwischen->setArt(kavtest::Druckserver::Weiterleiten);
        drucken([](QWidget* d) {
            druckerWaehlen(d, QStringLiteral("Buero"));
            kavtest::bestaetige(d);
        });
        QCOMPARE(boxen.boxes().size(), 2);
        QVERIFY(!gedruckt(QStringLiteral("Buero")).isEmpty());
    }
};

QTEST_MAIN(TstDrucksystem)
#include "tst_drucksystem.moc"
