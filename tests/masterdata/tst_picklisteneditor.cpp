/*
 * Tests the pick-list editors, small dialogs that each keep one list of entries in a text file of
 * the tenant folder and in a global pick list. Editor rows describe all seven editors, so one
 * data-driven test checks titles, widget names, window file and section, and one round of adding,
 * saving and closing for each. Hersteller wraps the frame-maker editor on a prepared list file,
 * with helpers that add an entry, click a row and read the selection; the remaining tests use it
 * for encoding, duplicates, pasting, length, moving, deleting and the question asked on closing.
 */
#include "helper_dialog.h"

#include "masterdata/brillenart.h"
#include "masterdata/fassunghersteller.h"
#include "masterdata/fassunglinie.h"
#include "masterdata/fassungmodell.h"
#include "masterdata/glasbezeichnung.h"
#include "masterdata/glashersteller.h"
#include "masterdata/glasverguetung.h"
#include "oberflaeche/meldungen.h"
#include "settings/picklist.h"
#include "shell/eingabetaste.h"
#include "testsupport/einfuegen.h"
#include "testsupport/scriptedboxes.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

using kav::Antwort;

namespace {

// The pickliste pointer lets a test see what the rest of the program sees after a save or a
// refused close.
struct Editor {
    std::function<std::unique_ptr<TPicklistenEditor>()> neu;
    QString titel, label, feld, liste, fensterdatei, section, datei, frage;
    TPickListe* pickliste;
};

// Wraps make_unique so that one list can hold a factory for each dialog type behind the common
// base.
template <typename T>
std::function<std::unique_ptr<TPicklistenEditor>()> fabrik()
{
    return [] { return std::make_unique<T>(); };
}

const QList<Editor>& editoren()
{
    // Function-local static, built on first use and shared by the data function and the test.
    static const QList<Editor> alle = {
        {fabrik<TDlg_FassungHersteller>(), "Hersteller von Brillenfassungen", "neuen Hersteller eingeben:",
         "ED_Hersteller", "LBX_Hersteller", "SELVARIN_ARTIVERW.INI", "SettingsFassungHersteller", "FHERSTELLER.TXT",
         "Sollen die Fassungshersteller gespeichert werden?", &FHerstellerListe},
        {fabrik<TDlg_FassungLinie>(), "Brillenfassungen Linie", "neue Linie eingeben:", "ED_Linie", "LBX_Linie",
         "SELVARIN_ARTIVERW.INI", "SettingsFassungLinie", "FLINIE.TXT",
         "Sollen die Fassungslinien gespeichert werden?", &FLinieListe},
        {fabrik<TDlg_FassungModell>(), "Fassungsmodell", "neues Modell eingeben:", "ED_Modell", "LBX_Modell",
         "SELVARIN_ARTIVERW.INI", "SettingsFassungModell", "FMODELL.TXT",
         "Sollen die Fassungsmodelle gespeichert werden?", &FModellListe},
        {fabrik<TDlg_GlasHersteller>(), "Glashersteller", "neuen Glashersteller eingeben:", "ED_Hersteller",
         "LBX_Hersteller", "SELVARIN_AUFTVERW.INI", "SettingsGlasHersteller", "GHERSTELLER.TXT",
         "Sollen die Glashersteller gespeichert werden?", &GHerstellerListe},
        {fabrik<TDlg_GlasBezeichnung>(), "Glasbezeichnung", "neue Glasbezeichnung eingeben:", "ED_Bezeichnung",
         "LBX_Bezeichnung", "SELVARIN_AUFTVERW.INI", "SettingsGlasBezeichnung", "GBEZEICHNUNG.TXT",
         "Sollen die Glasbezeichnungen gespeichert werden?", &GBezeichnungListe},
        {fabrik<TDlg_GlasVerguetung>(), "Glasvergütung", "neue Glasvergütung eingeben:", "ED_Verguetung",
         "LBX_Verguetung", "SELVARIN_AUFTVERW.INI", "SettingsGlasVerguetung", "GVERGUETUNG.TXT",
         "Sollen die Glasvergütungen gespeichert werden?", &GVerguetungListe},
        {fabrik<TDlg_Brillenart>(), "Brillenarten", "neue Brillenart eingeben:", "ED_Brillenart", "LBX_Brillenart",
         "SELVARIN_AUFTVERW.INI", "SettingsBrillenart", "BRILLENART.TXT",
         "Sollen die Brillenarten gespeichert werden?", &BrillenartListe},
    };
    return alle;
}

// The frame-maker editor on a list file holding A, B and C, loaded as at start-up.
struct Hersteller {
    kavtest::DialogUmgebung umgebung;
    std::unique_ptr<TDlg_FassungHersteller> dlg;
    // The list file lives in the tenant folder that DialogUmgebung creates.
    QString datei = umgebung.mandantordner() + "FHERSTELLER.TXT";

    explicit Hersteller(const QByteArray& inhalt = "A\r\nB\r\nC\r\n")
    {
        // A null array writes nothing, so there is no file; an empty but non-null array would
        // write an empty one.
        if (!inhalt.isNull())
            kavtest::writeBytes(datei, inhalt);
        // Lists are loaded before the dialog is made, as at start-up, so the dialog starts from
        // the global list.
        Laden_Picklisten();
        dlg = std::make_unique<TDlg_FassungHersteller>();
        dlg->FormCreate();
        dlg->show();
    }
    QListWidget* lbx() const { return dlg->findChild<QListWidget*>("LBX_Hersteller"); }
    void nimm(const QString& text) const
    {
        // Inserts at the cursor and clicks Übernehmen, which leaves the field empty for the next
        // call.
        dlg->findChild<QLineEdit*>("ED_Hersteller")->insert(text);
        kavtest::klicke(dlg.get(), "BTN_Uebernehmen");
    }
    void waehle(int zeile) const
    {
        // Clicks the centre of the row's rectangle in the viewport, as a user would, so selection
        // is made through the widget's own handling.
        QTest::mouseClick(lbx()->viewport(), Qt::LeftButton, {}, lbx()->visualItemRect(lbx()->item(zeile)).center());
    }
    int auswahl() const
    {
        const auto sel = lbx()->selectedItems();
        // -1 means no row is selected.
        return sel.isEmpty() ? -1 : lbx()->row(sel.first());
    }
};

} // namespace

class TstPicklisteneditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kavtest::useGermanLocale(); }

    void jederEditorPflegtSeineListe_data()
    {
        QTest::addColumn<int>("nr");
        for (int i = 0; i < editoren().size(); ++i)
            QTest::newRow(qPrintable(editoren().at(i).section)) << i;
    }
    void jederEditorPflegtSeineListe()
    {
        QFETCH(int, nr);
        const Editor& e = editoren().at(nr);
        kavtest::DialogUmgebung umgebung;
        kavtest::ScriptedBoxes boxen;
        // Each row builds its own dialog through its factory, behind the TPicklistenEditor base.
        auto dlg = e.neu();
        dlg->FormCreate();
        dlg->show();

        QCOMPARE(dlg->windowTitle(), e.titel);
        QCOMPARE(dlg->findChild<QLabel*>("LBL_Eingabe")->text(), e.label);
        QCOMPARE(dlg->fensterdatei(), e.fensterdatei);
        QCOMPARE(dlg->section(), e.section);
        QVERIFY(dlg->findChild<QListWidget*>(e.liste));
        auto* ed = dlg->findChild<QLineEdit*>(e.feld);
        QVERIFY(ed);

        // Übernehmen moves the typed text into the dialog's list and Speichern writes the file as
        // one line ending in CR LF.
        QTest::keyClicks(ed, "Erster");
        kavtest::klicke(dlg.get(), "BTN_Uebernehmen");
        kavtest::klicke(dlg.get(), "BTN_Speichern");
        QCOMPARE(kavtest::readBytes(umgebung.mandantordner() + e.datei), QByteArray("Erster\r\n"));
        QCOMPARE(e.pickliste->Items(), QStringList{"Erster"});

        QTest::keyClicks(ed, "Zweiter");
        kavtest::klicke(dlg.get(), "BTN_Uebernehmen");
        // The second entry is not saved and No drops it, so the global list still holds only the
        // first.
        boxen.setNextAnswer(Antwort::Nein);
        kavtest::klicke(dlg.get(), "BTN_Schliessen");
        QCOMPARE(boxen.boxes().size(), 1);
        QCOMPARE(boxen.last().art, kav::Meldungsart::Information);
        QCOMPARE(boxen.last().text, kav::meldung::infoText(e.frage));
        QVERIFY(!dlg->isVisible());
        QCOMPARE(e.pickliste->Items(), QStringList{"Erster"});

        // FormDestroy writes the window settings into the editor's window file under its section.
        dlg->FormDestroy();
        QVERIFY(kavtest::dateitext(umgebung.mandantordner() + e.fensterdatei).contains("[" + e.section + "]"));
    }

    void uebernommenerEintragInDerDatei_data()
    {
        QTest::addColumn<QByteArray>("vorher");
        QTest::addColumn<QString>("eintrag");
        QTest::addColumn<QByteArray>("nachher");
        // A file without a byte-order mark is written back in Windows-1252 with CR LF, even from
        // bare LF; a file starting with the UTF-8 byte-order mark stays UTF-8; an entry
        // Windows-1252 cannot hold turns the whole file into UTF-8 with that mark.
        QTest::newRow("Windows-1252") << QByteArray("Rodenstock\r\n") << QStringLiteral("Zeiß Öko")
                                      << QByteArray("Rodenstock\r\nZei\xdf \xd6ko\r\n");
        QTest::newRow("Euro in 1252") << QByteArray("Rodenstock\n") << QStringLiteral("Glas 5 €")
                                      << QByteArray("Rodenstock\r\nGlas 5 \x80\r\n");
        QTest::newRow("UTF-8 bleibt") << QByteArray("\xEF\xBB\xBFRodenstock\r\n") << QStringLiteral("Zeiß")
                                      << QByteArray("\xEF\xBB\xBFRodenstock\r\nZei\xc3\x9f\r\n");
        QTest::newRow("nicht in 1252") << QByteArray("Rodenstock\r\n") << QStringLiteral("Łódź")
                                       << QByteArray("\xEF\xBB\xBFRodenstock\r\n\xc5\x81\xc3\xb3\x64\xc5\xba\r\n");
    }
    void uebernommenerEintragInDerDatei()
    {
        QFETCH(QByteArray, vorher);
        QFETCH(QString, eintrag);
        QFETCH(QByteArray, nachher);
        Hersteller h(vorher);
        h.nimm(eintrag);
        kavtest::klicke(h.dlg.get(), "BTN_Speichern");
        QCOMPARE(kavtest::readBytes(h.datei), nachher);
        // The global list has the new entry after the save, and the dialog stays open.
        QCOMPARE(FHerstellerListe.Items(), (QStringList{"Rodenstock", eintrag}));
        QVERIFY(h.dlg->isVisible());
    }

    void duplikatregel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("eintraege");
        const QStringList alt{"Zeiss", "Hoya", "Öko"};
        // Duplicates are the whole entry matched without regard to case, umlauts included; a
        // trailing blank, blanks only or a prefix count as new, and empty text adds nothing.
        QTest::newRow("gleich") << "Zeiss" << alt;
        QTest::newRow("andere Schreibung") << "zEISS" << alt;
        QTest::newRow("Umlaut gross") << "ÖKO" << alt;
        QTest::newRow("mit Leerzeichen") << "Zeiss " << alt + QStringList{"Zeiss "};
        QTest::newRow("nur Leerzeichen") << "   " << alt + QStringList{"   "};
        QTest::newRow("Teil") << "Zeis" << alt + QStringList{"Zeis"};
        QTest::newRow("leer") << "" << alt;
    }
    void duplikatregel()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, eintraege);
        Hersteller h("Zeiss\r\nHoya\r\n\xd6ko\r\n");
        h.nimm(text);
        // In every row the field is empty and no row is selected afterwards, whether the entry was
        // taken or refused.
        QCOMPARE(h.dlg->Eintraege(), eintraege);
        QCOMPARE(kavtest::feldtext(h.dlg.get(), "ED_Hersteller"), QString());
        QCOMPARE(h.auswahl(), -1);
        QCOMPARE(FHerstellerListe.Count(), 3);  // the list changes only by saving
    }

    // An entry pasted or dropped into the entry field is one line in the list and its file.
    void eingefuegterEintragIstEineZeile_data()
    {
        using kavtest::Einfuegeweg;
        QTest::addColumn<Einfuegeweg>("weg");
        QTest::addColumn<QString>("ablage");
        QTest::addColumn<QString>("eintrag");
        // The closing break goes, and inner breaks and tabs become blanks.
        QTest::newRow("Strg+V") << Einfuegeweg::StrgV << "Lindberg\r\n" << "Lindberg";
        QTest::newRow("Menü") << Einfuegeweg::Menue << "Silhou\nette\n" << "Silhou ette";
        QTest::newRow("abgelegt") << Einfuegeweg::Ablegen << "Ray\tBan" << "Ray Ban";
    }
    void eingefuegterEintragIstEineZeile()
    {
        QFETCH(kavtest::Einfuegeweg, weg);
        QFETCH(QString, ablage);
        QFETCH(QString, eintrag);
        Hersteller h;
        QApplication::setActiveWindow(h.dlg.get());
        QVERIFY(QTest::qWaitForWindowActive(h.dlg.get()));
        auto* ed = h.dlg->findChild<QLineEdit*>("ED_Hersteller");
        ed->setFocus();
        QTRY_VERIFY(ed->hasFocus());
        kavtest::einfuegen(ed, ablage, weg);
        // A failed paste inside einfuegen returns only from it, so the test ends here.
        if (QTest::currentTestFailed())
            return;
        kavtest::klicke(h.dlg.get(), "BTN_Uebernehmen");
        kavtest::klicke(h.dlg.get(), "BTN_Speichern");
        QCOMPARE(h.dlg->Eintraege(), (QStringList{"A", "B", "C", eintrag}));
        // toLatin1 is enough because these entries are ASCII; the file keeps CR LF.
        QCOMPARE(kavtest::readBytes(h.datei), "A\r\nB\r\nC\r\n" + eintrag.toLatin1() + "\r\n");
    }

    void eingabefeldNimmtDreissigZeichen()
    {
        Hersteller h;
        auto* ed = h.dlg->findChild<QLineEdit*>("ED_Hersteller");
        // Thirty-five typed, thirty kept.
        QTest::keyClicks(ed, QString(35, u'x'));
        QCOMPARE(ed->text(), QString(30, u'x'));
        QTest::keyClick(ed, Qt::Key_Backspace);
        QTest::keyClicks(ed, "yz");
        // Backspace frees one place: y fits and z is refused.
        QCOMPARE(ed->text(), QString(29, u'x') + "y");
    }

    void loeschenUndVerschieben()
    {
        Hersteller h;
        auto* dlg = h.dlg.get();
        const auto eintraege = [&] { return dlg->Eintraege(); };
        QCOMPARE(h.auswahl(), -1);

        // With nothing selected, up, down and delete do nothing.
        for (const char* knopf : {"BTN_UP", "BTN_DN", "BTN_Loeschen"})
            kavtest::klicke(dlg, knopf);
        QCOMPARE(eintraege(), (QStringList{"A", "B", "C"}));

        h.waehle(0);
        // Up on the first row changes nothing and keeps the selection.
        kavtest::klicke(dlg, "BTN_UP");
        QCOMPARE(eintraege(), (QStringList{"A", "B", "C"}));
        QCOMPARE(h.auswahl(), 0);

        kavtest::klicke(dlg, "BTN_DN");
        // Moving carries the selection along with the entry.
        QCOMPARE(eintraege(), (QStringList{"B", "A", "C"}));
        QCOMPARE(h.auswahl(), 1);
        kavtest::klicke(dlg, "BTN_DN");
        QCOMPARE(eintraege(), (QStringList{"B", "C", "A"}));
        QCOMPARE(h.auswahl(), 2);
        // Down on the last row changes nothing.
        kavtest::klicke(dlg, "BTN_DN");
        QCOMPARE(eintraege(), (QStringList{"B", "C", "A"}));
        QCOMPARE(h.auswahl(), 2);
        kavtest::klicke(dlg, "BTN_UP");
        QCOMPARE(eintraege(), (QStringList{"B", "A", "C"}));
        QCOMPARE(h.auswahl(), 1);

        kavtest::klicke(dlg, "BTN_Loeschen");
        QCOMPARE(eintraege(), (QStringList{"B", "C"}));
        // Deleting clears the selection, so the second delete does nothing.
        QCOMPARE(h.auswahl(), -1);
        kavtest::klicke(dlg, "BTN_Loeschen");
        QCOMPARE(eintraege(), (QStringList{"B", "C"}));

        // A new entry goes to the end and selects nothing.
        h.nimm("D");
        QCOMPARE(eintraege(), (QStringList{"B", "C", "D"}));
        QCOMPARE(h.auswahl(), -1);
    }

    void frageBeimSchliessen_data()
    {
        QTest::addColumn<QString>("aenderung");
        QTest::addColumn<bool>("frage");
        QTest::addColumn<QStringList>("liste");  // after answering No
        // Codes in aenderung: +X adds X, - deletes the first row, v moves the second row up, s
        // saves.
        QTest::newRow("keine") << "" << false << QStringList{"A", "B", "C"};
        QTest::newRow("neuer Eintrag") << "+D" << true << QStringList{"A", "B", "C"};
        QTest::newRow("verschoben") << "v" << true << QStringList{"A", "B", "C"};
        // Deleting and then adding still counts as a change, though the count is the same as at
        // the start.
        QTest::newRow("geloescht und neu") << "-+D" << true << QStringList{"A", "B", "C"};
        QTest::newRow("gespeichert") << "+Ds" << false << QStringList{"A", "B", "C", "D"};
        // A change after saving makes closing ask again, and No keeps the four saved entries.
        QTest::newRow("nach Speichern verschoben") << "+Dsv" << true << QStringList{"A", "B", "C", "D"};
        // Lowercase a duplicates A, so it is refused and nothing has changed.
        QTest::newRow("Duplikat abgewiesen") << "+a" << false << QStringList{"A", "B", "C"};
    }
    void frageBeimSchliessen()
    {
        QFETCH(QString, aenderung);
        QFETCH(bool, frage);
        QFETCH(QStringList, liste);
        Hersteller h;
        kavtest::ScriptedBoxes boxen;
        for (qsizetype i = 0; i < aenderung.size(); ++i) {
            switch (aenderung.at(i).unicode()) {
            // ++i takes the next character as the entry text.
            case u'+': h.nimm(aenderung.at(++i)); break;
            case u'-': h.waehle(0); kavtest::klicke(h.dlg.get(), "BTN_Loeschen"); break;
            case u'v': h.waehle(1); kavtest::klicke(h.dlg.get(), "BTN_UP"); break;
            case u's': kavtest::klicke(h.dlg.get(), "BTN_Speichern"); break;
            }
        }
        boxen.setNextAnswer(Antwort::Nein);
        kavtest::klicke(h.dlg.get(), "BTN_Schliessen");
        QCOMPARE(boxen.boxes().size(), frage ? 1 : 0);
        QVERIFY(!h.dlg->isVisible());
        QCOMPARE(FHerstellerListe.Items(), liste);

        // The next showing offers the list as it now stands, and closing asks nothing.
        h.dlg->show();
        QCOMPARE(h.dlg->Eintraege(), liste);
        QCOMPARE(h.auswahl(), -1);
        h.dlg->close();
        // Closing the shown dialog again adds no box.
        QCOMPARE(boxen.boxes().size(), frage ? 1 : 0);
    }

    void jaBeimSchliessenSpeichert()
    {
        Hersteller h;
        kavtest::ScriptedBoxes boxen;
        h.waehle(2);
        kavtest::klicke(h.dlg.get(), "BTN_UP");
        h.nimm("D");
        boxen.setNextAnswer(Antwort::Ja);
        // Escape closes like the close button, so the question comes; Yes saves the moved and
        // added entries before closing.
        QTest::keyClick(h.dlg.get(), Qt::Key_Escape);
        QCOMPARE(boxen.boxes().size(), 1);
        QVERIFY(!h.dlg->isVisible());
        // Moving the third row up gives A C B, and D is appended.
        QCOMPARE(kavtest::readBytes(h.datei), QByteArray("A\r\nC\r\nB\r\nD\r\n"));
        QCOMPARE(FHerstellerListe.Items(), (QStringList{"A", "C", "B", "D"}));
    }

    void neinOhneDateiLeertDieListe()
    {
        // Without a file, No drops the entry, the global list stays empty and no file is made.
        Hersteller h(QByteArray{});
        kavtest::ScriptedBoxes boxen;
        h.nimm("D");
        kavtest::klicke(h.dlg.get(), "BTN_Schliessen");  // No is the default answer
        QCOMPARE(boxen.boxes().size(), 1);
        QCOMPARE(FHerstellerListe.Count(), 0);
        QVERIFY(!QFile::exists(h.datei));
    }

    void verweigertesSpeichernMeldetDenFehler()
    {
        Hersteller h;
        kavtest::ScriptedBoxes boxen;
        // Read-only for everyone makes the write fail.
        QFile::setPermissions(h.datei, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        h.nimm("D");
        kavtest::klicke(h.dlg.get(), "BTN_Speichern");
        QCOMPARE(boxen.boxes().size(), 1);
        QCOMPARE(boxen.last().art, kav::Meldungsart::Fehler);
        QCOMPARE(boxen.last().text, "Datei " + h.datei + " kann nicht geschrieben werden.");
        // The file is left as it was.
        QCOMPARE(kavtest::readBytes(h.datei), QByteArray("A\r\nB\r\nC\r\n"));
        // The order dialog may offer the new entry in this run, but it is not saved.
        QCOMPARE(FHerstellerListe.Items(), (QStringList{"A", "B", "C", "D"}));
        // StartCount stays at the three loaded entries after the failed save, unlike the global
        // list.
        QCOMPARE(h.dlg->StartCount(), 3);

        // Yes at closing tries again, fails again, and keeps the window and its entries.
        boxen.setNextAnswer(Antwort::Ja);
        kavtest::klicke(h.dlg.get(), "BTN_Schliessen");
        // Three boxes so far: the first save error, the closing question and the second save
        // error.
        QCOMPARE(boxen.boxes().size(), 3);
        QCOMPARE(boxen.boxes().at(1).text, kav::meldung::infoText("Sollen die Fassungshersteller gespeichert werden?"));
        QCOMPARE(boxen.last().art, kav::Meldungsart::Fehler);
        QVERIFY(h.dlg->isVisible());
        QCOMPARE(h.dlg->Eintraege(), (QStringList{"A", "B", "C", "D"}));

        // No gives up the entry: the list is the file's again.
        boxen.setNextAnswer(Antwort::Nein);
        kavtest::klicke(h.dlg.get(), "BTN_Schliessen");
        // Only the question is added this time.
        QCOMPARE(boxen.boxes().size(), 4);
        QVERIFY(!h.dlg->isVisible());
        QCOMPARE(FHerstellerListe.Items(), (QStringList{"A", "B", "C"}));

        // Once the file is writable, a save succeeds and closing asks nothing more.
        QFile::setPermissions(h.datei, QFile::ReadOwner | QFile::WriteOwner);
        h.dlg->show();
        h.nimm("E");
        kavtest::klicke(h.dlg.get(), "BTN_Speichern");
        h.dlg->close();
        // Still four boxes: the successful save shows none and closing asks nothing.
        QCOMPARE(boxen.boxes().size(), 4);
        QCOMPARE(kavtest::readBytes(h.datei), QByteArray("A\r\nB\r\nC\r\nE\r\n"));
    }

    void getippterTextBleibtBisZumNaechstenOeffnen()
    {
        Hersteller h;
        kavtest::ScriptedBoxes boxen;
        QTest::keyClicks(h.dlg->findChild<QLineEdit*>("ED_Hersteller"), "Halb");
        // Text typed but never taken over is no change, so closing asks nothing.
        kavtest::klicke(h.dlg.get(), "BTN_Schliessen");
        QVERIFY(boxen.boxes().isEmpty());
        h.dlg->show();
        // The field is not cleared by closing or by showing again.
        QCOMPARE(kavtest::feldtext(h.dlg.get(), "ED_Hersteller"), QStringLiteral("Halb"));
    }

    // With the program's Enter handling: Enter in the entry field moves to "Übernehmen"
    // and takes nothing over; Enter there takes the entry over and the next entry is typed
    // into the field again.
    void enterGehtZuUebernehmen()
    {
        Hersteller h;
        TEingabeFilter filter;
        // Installed on the application so that it sees the key events sent to the field and the
        // button.
        qApp->installEventFilter(&filter);
        QApplication::setActiveWindow(h.dlg.get());
        QVERIFY(QTest::qWaitForWindowActive(h.dlg.get()));
        auto* feld = h.dlg->findChild<QLineEdit*>("ED_Hersteller");
        auto* knopf = h.dlg->findChild<QPushButton*>("BTN_Uebernehmen");
        feld->setFocus();
        QTRY_VERIFY(feld->hasFocus());
        QTest::keyClicks(feld, "Halb");
        QTest::keyClick(feld, Qt::Key_Return);
        // Focus moves through the event loop, so QTRY waits; the list still has three entries and
        // the text stays in the field.
        QTRY_VERIFY(knopf->hasFocus());
        QCOMPARE(h.lbx()->count(), 3);
        QCOMPARE(feld->text(), QStringLiteral("Halb"));
        QTest::keyClick(knopf, Qt::Key_Return);
        // Return on the focused button takes the entry over.
        QCOMPARE(h.lbx()->count(), 4);
        QCOMPARE(h.lbx()->item(3)->text(), QStringLiteral("Halb"));
        // Focus goes back to the emptied field, so the second round types into whatever widget has
        // focus and repeats the same cycle.
        QTRY_VERIFY(feld->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), "Voll");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(knopf->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(h.lbx()->count(), 5);
        QCOMPARE(h.lbx()->item(4)->text(), QStringLiteral("Voll"));
        qApp->removeEventFilter(&filter);
    }
};

QTEST_MAIN(TstPicklisteneditor)
#include "tst_picklisteneditor.moc"
