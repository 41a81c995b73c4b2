/*
 * Tests the tenant master-data dialog against the tenant INI file in the app data folder.
 * Stammdaten writes a two-section file, loads tenant 1 into the global tenant record as start-up
 * does, then creates and shows the dialog; abschnitt cuts one section out of the decoded file text
 * so that its key lines can be compared in order. The cases cover a full rewrite of the section
 * that keeps the comment and other sections, defaults for a missing section, the 30-character
 * typing limit, pasted and dropped text, and a failed write.
 */
#include "helper_dialog.h"

#include "masterdata/mandantedit.h"
#include "settings/inisettings.h"
#include "settings/mandant.h"
#include "testsupport/einfuegen.h"
#include "testsupport/scriptedboxes.h"

#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace {

// Non-ASCII characters are raw Windows-1252 bytes; the street literal is split because a hex
// escape followed directly by e would take the e as one more hex digit.
const QByteArray kMandantDatei =
    "; Stammdaten\r\n"
    "[Mandant1]\r\n"
    "MNR=1\r\n"
    "FMA=Optik Sonnenschein\r\n"
    "NAM1=Brandt\r\n"
    "NAM2=Ilse\r\n"
    "STR=Marktstra\xdf" "e 4\r\n"
    "PLZ=24103\r\n"
    "ORT=Kiel\r\n"
    "TEL=0431 11\r\n"
    "MTEL=0171 22\r\n"
    "FAX=0431 12\r\n"
    "MAIL=info@optik.example\r\n"
    "WEB=www.optik.example\r\n"
    "BIC=KIELDE21\r\n"
    "IBAN=DE00 1234\r\n"
    "BANK=F\xf6rde Sparkasse\r\n"
    "STNR=19/123\r\n"
    "USID=DE123\r\n"
    "HRNR=HRA 1\r\n"
    "HWNR=HWK 2\r\n"
    "BEMK=seit 1972\r\n"
    "[Mandant2]\r\n"
    "FMA=Filiale\r\n";

// Start-up's reading of the tenant record.
void mandantLesen(const QString& datei, std::uint8_t mnr)
{
    // Builds a reader for tenant mnr and copies only its data into the global tenant object; with
    // no file or section the reader's defaults come through, which ohneAbschnittMusterfirma relies
    // on.
    GetMandant()->MandantData = TINIMandantObject(datei, mnr).MandantData;
}

// The key = value lines of one section, in file order.
QStringList abschnitt(const QString& text, const QString& section)
{
    QStringList zeilen;
    bool drin = false;
    // Splits on CR LF only, as the program writes the file.
    for (const QString& zeile : text.split("\r\n")) {
        // A section header turns drin on for the wanted section and off for any other, so for
        // Mandant1 the lines after the Mandant2 header are not taken; blank lines, including the
        // one after the final CR LF, are skipped.
        if (zeile.startsWith('['))
            drin = zeile == "[" + section + "]";
        else if (drin && !zeile.isEmpty())
            zeilen.append(zeile);
    }
    return zeilen;
}

// The dialog shown on the tenant file above, read as at start-up.
struct Stammdaten {
    kavtest::DialogUmgebung umgebung;
    // Members initialise in declaration order, so umgebung and its home path exist before this
    // path is built.
    const QString datei = umgebung.home.appDataPath() + "SELVARIN_MANDVERW.INI";
    TDlg_MandantEdit dlg;

    Stammdaten()
    {
        kavtest::writeBytes(datei, kMandantDatei);
        mandantLesen(datei, 1);
        dlg.FormCreate();
        dlg.show();
    }
};

} // namespace

class TstMandantEdit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kavtest::useGermanLocale(); }

    void speichernSchreibtDenGanzenAbschnitt()
    {
        Stammdaten s;
        TDlg_MandantEdit& dlg = s.dlg;
        const QString& datei = s.datei;

        QCOMPARE(dlg.windowTitle(), QStringLiteral("Stammdaten"));
        QCOMPARE(kavtest::feldtext(&dlg, "ED_Firma"), QStringLiteral("Optik Sonnenschein"));
        QCOMPARE(kavtest::feldtext(&dlg, "ED_Strasse"), QStringLiteral("Marktstraße 4"));
        QCOMPARE(kavtest::feldtext(&dlg, "ED_Internet"), QStringLiteral("www.optik.example"));

        kavtest::tippe(&dlg, "ED_Firma", "Optik Mondschein");
        kavtest::tippe(&dlg, "ED_Ort", "Lübeck");
        // Clearing the fax field directly checks that an emptied field is still written, as FAX=
        // with no value.
        dlg.findChild<QLineEdit*>("ED_Telefax")->clear();
        kavtest::klicke(&dlg, "BTN_MandantSpeichern");
        QVERIFY(dlg.isVisible());

        // The global record takes the new company name as well as the file.
        QCOMPARE(GetMandant()->MandantData.Firma, QStringLiteral("Optik Mondschein"));
        const QString text = kavtest::dateitext(datei);
        // The whole section is written back in a fixed key order, untouched keys included.
        QCOMPARE(abschnitt(text, "Mandant1"),
                 (QStringList{"MNR=1", "FMA=Optik Mondschein", "NAM1=Brandt", "NAM2=Ilse", "STR=Marktstraße 4",
                              "PLZ=24103", "ORT=Lübeck", "TEL=0431 11", "MTEL=0171 22", "FAX=", "MAIL=info@optik.example",
                              "WEB=www.optik.example", "BIC=KIELDE21", "IBAN=DE00 1234", "BANK=Förde Sparkasse",
                              "STNR=19/123", "USID=DE123", "HRNR=HRA 1", "HWNR=HWK 2", "BEMK=seit 1972"}));
        // The leading comment line and the second tenant's section survive the rewrite.
        QVERIFY(text.startsWith("; Stammdaten\r\n"));
        QCOMPARE(abschnitt(text, "Mandant2"), QStringList{"FMA=Filiale"});
    }

    void ohneAbschnittMusterfirma()
    {
        // No tenant file is written for tenant 3, so reading finds nothing and the dialog shows
        // the default company name.
        kavtest::DialogUmgebung umgebung(3);
        const QString datei = umgebung.home.appDataPath() + "SELVARIN_MANDVERW.INI";
        mandantLesen(datei, 3);
        TDlg_MandantEdit dlg;
        dlg.FormCreate();
        dlg.show();
        QCOMPARE(kavtest::feldtext(&dlg, "ED_Firma"), QStringLiteral("Musterfirma"));
        QCOMPARE(kavtest::feldtext(&dlg, "ED_Name"), QString());
        kavtest::tippe(&dlg, "ED_Name", "Brandt");
        kavtest::klicke(&dlg, "BTN_MandantSpeichern");

        const QStringList zeilen = abschnitt(kavtest::dateitext(datei), "Mandant3");
        // All 20 keys are written, MNR first, even when most of them are empty.
        QCOMPARE(zeilen.size(), 20);
        QCOMPARE(zeilen.first(), QStringLiteral("MNR=3"));
        QVERIFY(zeilen.contains("FMA=Musterfirma"));
        QVERIFY(zeilen.contains("NAM1=Brandt"));
        for (const char* leer : {"BIC=", "IBAN=", "BANK=", "STNR=", "USID=", "HRNR=", "HWNR=", "BEMK="})
            QVERIFY2(zeilen.contains(QLatin1String(leer)), leer);
    }

    void langerTextBleibtGanz()
    {
        kavtest::DialogUmgebung umgebung;
        const QString datei = umgebung.home.appDataPath() + "SELVARIN_MANDVERW.INI";
        const QString lang = QStringLiteral("Augenoptik und Hörakustik am Marktplatz");  // 39
        GetMandant()->MandantData.Firma = lang;
        TDlg_MandantEdit dlg;
        dlg.FormCreate();
        dlg.show();
        QCOMPARE(kavtest::feldtext(&dlg, "ED_Firma"), lang);

        // Typing stays within 30 characters; shortening the long text is allowed.
        auto* firma = dlg.findChild<QLineEdit*>("ED_Firma");
        // Moves the cursor to the end without selecting, so the typed x would be appended rather
        // than replace the text.
        firma->end(false);
        QTest::keyClicks(firma, "x");
        QCOMPARE(firma->text(), lang);
        // Forty characters typed into the emptied field stop at thirty.
        kavtest::tippe(&dlg, "ED_Name", QString(40, u'n'));
        QCOMPARE(kavtest::feldtext(&dlg, "ED_Name"), QString(30, u'n'));
        kavtest::klicke(&dlg, "BTN_MandantSpeichern");
        // The stored company name is the whole 39-character text, not cut to 30.
        QVERIFY(abschnitt(kavtest::dateitext(datei), "Mandant1").contains("FMA=" + lang));

        // The cursor is still at the end after the save, so one Backspace takes off the last
        // character.
        QTest::keyClick(firma, Qt::Key_Backspace);
        QCOMPARE(firma->text(), lang.chopped(1));
    }

    // Pasted or dropped text comes in as one line: a copied cell's closing break goes,
    // other breaks and tabs are blanks. What a field holds is what is saved. A paste longer
    // than the 30 characters is taken back whole.
    void eingefuegterTextIstEineZeile_data()
    {
        using kavtest::Einfuegeweg;
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<Einfuegeweg>("weg");
        QTest::addColumn<QString>("ablage");
        QTest::addColumn<QString>("gespeichert");
        QTest::newRow("Name, Strg+V") << "ED_Name" << "NAM1" << Einfuegeweg::StrgV << "Müller\n" << "Müller";
        QTest::newRow("Ort, Umschalt+Einfg") << "ED_Ort" << "ORT" << Einfuegeweg::UmschaltEinfg << "Ham\nburg"
                                             << "Ham burg";
        QTest::newRow("Vorname, Menü") << "ED_Vorname" << "NAM2" << Einfuegeweg::Menue << "Anna\tB\r\n" << "Anna B";
        QTest::newRow("Firma, abgelegt") << "ED_Firma" << "FMA" << Einfuegeweg::Ablegen << "Optik\r\nMond\r\n"
                                         << "Optik Mond";
        QTest::newRow("E-Mail, Eingabemethode") << "ED_Email" << "MAIL" << Einfuegeweg::Eingabemethode
                                                << "info@optik.example\n" << "info@optik.example";
        // Thirty characters plus a line end fit, because the closing break goes before the length
        // counts.
        QTest::newRow("30 Zeichen und Zeilenende") << "ED_Firma" << "FMA" << Einfuegeweg::StrgV
                                                   << QString(30, u'x') + "\r\n" << QString(30, u'x');
        // One character too many: the whole paste is refused, the field stays empty as cleared
        // before, and FMA= is saved empty.
        QTest::newRow("zu lang, Strg+V") << "ED_Firma" << "FMA" << Einfuegeweg::StrgV
                                         << QString(31, u'x') + "\n" << QString();
        QTest::newRow("zu lang, Menü") << "ED_Firma" << "FMA" << Einfuegeweg::Menue << QString(31, u'x') + "\n"
                                       << QString();
    }
    void eingefuegterTextIstEineZeile()
    {
        QFETCH(QString, feld);
        QFETCH(QString, schluessel);
        QFETCH(kavtest::Einfuegeweg, weg);
        QFETCH(QString, ablage);
        QFETCH(QString, gespeichert);
        Stammdaten s;
        // Clipboard shortcuts and focus need a window the window system has really activated, so
        // the test waits for it before sending keys.
        QApplication::setActiveWindow(&s.dlg);
        QVERIFY(QTest::qWaitForWindowActive(&s.dlg));
        auto* edit = s.dlg.findChild<QLineEdit*>(feld);
        QVERIFY(edit);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // Select all and Delete empty the field through key events, so the paste starts from
        // nothing.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        kavtest::einfuegen(edit, ablage, weg);
        // einfuegen reports with QtTest macros that return only from it, so the test stops here
        // itself.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(edit->text(), gespeichert);
        kavtest::klicke(&s.dlg, "BTN_MandantSpeichern");
        // The field's text is saved under its key unchanged.
        QVERIFY(abschnitt(kavtest::dateitext(s.datei), "Mandant1").contains(schluessel + "=" + gespeichert));
    }

    void verweigertesSchreiben()
    {
        kavtest::DialogUmgebung umgebung;
        kavtest::ScriptedBoxes boxen;
        TDlg_MandantEdit dlg;
        dlg.FormCreate();
        dlg.show();
        // The user's program folder is a file: nothing can be written below it.
        QDir(umgebung.home.appDataPath()).removeRecursively();
        kavtest::writeBytes(umgebung.home.config() + "/KAVELINDRAS", "kein Ordner");
        // The dialog was already shown when the folder was replaced, so only the save meets it.
        kavtest::tippe(&dlg, "ED_Firma", "Neu");
        kavtest::klicke(&dlg, "BTN_MandantSpeichern");
        QCOMPARE(boxen.boxes().size(), 1);
        QCOMPARE(boxen.last().text,
                 "In " + umgebung.home.appDataPath() + "SELVARIN_MANDVERW.INI kann nicht geschrieben werden.");
        // Memory takes the new name even though nothing was written, and the dialog stays open.
        QCOMPARE(GetMandant()->MandantData.Firma, QStringLiteral("Neu"));
        QVERIFY(dlg.isVisible());
    }
};

QTEST_MAIN(TstMandantEdit)
#include "tst_mandantedit.moc"
