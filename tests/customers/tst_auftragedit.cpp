/*
 * Exercises the order dialog TDlg_AuftragEdit on a test shop database: order numbers, saving and
 * deleting, conflicts with a second workstation, pick-list boxes, number, date and pasted input,
 * the QR payload and printing. Each test builds its own Auftragsfenster, which drops tenant
 * objects and pick lists, registers the dialog in the global Dlg_AuftragEdit and calls
 * FormCreate(); its destructor undoes this, so no test sees another's state. Every box the dialog
 * raises is answered by ScriptedBoxes and recorded for the checks. Tests that need another
 * workstation run only when kavtest::testServer() names a server, and otherwise return at once.
 */
#include "customers/auftragedit.h"
#include "database/helper_laden.h"
#include "oberflaeche/anwendung.h"
#include "oberflaeche/meldungen.h"
#include "printing/druckvorschaudialog.h"
#include "printing/qrcode.h"
#include "settings/appenvironment.h"
#include "settings/inisettings.h"
#include "settings/mandant.h"
#include "settings/picklist.h"
#include "testsupport/einfuegen.h"
#include "testsupport/scriptedboxes.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using kav::db::DatasetState;
using kavtest::Einfuegeweg;
using kavtest::einfuegenAusDemMenue;

namespace {

// The order dialog on a shop's database (see kavtest::Laden), boxes answered by script.
struct Auftragsfenster {
    // Members are built in declaration order and destroyed in reverse: the database and the
    // scripted boxes exist before dlg is constructed and outlive its destruction.
    kavtest::Laden l;
    kavtest::ScriptedBoxes boxen;
    TDlg_AuftragEdit dlg;

    // `ueberServer`: on the private test server, where another attachment is another
    // workstation.
    explicit Auftragsfenster(bool ueberServer = false) : l(true, ueberServer)
    {
        // Tenant objects and pick lists left over from an earlier test are dropped before the
        // dialog is created.
        FreeMandantObjects();
        Freigeben_Picklisten();
        // Set before FormCreate(), so the dialog is already registered in the global while it is
        // being created.
        Dlg_AuftragEdit = &dlg;
        dlg.FormCreate();
    }
    ~Auftragsfenster()
    {
        // The global is cleared before the objects are freed and before dlg itself is destroyed by
        // the member destructors that run after this body.
        Dlg_AuftragEdit = nullptr;
        FreeMandantObjects();
        Freigeben_Picklisten();
    }
    kav::db::Dataset& a() { return l.a(); }
    // A failed Locate marks the test as failed, but QVERIFY inside a helper returns only from
    // kunde(), not from the calling test.
    void kunde(int knr) { QVERIFY(l.k().Locate("KNR", knr)); }
    // Waits until the dialog is the active window, so that later key clicks and focus changes
    // reach its fields.
    void zeigen()
    {
        dlg.zeigen();
        QApplication::setActiveWindow(&dlg);
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
    }
    // QTRY_VERIFY keeps the event loop running until the widget has focus, so that leaving it
    // later is a real focus change, which triggers the field's leave handling.
    void tippen(QWidget* w, const QString& text)
    {
        w->setFocus();
        QTRY_VERIFY(w->hasFocus());
        QTest::keyClicks(w, text);
    }
    // On the server: customer 2's order, a new one (number 30) or the stored one, with "Neu"
    // typed into its remark and not yet saved.
    void neuGetipptBeiKundeZwei(bool neu)
    {
        QVERIFY(QDir().mkpath(GetAppEnvironment()->Get_Datenbankpfad(1)));  // for the number range file
        kunde(2);
        // Number 30 is free in the shop's data, so a new order gets exactly 30, and tests can
        // check that the counter stays at 30 after a save that fails.
        GetNummernkreis()->Set_Auftragsnummer(30);
        if (neu)
            dlg.Neuer_Auftrag(&dlg);
        zeigen();
        tippen(dlg.DBED_Bemerkung, "Neu");
    }
    // The field's display text, with the German decimal comma and the field's decimals: a stored 2
    // reads "2,00".
    QString zahl(const char* spalte) { return a().FieldByName(spalte).DisplayText(); }
    // Reads the order counter from the number range file through a fresh TININummernkreisObject
    // rather than from GetNummernkreis(), so the result shows what was written to disk, not what
    // is held in memory.
    int gespeicherteNummer()
    {
        const TAppEnvironment* env = GetAppEnvironment();
        return TININummernkreisObject(env->Get_Datenbankpfad(1) + env->Get_NummernkreisINIDateiname())
            .Get_Auftragsnummer();
    }
    // Texts are trimmed because some boxes pad theirs with blanks and line breaks, like the
    // take-over question in lastOrderValuesAreOffered().
    QStringList boxtexte()
    {
        QStringList t;
        for (const kav::Box& b : boxen.boxes())
            t << b.text.trimmed();
        return t;
    }
};

// Column "neu": the order is a new one, or the customer's stored one.
void neuOderGespeichert()
{
    QTest::addColumn<bool>("neu");
    QTest::newRow("new order") << true;
    QTest::newRow("stored order") << false;
}

// The box's list entries in order; the edit text is not counted unless it is also an entry.
QStringList eintraege(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace

class TstAuftragEdit : public QObject {
    Q_OBJECT
private slots:
    // Numbers and dates in these tests are compared in German form: a decimal comma and
    // dd.MM.yyyy.
    void initTestCase() { kavtest::useGermanLocale(); }

    // The counter skips numbers that any customer already uses. Customer 1 holds 10 and 11, and 20
    // belongs to another customer. So start 10 skips both of customer 1's numbers and ends at 12,
    // start 20 ends at 21, 15 stays, and 0 becomes 1.
    void nextOrderNumberAcrossAllCustomers_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("naechste");
        QTest::newRow("taken by this and another customer") << 10 << 12;
        QTest::newRow("taken by another customer only") << 20 << 21;
        QTest::newRow("free") << 15 << 15;
        QTest::newRow("zero") << 0 << 1;
    }
    // Check_NextAuftragsnummer() looks at the orders of every customer. Afterwards the order
    // dataset must be back on customer 1's orders, with the first of them, 10, current.
    void nextOrderNumberAcrossAllCustomers()
    {
        QFETCH(int, start);
        QFETCH(int, naechste);
        Auftragsfenster f;
        f.kunde(1);
        GetNummernkreis()->Set_Auftragsnummer(start);
        f.dlg.Check_NextAuftragsnummer();
        QCOMPARE(GetNummernkreis()->Get_Auftragsnummer(), naechste);
        // Back on the current customer's orders.
        QCOMPARE(f.l.anrs(), (QList<int>{10, 11}));
        QCOMPARE(f.l.anr(), 10);
    }

    // Customer 3 has no orders. With the counter at 10, the new order skips the taken 10 and 11
    // and gets 12. Saving moves the counter to 13, both in memory and in the number range file.
    void newOrderIsSavedWithCustomerAndNumberRange()
    {
        Auftragsfenster f;
        f.kunde(3);
        GetNummernkreis()->Set_Auftragsnummer(10);
        f.dlg.Neuer_Auftrag(&f.dlg);
        QVERIFY(f.dlg.neuerauftrag);
        QVERIFY(f.dlg.isVisible());
        QVERIFY(!f.dlg.BTN_GlaswerteUebernehmen->isVisible());  // no earlier order to offer
        QCOMPARE(f.l.anr(), 12);
        QCOMPARE(f.a().FieldByName("AUFTRAGDATUM").AsDate(), QDate::currentDate());
        QCOMPARE(f.a().FieldByName("RECHDATUM").AsDate(), QDate::currentDate());
        f.a().FieldByName("BRILLENART").SetAsString("Lesebrille");

        // A second press while the order is pending inserts nothing.
        f.dlg.Neuer_Auftrag(&f.dlg);
        QCOMPARE(f.l.anr(), 12);
        QCOMPARE(f.a().FieldByName("BRILLENART").AsString(), QString("Lesebrille"));

        // A real mouse click, so the button's clicked signal and the dialog's handler run as they
        // would for a user.
        QTest::mouseClick(f.dlg.BTN_AuftragSpeichern, Qt::LeftButton);
        QVERIFY(!f.dlg.neuerauftrag);
        // gespeichert() gives the single value the query returns from committed data, here the
        // customer number stored with order 12.
        QCOMPARE(f.l.gespeichert("SELECT KNR FROM AUFTRAGTAB WHERE ANR = 12 AND BRILLENART = 'Lesebrille'"), 3);
        QCOMPARE(GetNummernkreis()->Get_Auftragsnummer(), 13);
        QCOMPARE(f.gespeicherteNummer(), 13);
        // A normal save asks nothing and reports nothing.
        QVERIFY(f.boxen.boxes().isEmpty());
    }

    // Both workstations gave out order number 12; the other one stored its order first.
    void aNumberTakenMeanwhileIsReplacedOnSave()
    {
        // Without a private test server there is no second workstation, so the test passes without
        // checking anything.
        if (kavtest::testServer().isEmpty())
            return;
        Auftragsfenster f(true);
        QVERIFY(QDir().mkpath(GetAppEnvironment()->Get_Datenbankpfad(1)));  // for the number range file
        f.kunde(3);
        GetNummernkreis()->Set_Auftragsnummer(12);
        f.dlg.Neuer_Auftrag(&f.dlg);
        QCOMPARE(f.l.anr(), 12);
        f.zeigen();
        f.tippen(f.dlg.DBED_Bemerkung, "Neu");
        {
            // The other connection commits orders 12 and 13 for customer 2 while this dialog holds
            // 12 unsaved; the other connection object goes out of scope before the save.
            auto andere = f.l.andere();
            andere->ausfuehren("INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (12, 2)");
            andere->ausfuehren("INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (13, 2)");
            andere->Commit();
        }
        // The save finds 12 taken, passes 13, which is taken too, and stores the order under 14.
        // The counter then stands at 15, and the dialog shows 14.
        QTest::mouseClick(f.dlg.BTN_AuftragSpeichern, Qt::LeftButton);
        // The customer may have been told number 12.
        QCOMPARE(f.boxtexte(), QStringList{"Die Auftragsnummer 12 wurde inzwischen an einem anderen Arbeitsplatz "
                                           "vergeben. Der Auftrag wurde unter der Nummer 14 gespeichert."});
        QCOMPARE(f.boxen.last().art, kav::Meldungsart::Information);
        QVERIFY(!f.dlg.neuerauftrag);
        QCOMPARE(f.l.gespeichert("SELECT KNR FROM AUFTRAGTAB WHERE ANR = 14 AND BEMERKUNG = 'Neu'"), 3);
        // Customer 2 has the order it already had plus the other workstation's two. None of this
        // dialog's rows went to customer 2.
        QCOMPARE(f.l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE KNR = 2"), 3);
        QCOMPARE(f.dlg.DBED_Auftragnummer->text(), QString("14"));
        QCOMPARE(GetNummernkreis()->Get_Auftragsnummer(), 15);
        QCOMPARE(f.gespeicherteNummer(), 15);
    }

    // The other workstation deleted the customer while this one had the order dialog open.
    void anOrderOfACustomerDeletedElsewhereIsNotStored_data() { neuOderGespeichert(); }
    // Customer 2's delete is committed before the save. Whether the order is new or stored,
    // nothing is written. The dataset keeps its state, its modified flag and the typed remark, and
    // number 30 is not used up.
    void anOrderOfACustomerDeletedElsewhereIsNotStored()
    {
        QFETCH(bool, neu);
        if (kavtest::testServer().isEmpty())
            return;
        Auftragsfenster f(true);
        f.neuGetipptBeiKundeZwei(neu);
        {
            auto andere = f.l.andere();
            andere->ausfuehren("DELETE FROM KUNDENTAB WHERE KNR = 2");
            andere->Commit();
        }
        QTest::mouseClick(f.dlg.BTN_AuftragSpeichern, Qt::LeftButton);
        QCOMPARE(f.boxtexte(), QStringList{"Der Kunde wurde an einem anderen Arbeitsplatz gelöscht. Der Auftrag wurde nicht gespeichert."});
        QCOMPARE(f.l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE BEMERKUNG = 'Neu'"), 0);
        QCOMPARE(f.dlg.neuerauftrag, neu);
        QCOMPARE(f.a().State(), neu ? DatasetState::Insert : DatasetState::Edit);
        QVERIFY(f.a().Modified());
        QCOMPARE(f.dlg.DBED_Bemerkung->toPlainText(), QString("Neu"));
        QCOMPARE(GetNummernkreis()->Get_Auftragsnummer(), 30);  // not advanced
    }

    // The other workstation deletes the customer while this one saves an order for it, right
    // after the save found the customer: the delete waits for the save and is refused, and
    // the order is stored under a customer that is still there.
    void aDeleteElsewhereDuringTheSaveWaitsForIt_data() { neuOderGespeichert(); }
    void aDeleteElsewhereDuringTheSaveWaitsForIt()
    {
        QFETCH(bool, neu);
        if (kavtest::testServer().isEmpty())
            return;
        Auftragsfenster f(true);
        f.neuGetipptBeiKundeZwei(neu);
        auto andere = f.l.andere();
        bool geloescht = false;
        QString abgewiesen;
        // The save gives the order its customer number once it has found the customer: the
        // moment for the other workstation's delete.
        f.a().FieldByName("KNR").OnChange = [&](kav::db::Feld&) {
            // The hook may fire more than once; after the first attempt, whatever its outcome, it
            // does nothing.
            if (geloescht || !abgewiesen.isEmpty())
                return;
            try {
                andere->ausfuehren("DELETE FROM KUNDENTAB WHERE KNR = 2");
                andere->Commit();
                geloescht = true;
            } catch (const kav::Fehler& e) {
                abgewiesen = e.text();
                // The refused delete is rolled back, so the other connection has no open
                // transaction left when it deletes again at the end.
                andere->Rollback();
            }
        };
        QTest::mouseClick(f.dlg.BTN_AuftragSpeichern, Qt::LeftButton);
        // The hook holds references to locals of this test; it is removed before the checks, so no
        // later change of KNR can run it.
        f.a().FieldByName("KNR").OnChange = nullptr;
        QVERIFY2(f.boxen.boxes().isEmpty(), qPrintable(f.boxtexte().join(u'|')));
        QVERIFY(!geloescht);
        // The refusal carries the database layer's lock-conflict text, the same one a save gets
        // when it meets a lock.
        QVERIFY2(abgewiesen.startsWith("Der Datensatz wird an einem anderen Arbeitsplatz bearbeitet"), qPrintable(abgewiesen));
        QCOMPARE(f.l.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 2"), 1);
        QCOMPARE(f.l.gespeichert("SELECT KNR FROM AUFTRAGTAB WHERE BEMERKUNG = 'Neu'"), 2);
        QVERIFY(!f.dlg.neuerauftrag);
        // Once the save has committed, the other workstation's delete goes through.
        andere->ausfuehren("DELETE FROM KUNDENTAB WHERE KNR = 2");
        andere->Commit();
        QCOMPARE(f.l.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 2"), 0);
    }

    // The other workstation has deleted the customer and not yet committed: the save waits
    // for the lock timeout, stores nothing and keeps what was typed; once the other
    // workstation takes its delete back, the next save goes through.
    void aDeleteNotYetCommittedElsewhereHoldsTheSave()
    {
        if (kavtest::testServer().isEmpty())
            return;
        Auftragsfenster f(true);
        f.neuGetipptBeiKundeZwei(true);
        auto andere = f.l.andere();
        // Deleted but not committed: the other connection now holds customer 2 locked while this
        // one saves.
        andere->ausfuehren("DELETE FROM KUNDENTAB WHERE KNR = 2");

        // The save waits out the lock timeout and then reports the conflict in a single box.
        // Nothing is stored, the order stays new in Insert with the remark typed, and the counter
        // stays at 30.
        QTest::mouseClick(f.dlg.BTN_AuftragSpeichern, Qt::LeftButton);
        QCOMPARE(f.boxen.boxes().size(), 1);
        QVERIFY2(f.boxtexte().constFirst().startsWith("Der Datensatz wird an einem anderen Arbeitsplatz bearbeitet"),
                 qPrintable(f.boxtexte().constFirst()));
        QCOMPARE(f.l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE BEMERKUNG = 'Neu'"), 0);
        QVERIFY(f.dlg.neuerauftrag);
        QCOMPARE(f.a().State(), DatasetState::Insert);
        QCOMPARE(f.dlg.DBED_Bemerkung->toPlainText(), QString("Neu"));
        QCOMPARE(GetNummernkreis()->Get_Auftragsnummer(), 30);

        // The rollback frees the customer. The recorded boxes are cleared so that the next check
        // sees only what the second save raises.
        andere->Rollback();
        f.boxen.clear();
        QTest::mouseClick(f.dlg.BTN_AuftragSpeichern, Qt::LeftButton);
        QVERIFY2(f.boxen.boxes().isEmpty(), qPrintable(f.boxtexte().join(u'|')));
        // The retry stores order 30 under customer 2 and moves the counter to 31.
        QCOMPARE(f.l.gespeichert("SELECT KNR FROM AUFTRAGTAB WHERE ANR = 30 AND BEMERKUNG = 'Neu'"), 2);
        QCOMPARE(GetNummernkreis()->Get_Auftragsnummer(), 31);
    }

    // The other workstation's delete, not yet committed when the save comes, is committed
    // while the save waits for the customer: the save says the customer is gone.
    void aDeleteCommittedElsewhereWhileTheSaveWaits()
    {
        if (kavtest::testServer().isEmpty())
            return;
        Auftragsfenster f(true);
        f.neuGetipptBeiKundeZwei(true);
        // The other workstation in a process of its own, so that it commits while this one
        // waits: it deletes, says so, and commits half a second later.
        QProcess andere;
        andere.setProcessChannelMode(QProcess::MergedChannels);
        // The script is piped into isql-fb; stdbuf -oL makes it write line by line, so the marker
        // line reaches this process before the commit. User, password and database come in as $1
        // to $3 after "bash" as $0, so they are never spliced into the command text.
        andere.start("bash", {"-c",
                              "{ echo 'DELETE FROM KUNDENTAB WHERE KNR = 2;'; "
                              "echo \"SELECT 'geloescht' FROM RDB\\$DATABASE;\"; sleep 0.5; echo 'COMMIT;'; } "
                              "| stdbuf -oL isql-fb -q -user \"$1\" -password \"$2\" \"$3\"",
                              "bash", kav::db::Connection::kUser, kav::db::Connection::kPassword, f.l.zugriff});
        QByteArray ausgabe;
        // Polls for up to 20 seconds until the marker row is printed, which means the delete has
        // run. Output is collected across polls, since readAll() returns only what has arrived
        // since the last read.
        QTRY_VERIFY2_WITH_TIMEOUT((ausgabe += andere.readAll()).contains("geloescht"), ausgabe.constData(), 20000);

        // The save starts while the delete is still uncommitted. The commit half a second later
        // ends the wait, and the save then finds the customer gone.
        QTest::mouseClick(f.dlg.BTN_AuftragSpeichern, Qt::LeftButton);
        // The other process must have finished, and so committed, before the database is checked.
        QVERIFY(andere.waitForFinished(20000));
        QCOMPARE(f.boxtexte(), QStringList{"Der Kunde wurde an einem anderen Arbeitsplatz gelöscht. Der Auftrag wurde nicht gespeichert."});
        QCOMPARE(f.l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE BEMERKUNG = 'Neu'"), 0);
        QCOMPARE(f.l.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 2"), 0);
        QVERIFY(f.dlg.neuerauftrag);
        QCOMPARE(f.dlg.DBED_Bemerkung->toPlainText(), QString("Neu"));
    }

    // Customer 3 has no order and none was started. Saving creates order 1 from the counter and
    // keeps what was typed, including the text of the field that still has focus.
    void savingWithoutOrderCreatesOneKeepingTypedValues()
    {
        Auftragsfenster f;
        f.kunde(3);
        GetNummernkreis()->Set_Auftragsnummer(1);
        f.zeigen();
        f.tippen(f.dlg.DBED_SPHR, "-1,5");
        f.tippen(f.dlg.DBED_Bemerkung, "Etui");
        f.tippen(f.dlg.DBED_GlasfarbeR, "grau");  // still focused when saving
        QTest::mouseClick(f.dlg.BTN_AuftragSpeichern, Qt::LeftButton);
        QCOMPARE(f.boxen.boxes().size(), 0);
        // GLASFARBEL is checked for 'grau' too, although only the right lens colour was typed.
        QCOMPARE(f.l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE ANR = 1 AND KNR = 3 AND SPHR = -1.5 "
                                 "AND BEMERKUNG = 'Etui' AND GLASFARBER = 'grau' AND GLASFARBEL = 'grau' "
                                 "AND AUFTRAGDATUM = CURRENT_DATE"),
                 1);
        // The counter file holds 2 after the order got number 1.
        QCOMPARE(f.gespeicherteNummer(), 2);
    }

    void deleteAsksFirst()
    {
        Auftragsfenster f;
        f.kunde(1);
        // The first answer is No: the warning box appears, and orders 10 and 11 are both still
        // there.
        f.boxen.setNextAnswer(kav::Antwort::Nein);
        QTest::mouseClick(f.dlg.BTN_AuftragLoeschen, Qt::LeftButton);
        QCOMPARE(f.boxen.last().text.trimmed(), QString("Soll der Auftrag wirklich gelöscht werden?"));
        QCOMPARE(f.boxen.last().art, kav::Meldungsart::Warnung);
        QCOMPARE(f.l.anrs(), (QList<int>{10, 11}));
        f.boxen.setNextAnswer(kav::Antwort::Ja);
        // With Yes the current order, 10, is removed and the removal is committed.
        QTest::mouseClick(f.dlg.BTN_AuftragLoeschen, Qt::LeftButton);
        QCOMPARE(f.l.anrs(), (QList<int>{11}));
        QCOMPARE(f.l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE ANR = 10"), 0);
    }

    // A new order that is deleted before it is saved leaves no row. Its number 30 goes to the next
    // new order, so the counter was not advanced.
    void deletingANewOrderReusesItsNumber()
    {
        Auftragsfenster f;
        f.kunde(3);
        GetNummernkreis()->Set_Auftragsnummer(30);
        f.dlg.Neuer_Auftrag(&f.dlg);
        f.boxen.setNextAnswer(kav::Antwort::Ja);
        // The handler is called directly, without a button click.
        f.dlg.BTN_AuftragLoeschenClick();
        QVERIFY(!f.dlg.neuerauftrag);
        QCOMPARE(f.l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB"), 3);
        f.dlg.Neuer_Auftrag(&f.dlg);
        QCOMPARE(f.l.anr(), 30);
    }

    void closingAsksOnlyWhenChanged()
    {
        Auftragsfenster f;
        // Closing an unchanged order raises no box.
        f.kunde(1);
        f.zeigen();
        f.dlg.close();
        QVERIFY(f.boxen.boxes().isEmpty());

        // A changed order: No restores the stored values.
        f.zeigen();
        f.tippen(f.dlg.DBED_SPHR, "2");
        // No on the save question cancels the edit: the dataset is back in Browse, and SPHR is
        // empty as stored.
        f.boxen.setNextAnswer(kav::Antwort::Nein);
        f.dlg.close();
        QCOMPARE(f.boxtexte(), QStringList{"Sollen die Auftragsdaten gespeichert werden?"});
        QCOMPARE(f.a().State(), DatasetState::Browse);
        QVERIFY(f.a().FieldByName("SPHR").IsNull());

        // A new order: No leaves no row behind; Yes saves.
        f.dlg.Neuer_Auftrag(&f.dlg);
        f.boxen.setNextAnswer(kav::Antwort::Nein);
        f.dlg.close();
        QVERIFY(!f.dlg.neuerauftrag);
        QCOMPARE(f.l.anrs(), (QList<int>{10, 11}));
        f.dlg.Neuer_Auftrag(&f.dlg);
        f.boxen.setNextAnswer(kav::Antwort::Ja);
        f.dlg.close();
        // Customer 1 had orders 10 and 11; Yes stores the new one, three in all.
        QCOMPARE(f.l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE KNR = 1"), 3);
    }

    // GBEZEICHNUNG.TXT feeds both the right and the left designation box. An entry typed into the
    // right box is appended to the file once and appears in both boxes.
    void typedPickListEntryIsAddedOnceToBothBoxes()
    {
        Auftragsfenster f;
        const QString datei = Get_PicklistenPfad("GBEZEICHNUNG.TXT");
        kavtest::writeBytes(datei, QByteArray("\xEF\xBB\xBF") + "Einst\xC3\xA4rke\r\n");
        Laden_Picklisten();
        f.kunde(1);
        f.zeigen();
        QCOMPARE(eintraege(f.dlg.DBCBX_GlasBezeichL), QStringList{"Einstärke"});

        f.tippen(f.dlg.DBCBX_GlasBezeichR, "Gleitsicht");
        // Moving focus out of the box is what adds the entry to the list and the file.
        f.dlg.DBED_GlasIndexR->setFocus();
        QTRY_VERIFY(f.dlg.DBED_GlasIndexR->hasFocus());
        QCOMPARE(kavtest::readBytes(datei), QByteArray("\xEF\xBB\xBF") + "Einst\xC3\xA4rke\r\nGleitsicht\r\n");
        QCOMPARE(eintraege(f.dlg.DBCBX_GlasBezeichR), (QStringList{"Einstärke", "Gleitsicht"}));
        QCOMPARE(eintraege(f.dlg.DBCBX_GlasBezeichL), (QStringList{"Einstärke", "Gleitsicht"}));
        // The left designation takes the value typed into the right one, both in the box and in
        // its column.
        QCOMPARE(f.dlg.DBCBX_GlasBezeichL->currentText(), QString("Gleitsicht"));
        QCOMPARE(f.a().FieldByName("GLASBEZEICHL").AsString(), QString("Gleitsicht"));

        // Another letter case is no new entry; the text is stored as typed.
        f.dlg.DBCBX_GlasBezeichL->lineEdit()->clear();
        f.tippen(f.dlg.DBCBX_GlasBezeichL, "GLEITSICHT");
        f.dlg.DBED_GlasIndexR->setFocus();
        QTRY_VERIFY(f.dlg.DBED_GlasIndexR->hasFocus());
        // Still two entries: "GLEITSICHT" counts as the listed "Gleitsicht" whatever its letter
        // case, while the column keeps the capitals.
        QCOMPARE(GBezeichnungListe.Count(), 2);
        QCOMPARE(f.a().FieldByName("GLASBEZEICHL").AsString(), QString("GLEITSICHT"));
        QCOMPARE(kavtest::readBytes(datei), QByteArray("\xEF\xBB\xBF") + "Einst\xC3\xA4rke\r\nGleitsicht\r\n");
        QVERIFY(f.boxen.boxes().isEmpty());
    }

    // Every pick-list box stores what was typed; the list's spelling only keeps the
    // entry from being added twice.
    void pickListBoxesStoreTheTextAsTyped_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("spalte");
        QTest::addColumn<QString>("datei");
        QTest::newRow("glasses type") << "DBCBX_Brillenart" << "BRILLENART" << "BRILLENART.TXT";
        QTest::newRow("lens maker") << "DBCBX_Glashersteller" << "GLASHERSTELLER" << "GHERSTELLER.TXT";
        QTest::newRow("designation right") << "DBCBX_GlasBezeichR" << "GLASBEZEICHR" << "GBEZEICHNUNG.TXT";
        QTest::newRow("designation left") << "DBCBX_GlasBezeichL" << "GLASBEZEICHL" << "GBEZEICHNUNG.TXT";
        QTest::newRow("coating right") << "DBCBX_GlasVerguetungR" << "GLASVERGUETR" << "GVERGUETUNG.TXT";
        QTest::newRow("coating left") << "DBCBX_GlasVerguetungL" << "GLASVERGUETL" << "GVERGUETUNG.TXT";
        QTest::newRow("frame maker") << "DBCBX_Fassunglieferant" << "FASSUNGLIEFERANT" << "FHERSTELLER.TXT";
        QTest::newRow("frame line") << "DBCBX_Fassunglinie" << "FASSUNGLINIE" << "FLINIE.TXT";
        QTest::newRow("frame model") << "DBCBX_Fassungmodell" << "FASSUNGMODELL" << "FMODELL.TXT";
    }
    // Each row writes one pick list holding Gleitsicht and Zeiss, types the first in lower case
    // and leaves with Tab. Column and box keep the lower case, and the list and its file stay as
    // written.
    void pickListBoxesStoreTheTextAsTyped()
    {
        QFETCH(QString, box);
        QFETCH(QString, spalte);
        QFETCH(QString, datei);
        Auftragsfenster f;
        const QByteArray inhalt = QByteArray("\xEF\xBB\xBF") + "Gleitsicht\r\nZeiss\r\n";
        kavtest::writeBytes(Get_PicklistenPfad(datei), inhalt);
        Laden_Picklisten();
        f.kunde(1);
        f.zeigen();
        // The box is looked up by object name, so the data rows must match the dialog's names
        // exactly; a renamed box makes QVERIFY fail here.
        auto* c = f.dlg.findChild<QComboBox*>(box);
        QVERIFY(c);
        f.tippen(c, "gleitsicht");
        QTest::keyClick(c, Qt::Key_Tab);
        QTRY_VERIFY(!c->hasFocus());
        QCOMPARE(f.a().FieldByName(spalte).AsString(), QString("gleitsicht"));
        QCOMPARE(c->currentText(), QString("gleitsicht"));
        QCOMPARE(eintraege(c), (QStringList{"Gleitsicht", "Zeiss"}));
        QCOMPARE(kavtest::readBytes(Get_PicklistenPfad(datei)), inhalt);
    }

    // A completion the box offered and the user took is the list's entry as the list
    // spells it; a text typed in full stays as typed.
    void aCompletionTakenIsSpelledAsListed_data()
    {
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("danach");  // keys ("Enter", "End", a letter...) or "speichern"
        QTest::addColumn<QString>("gespeichert");
        QTest::newRow("completed, Enter") << "glei" << "Enter" << "Gleitsicht";
        QTest::newRow("completed, Tab") << "glei" << "Tab" << "Gleitsicht";
        QTest::newRow("completed in capitals, Enter") << "GLEI" << "Enter" << "Gleitsicht";
        QTest::newRow("completed, saved at once") << "glei" << "speichern" << "Gleitsicht";
        QTest::newRow("completed, End, Enter") << "glei" << "End Enter" << "Gleitsicht";
        QTest::newRow("completed, Right, Tab") << "glei" << "Right Tab" << "Gleitsicht";
        QTest::newRow("completed, typed on in full") << "gleitsich" << "t Enter" << "gleitsicht";
        QTest::newRow("typed on past the entry, taken back") << "gleitsicht" << "x Backspace Enter" << "gleitsicht";
        QTest::newRow("typed in full") << "gleitsicht" << "Enter" << "gleitsicht";
        QTest::newRow("completion taken back") << "glei" << "Backspace Enter" << "glei";
    }
    void aCompletionTakenIsSpelledAsListed()
    {
        QFETCH(QString, getippt);
        QFETCH(QString, danach);
        QFETCH(QString, gespeichert);
        Auftragsfenster f;
        kavtest::writeBytes(Get_PicklistenPfad("BRILLENART.TXT"),
                            QByteArray("\xEF\xBB\xBF") + "Einst\xC3\xA4rken\r\nGleitsicht\r\n");
        Laden_Picklisten();
        f.kunde(1);
        QVERIFY(f.a().Locate("ANR", 11));
        f.zeigen();
        TPicklistComboBox* c = f.dlg.DBCBX_Brillenart;
        f.tippen(c, getippt);
        // Each word of danach is one key, and a single character is typed as text. Any other word,
        // here "speichern", clicks the save button instead.
        for (const QString& taste : danach.split(u' ')) {
            if (taste == "Enter")
                QTest::keyClick(c, Qt::Key_Return);
            else if (taste == "Tab")
                QTest::keyClick(c, Qt::Key_Tab);
            else if (taste == "Backspace")
                QTest::keyClick(c, Qt::Key_Backspace);
            else if (taste == "End")
                QTest::keyClick(c, Qt::Key_End);
            else if (taste == "Right")
                QTest::keyClick(c, Qt::Key_Right);
            else if (taste.size() == 1)
                QTest::keyClicks(c, taste);
            else
                QTest::mouseClick(f.dlg.BTN_AuftragSpeichern, Qt::LeftButton);
        }
        if (danach != "speichern")
            QTRY_VERIFY(!c->hasFocus());
        QCOMPARE(f.a().FieldByName("BRILLENART").AsString(), gespeichert);
        QCOMPARE(c->currentText(), gespeichert);
        // After saving, the committed row also holds the list's spelling.
        if (danach == "speichern")
            QCOMPARE(f.l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE ANR = 11 AND BRILLENART = 'Gleitsicht'"), 1);
        QVERIFY(f.boxen.boxes().isEmpty());
    }

    // Tabbing through every field of an order changes nothing: closing asks nothing,
    // and printing is not refused.
    void passingThroughTheDialogChangesNothing()
    {
        Auftragsfenster f;
        kavtest::writeBytes(Get_PicklistenPfad("BRILLENART.TXT"), QByteArray("\xEF\xBB\xBF") + "Gleitsicht\r\n");
        kavtest::writeBytes(Get_PicklistenPfad("FLINIE.TXT"), QByteArray("\xEF\xBB\xBF") + "Sport\r\n");
        Laden_Picklisten();
        f.l.sql("UPDATE AUFTRAGTAB SET BRILLENART = 'Gleitsicht', FASSUNGLINIE = 'Sport', SPHR = 1.1, "
                "AUFTRAGDATUM = '2024-03-05', BEMERKUNG = 'Etui' WHERE ANR = 10");
        f.l.daba.daba_connect.Commit();
        f.a().Refresh();
        f.kunde(1);
        QVERIFY(f.a().Locate("ANR", 10));
        f.zeigen();
        // Typing nothing only gives the date field focus, so the Tab presses start from there.
        f.tippen(f.dlg.DBED_Auftragdatum, QString());
        // The forty Tab presses go along the focus chain from the date field; none of the fields
        // left on the way may mark the record as modified.
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(!f.a().Modified());
        f.dlg.close();
        QVERIFY(f.boxen.boxes().isEmpty());
        QCOMPARE(f.a().FieldByName("BRILLENART").AsString(), QString("Gleitsicht"));
    }

    // The 80 x 80 picture is the program's own, also without an icon theme.
    void orderPictureShowsWithoutIconTheme()
    {
        // A theme name that matches no installed theme, so any themed icon lookup finds nothing;
        // the picture must be painted all the same.
        QIcon::setThemeName(QStringLiteral("kein-thema"));
        Auftragsfenster f;
        auto* bild = f.dlg.findChild<QLabel*>("IMG_Brille");
        QVERIFY(bild);
        const QImage b = bild->pixmap().toImage();
        QCOMPARE(b.size(), QSize(80, 80));
        // Counts pixels with any opacity. More than 800 of the 80 × 80 = 6400 means something was
        // drawn, not merely an empty pixmap of the right size.
        int gemalt = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                gemalt += qAlpha(b.pixel(x, y)) > 0;
        QVERIFY2(gemalt > 800, qPrintable(QString::number(gemalt)));
    }

    void pickListWriteFailureGoesToTheErrorBox()
    {
        Auftragsfenster f;
        // The tenant folder is a regular file: the list cannot be written.
        const QString ordner = GetAppEnvironment()->AppDataPath() + "M1";
        // Any real folder is removed first, then a file of the same name is written in its place.
        QDir(ordner).removeRecursively();
        kavtest::writeBytes(ordner, "kein Ordner");
        f.kunde(1);
        f.zeigen();
        f.tippen(f.dlg.DBCBX_Fassunglinie, "Sport");
        f.dlg.DBED_Fassungfarbe->setFocus();
        QTRY_VERIFY(f.dlg.DBED_Fassungfarbe->hasFocus());
        // Leaving the box tries to write the list and raises one error box. The box itself still
        // shows no entry, while the list in memory, FLinieListe, already holds "Sport".
        QCOMPARE(f.boxen.boxes().size(), 1);
        QCOMPARE(f.boxen.last().art, kav::Meldungsart::Fehler);
        QCOMPARE(eintraege(f.dlg.DBCBX_Fassunglinie), QStringList{});
        QCOMPARE(FLinieListe.Items(), QStringList{"Sport"});
    }

    void lastOrderValuesAreOffered()
    {
        Auftragsfenster f;
        // The last order is the highest number, whatever its date.
        f.l.sql("UPDATE AUFTRAGTAB SET ADDR = 2, ADDL = NULL, SPHR = -999, CYLR = -0.5, AUFTRAGDATUM = '2020-01-01' "
                "WHERE ANR = 11");
        f.l.sql("UPDATE AUFTRAGTAB SET SPHR = 4, AUFTRAGDATUM = '2024-01-01' WHERE ANR = 10");
        f.l.daba.daba_connect.Commit();
        f.a().Refresh();
        f.kunde(1);
        GetNummernkreis()->Set_Auftragsnummer(50);
        f.dlg.Neuer_Auftrag(&f.dlg);
        QVERIFY(f.dlg.BTN_GlaswerteUebernehmen->isVisible());
        QVERIFY(f.dlg.BTN_GlaswerteUebernehmen->isEnabled());
        // SPHR is set on the new order before the take-over; since -999 counts as no value, the
        // 1,00 stays.
        f.a().FieldByName("SPHR").SetAsFloat(1.0f);

        f.dlg.BTN_GlaswerteUebernehmenClick();  // answered No
        QCOMPARE(f.zahl("ADDR"), QString());
        f.boxen.setNextAnswer(kav::Antwort::Ja);
        f.dlg.BTN_GlaswerteUebernehmenClick();
        QCOMPARE(f.boxen.last().text,
                 QString("        Sollen die Glaswerte aus dem letzten Auftrag\r\n\r\n        des Kunden übernommen "
                         "werden?\r\n\r\n"));
        const QRect r = f.dlg.frameGeometry();
        // The box is placed from the dialog's frame: 180 to the right of its left edge and 66
        // above its top, with the frame's size.
        QCOMPARE(f.boxen.last().position, kav::meldung::position(r.x() + 180, r.y() - 66, r.width(), r.height()));
        QCOMPARE(f.zahl("ADDR"), QString("2,00"));
        QCOMPARE(f.zahl("ADDL"), QString("2,00"));  // follows ADDR
        QCOMPARE(f.zahl("CYLR"), QString("-0,50"));
        QCOMPARE(f.zahl("SPHR"), QString("1,00"));  // -999 is no value
        QVERIFY(f.dlg.BTN_GlaswerteUebernehmen->isVisible());

        QTest::mouseClick(f.dlg.BTN_AuftragSpeichern, Qt::LeftButton);
        // Once saved, the order is no longer new, and the take-over button is hidden.
        QVERIFY(!f.dlg.BTN_GlaswerteUebernehmen->isVisible());
    }

    void negativeValuesShowRed()
    {
        Auftragsfenster f;
        f.kunde(1);
        f.zeigen();
        // The colour is read while the field still has focus, so it changes during typing, not
        // only when the field is left.
        const auto farbe = [](QLineEdit* e) { return e->palette().color(QPalette::Text); };
        f.tippen(f.dlg.DBED_CYLR, "-0,25");
        QCOMPARE(farbe(f.dlg.DBED_CYLR), QColor(255, 0, 0));
        f.dlg.DBED_CYLR->clear();
        f.tippen(f.dlg.DBED_CYLR, "0,25");
        QCOMPARE(farbe(f.dlg.DBED_CYLR), QColor(0, 0, 0));
        // Letters are refused by the field.
        f.dlg.DBED_ADDR->clear();
        f.tippen(f.dlg.DBED_ADDR, "a1x");
        QCOMPARE(f.dlg.DBED_ADDR->text(), QString("1"));
    }

    // A number typed key by key passes texts that are no number yet (",", "-,", "1e"):
    // no box interrupts the typing, the colour waits for a number, and the value is stored
    // as typed when the field is left. A text left unfinished is refused then.
    void halfTypedNumbersDoNotInterrupt_data()
    {
        QTest::addColumn<QString>("tasten");
        QTest::addColumn<QString>("angezeigt");
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QColor>("farbe");
        QTest::addColumn<QStringList>("meldungen");
        const QColor rot(255, 0, 0), schwarz(0, 0, 0);
        // Columns: the keys typed, the text shown while focused, the column's value after Tab, the
        // colour before leaving, and the boxes raised on leaving. A point is shown as a comma.
        // "-," is no number, so the stored 1 stays and the box quotes the text.
        QTest::newRow("comma first") << ",25" << ",25" << "0,25" << schwarz << QStringList{};
        QTest::newRow("point first") << ".25" << ",25" << "0,25" << schwarz << QStringList{};
        QTest::newRow("sign and point") << "-.25" << "-,25" << "-0,25" << rot << QStringList{};
        QTest::newRow("exponent") << "-1e1" << "-1e1" << "-10,00" << rot << QStringList{};
        QTest::newRow("left unfinished") << "-," << "-," << "1,00" << schwarz
                                         << QStringList{"'-,' ist kein gültiger Gleitkommawert."};
    }
    void halfTypedNumbersDoNotInterrupt()
    {
        QFETCH(QString, tasten);
        QFETCH(QString, angezeigt);
        QFETCH(QString, gespeichert);
        QFETCH(QColor, farbe);
        QFETCH(QStringList, meldungen);
        Auftragsfenster f;
        f.l.sql("UPDATE AUFTRAGTAB SET SPHR = 1 WHERE ANR = 10");
        f.l.daba.daba_connect.Commit();
        f.a().Refresh();
        f.kunde(1);
        f.zeigen();
        f.tippen(f.dlg.DBED_SPHR, QString());
        // Ctrl+A selects the stored "1,00", so the typed keys replace it.
        QTest::keyClick(f.dlg.DBED_SPHR, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.dlg.DBED_SPHR, tasten);
        // No box appears while typing.
        QVERIFY(f.boxtexte().isEmpty());
        QCOMPARE(f.dlg.DBED_SPHR->text(), angezeigt);
        QCOMPARE(f.dlg.DBED_SPHR->palette().color(QPalette::Text), farbe);
        QTest::keyClick(f.dlg.DBED_SPHR, Qt::Key_Tab);
        QTRY_VERIFY(!f.dlg.DBED_SPHR->hasFocus());
        QCOMPARE(f.boxtexte(), meldungen);
        QCOMPARE(f.zahl("SPHR"), gespeichert);
    }

    // A value copied elsewhere comes with a blank or a line break around it (a spreadsheet
    // cell ends with one): it is taken. What cannot be taken is refused with the message
    // that leaving the field would give, never dropped without a word.
    void aPastedValueIsTakenOrRefused_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("getippt");  // typed first, not left, then all selected
        QTest::addColumn<QString>("ablage");
        QTest::addColumn<bool>("menue");  // "Einfügen" from the context menu, else Ctrl+V
        QTest::addColumn<QString>("angezeigt");
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QStringList>("meldungen");
        const QStringList keine;
        // Blanks, tabs and line breaks around the value are stripped, and the point becomes the
        // decimal comma. "32 5" has a blank inside and is refused, leaving the field empty.
        QTest::newRow("PD, blank before") << "DBED_PDR" << "" << " 32.5" << false << "32,5" << "32,50" << keine;
        QTest::newRow("PD, blank after") << "DBED_PDR" << "" << "32.5 " << false << "32,5" << "32,50" << keine;
        QTest::newRow("PD, line break after") << "DBED_PDR" << "" << "32.5\n" << false << "32,5" << "32,50" << keine;
        QTest::newRow("PD, spreadsheet cell") << "DBED_PDR" << "" << "\t-31,5\r\n" << false << "-31,5" << "-31,50" << keine;
        QTest::newRow("PD, from the menu") << "DBED_PDR" << "" << " 32.5\n" << true << "32,5" << "32,50" << keine;
        QTest::newRow("PD, plain value from the menu") << "DBED_PDR" << "" << "32.5" << true << "32,5" << "32,50" << keine;
        QTest::newRow("PD, typed, then replaced from the menu") << "DBED_PDR" << "31,5" << " 32.5\n" << true << "32,5"
                                                              << "32,50" << keine;
        QTest::newRow("PD, no number") << "DBED_PDR" << "" << "abc" << false << "" << ""
                                      << QStringList{"'abc' ist kein gültiger Gleitkommawert."};
        QTest::newRow("PD, blank inside") << "DBED_PDR" << "" << "32 5\n" << true << "" << ""
                                         << QStringList{"'32 5' ist kein gültiger Gleitkommawert."};
        QTest::newRow("date, blank before") << "DBED_Auftragdatum" << "" << " 07.10.2023" << false << "07.10.2023"
                                            << "07.10.2023" << keine;
        QTest::newRow("date, line break after") << "DBED_Auftragdatum" << "" << "7.10.2023\n" << false << "7.10.2023"
                                                << "07.10.2023" << keine;
        QTest::newRow("date, from the menu") << "DBED_Auftragdatum" << "" << "7.10.2023\r\n" << true << "7.10.2023"
                                             << "07.10.2023" << keine;
        // A date in another form is refused, and the field goes back to the stored 05.03.2024.
        QTest::newRow("date, no date") << "DBED_Auftragdatum" << "" << "2023-10-07" << false << "05.03.2024"
                                       << "05.03.2024" << QStringList{"„2023-10-07“ ist kein gültiges Datum."};
    }
    void aPastedValueIsTakenOrRefused()
    {
        QFETCH(QString, feld);
        QFETCH(QString, getippt);
        QFETCH(QString, ablage);
        QFETCH(bool, menue);
        QFETCH(QString, angezeigt);
        QFETCH(QString, gespeichert);
        QFETCH(QStringList, meldungen);
        Auftragsfenster f;
        f.l.sql("UPDATE AUFTRAGTAB SET AUFTRAGDATUM = '2024-03-05' WHERE ANR = 10");
        f.l.daba.daba_connect.Commit();
        f.a().Refresh();
        f.kunde(1);
        QVERIFY(f.a().Locate("ANR", 10));
        f.zeigen();
        auto* e = f.dlg.findChild<kav::ui::DBEdit*>(feld);
        QVERIFY(e);
        // Clicked a few pixels in from the left edge, so the click lands in the text.
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(6, e->height() / 2));
        QTRY_VERIFY(e->hasFocus());
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        if (!getippt.isEmpty()) {
            QTest::keyClicks(e, getippt);
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        }
        QApplication::clipboard()->setText(ablage);
        if (menue) {
            einfuegenAusDemMenue(e);
        } else {
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(f.boxtexte(), meldungen);
        QCOMPARE(e->text(), angezeigt);
        QTest::keyClick(e, Qt::Key_Tab);
        QTRY_VERIFY(!e->hasFocus());
        QCOMPARE(f.boxtexte(), meldungen);  // nothing more on leaving
        const QString spalte = e->bindung().dataField();
        QCOMPARE(f.a().FieldByName(spalte).DisplayText(), gespeichert);
        // A refused paste leaves the record unmodified; an accepted one modifies it.
        QCOMPARE(f.a().Modified(), meldungen.isEmpty());
    }

    // Text pasted or dropped into a pick-list box or a one-line field comes in as one line,
    // and a pick-list box adds to its list and file exactly what it stored, so a later pick
    // from the list is the same text.
    void pastedTextIsOneLineInColumnAndPickList_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("spalte");
        QTest::addColumn<QString>("datei");  // the pick list's, empty for a plain field
        QTest::addColumn<Einfuegeweg>("weg");
        QTest::addColumn<QString>("ablage");
        QTest::addColumn<QString>("gespeichert");
        // Line breaks and tabs inside the text become single blanks and a trailing break is
        // dropped, for each way of inserting: Ctrl+V, Shift+Insert, the menu, dropping and an
        // input method.
        QTest::newRow("glasses type, Ctrl+V") << "DBCBX_Brillenart" << "BRILLENART" << "BRILLENART.TXT"
                                              << Einfuegeweg::StrgV << "Ein\nstärken\n" << "Ein stärken";
        QTest::newRow("glasses type, Shift+Insert") << "DBCBX_Brillenart" << "BRILLENART" << "BRILLENART.TXT"
                                                    << Einfuegeweg::UmschaltEinfg << "Lese\r\nbrille\r\n"
                                                    << "Lese brille";
        QTest::newRow("glasses type, from the menu") << "DBCBX_Brillenart" << "BRILLENART" << "BRILLENART.TXT"
                                                     << Einfuegeweg::Menue << "Sport\tbrille\n" << "Sport brille";
        QTest::newRow("designation, dropped") << "DBCBX_GlasBezeichR" << "GLASBEZEICHR" << "GBEZEICHNUNG.TXT"
                                              << Einfuegeweg::Ablegen << "Pro\ngressiv\n" << "Pro gressiv";
        QTest::newRow("frame line, input method") << "DBCBX_Fassunglinie" << "FASSUNGLINIE" << "FLINIE.TXT"
                                                  << Einfuegeweg::Eingabemethode << "Ti\ttan\n" << "Ti tan";
        // An entry copied from elsewhere with its break is no new entry.
        QTest::newRow("a listed entry with a break") << "DBCBX_Brillenart" << "BRILLENART" << "BRILLENART.TXT"
                                                     << Einfuegeweg::StrgV << "Gleitsicht\r\n" << "Gleitsicht";
        QTest::newRow("frame colour, Ctrl+V") << "DBED_Fassungfarbe" << "FASSUNGFARBE" << ""
                                              << Einfuegeweg::StrgV << "havanna\tbraun\r\n" << "havanna braun";
    }
    void pastedTextIsOneLineInColumnAndPickList()
    {
        QFETCH(QString, feld);
        QFETCH(QString, spalte);
        QFETCH(QString, datei);
        QFETCH(Einfuegeweg, weg);
        QFETCH(QString, ablage);
        QFETCH(QString, gespeichert);
        Auftragsfenster f;
        const QByteArray liste = QByteArray("\xEF\xBB\xBF") + "Gleitsicht\r\n";
        if (!datei.isEmpty())
            kavtest::writeBytes(Get_PicklistenPfad(datei), liste);
        Laden_Picklisten();
        f.kunde(1);
        QVERIFY(f.a().Locate("ANR", 11));
        f.zeigen();
        auto* w = f.dlg.findChild<QWidget*>(feld);
        QVERIFY(w);
        // Typing "x", selecting all and deleting gives the field focus and an empty text, so the
        // insertion replaces nothing.
        f.tippen(w, "x");
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Delete);
        kavtest::einfuegen(w, ablage, weg);
        // einfuegen() reports its own failures through QtTest; the test stops there instead of
        // checking on.
        if (QTest::currentTestFailed())
            return;
        QTest::keyClick(w, Qt::Key_Tab);
        QTRY_VERIFY(!w->hasFocus());
        QCOMPARE(f.a().FieldByName(spalte).AsString(), gespeichert);
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            QCOMPARE(c->currentText(), gespeichert);
            // The expected entries: the one written to the file, plus the stored text when it is
            // not already among them.
            QStringList erwartet{"Gleitsicht"};
            if (!erwartet.contains(gespeichert))
                erwartet << gespeichert;
            QCOMPARE(eintraege(c), erwartet);
            // mid(3) skips the three bytes the test wrote ahead of the entries; what remains is
            // the entries, each ending in CR LF.
            QCOMPARE(QString::fromUtf8(kavtest::readBytes(Get_PicklistenPfad(datei)).mid(3)),
                     erwartet.join("\r\n") + "\r\n");
        }
        QTest::mouseClick(f.dlg.BTN_AuftragSpeichern, Qt::LeftButton);
        QVERIFY(f.boxen.boxes().isEmpty());
        // After saving, the committed column holds the same single line.
        QCOMPARE(f.l.gespeicherterText("SELECT " + spalte + " FROM AUFTRAGTAB WHERE ANR = 11"), gespeichert);
    }

    // The remark takes no more than its 250 characters, typed or pasted, at once: what
    // was typed or pasted gives way, what stood there stays.
    void theRemarkTakesAtMostItsColumn_data()
    {
        QTest::addColumn<QString>("vorher");    // typed first
        QTest::addColumn<int>("cursor");        // where the paste goes
        QTest::addColumn<QString>("ablage");
        QTest::addColumn<bool>("menue");  // "Einfügen" from the context menu, else Ctrl+V
        QTest::addColumn<QString>("ergebnis");
        // A paste longer than the room left is cut to fit, and the text already there is kept.
        // "Etui\nblau" has 9 characters, so 241 of the pasted x fit. After "Etui" and a pasted
        // break, 5 characters, 245 x follow.
        QTest::newRow("262 pasted") << "" << 0 << QString(262, 'x') << false << QString(250, 'x');
        QTest::newRow("300 pasted") << "" << 0 << QString(300, 'x') << false << QString(250, 'x');
        QTest::newRow("pasted between") << "Etui\nblau" << 5 << QString(300, 'x') << false
                                        << "Etui\n" + QString(241, 'x') + "blau";
        QTest::newRow("pasted between from the menu") << "Etui\nblau" << 5 << QString(300, 'x') << true
                                                      << "Etui\n" + QString(241, 'x') + "blau";
        QTest::newRow("pasted at the end") << "Etui" << 4 << "\n" + QString(300, 'x') << false
                                           << "Etui\n" + QString(245, 'x');
        // The column counts characters: a pair of surrogates is one.
        const QString brille = QStringLiteral("\U0001F453");
        // 120 ä, 70 copies of a character beyond the BMP and 60 x make 250 characters, although
        // each of the 70 takes two UTF-16 units.
        QTest::newRow("beyond the BMP") << "" << 0 << QString(120, u'ä') + brille.repeated(70) + QString(100, 'x')
                                        << false << QString(120, u'ä') + brille.repeated(70) + QString(60, 'x');
    }
    void theRemarkTakesAtMostItsColumn()
    {
        QFETCH(QString, vorher);
        QFETCH(int, cursor);
        QFETCH(QString, ablage);
        QFETCH(bool, menue);
        QFETCH(QString, ergebnis);
        Auftragsfenster f;
        f.kunde(1);
        QVERIFY(f.a().Locate("ANR", 10));
        f.zeigen();
        kav::ui::DBMemo* memo = f.dlg.DBED_Bemerkung;
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(6, 6));
        QTRY_VERIFY(memo->hasFocus());
        for (QChar z : vorher) {
            if (z == u'\n')
                QTest::keyClick(memo, Qt::Key_Return);
            else
                QTest::keyClicks(memo, QString(z));
        }
        QCOMPARE(memo->toPlainText(), vorher);
        // Ctrl+Home and then Right presses place the cursor; a line break counts as one step, so 5
        // lands right after "Etui\n".
        QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < cursor; ++i)
            QTest::keyClick(memo, Qt::Key_Right);
        QApplication::clipboard()->setText(ablage);
        if (menue)
            einfuegenAusDemMenue(memo->viewport());
        else
            QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(memo->toPlainText(), ergebnis);  // before the field is left
        // Typing on at the full column adds nothing.
        QTest::keyClicks(memo, "z");
        QCOMPARE(memo->toPlainText(), ergebnis);
        QTest::mouseClick(f.dlg.BTN_AuftragSpeichern, Qt::LeftButton);
        QVERIFY(f.boxen.boxes().isEmpty());
        QCOMPARE(f.a().FieldByName("BEMERKUNG").AsString(), ergebnis);
        QCOMPARE(memo->toPlainText(), ergebnis);
    }

    // F4 and Alt+Down open the order date's calendar, as in Qt's date edits and combo
    // boxes; the keys inside it choose the day.
    void theCalendarOpensFromTheKeyboard_data()
    {
        QTest::addColumn<int>("taste");
        QTest::addColumn<int>("modifikatoren");
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    }
    void theCalendarOpensFromTheKeyboard()
    {
        QFETCH(int, taste);
        QFETCH(int, modifikatoren);
        Auftragsfenster f;
        f.l.sql("UPDATE AUFTRAGTAB SET AUFTRAGDATUM = '2024-03-05' WHERE ANR = 10");
        f.l.daba.daba_connect.Commit();
        f.a().Refresh();
        f.kunde(1);
        QVERIFY(f.a().Locate("ANR", 10));
        f.zeigen();
        kav::ui::DBDateEdit* datum = f.dlg.DBED_Auftragdatum;
        f.tippen(datum, QString());
        // The calendar's popup window is fetched before opening, so its visibility can be polled.
        QWidget* fenster = datum->kalenderFenster();
        QTest::keyClick(datum, Qt::Key(taste), Qt::KeyboardModifiers(modifikatoren));
        QTRY_VERIFY(fenster->isVisible());
        QTRY_VERIFY(datum->calendarWidget()->hasFocus() || datum->calendarWidget()->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(!f.a().Modified());  // opening is no change

        // Escape closes it and changes nothing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!fenster->isVisible());
        QTRY_VERIFY(datum->hasFocus());
        QCOMPARE(datum->text(), QString("05.03.2024"));

        // A day chosen with the keys.
        QTest::keyClick(datum, Qt::Key(taste), Qt::KeyboardModifiers(modifikatoren));
        QTRY_VERIFY(fenster->isVisible());
        // Right moves the selection one day, from 05.03. to 06.03., and Return takes it and closes
        // the popup.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!fenster->isVisible());
        QTRY_VERIFY(datum->hasFocus());
        QCOMPARE(datum->text(), QString("06.03.2024"));
        QTest::keyClick(datum, Qt::Key_Tab);
        QTRY_VERIFY(!datum->hasFocus());
        // The column takes the chosen date only once the field is left.
        QCOMPARE(f.a().FieldByName("AUFTRAGDATUM").AsDate(), QDate(2024, 3, 6));
        QVERIFY(f.boxen.boxes().isEmpty());
    }

    // Transposing sphere 1,25, cylinder -0,75 and axis 10 gives sphere 0,50 (1,25 − 0,75),
    // cylinder 0,75 and axis 100 (10 + 90). A second press turns everything back.
    void cylinderTransposition()
    {
        Auftragsfenster f;
        f.l.sql("UPDATE AUFTRAGTAB SET SPHR = 1.25, CYLR = -0.75, ACHSER = 10 WHERE ANR = 10");
        f.l.daba.daba_connect.Commit();
        f.a().Refresh();
        f.kunde(1);
        f.zeigen();
        QTest::mouseClick(f.dlg.BTN_Zylinder, Qt::LeftButton);
        QCOMPARE(f.dlg.DBED_SPHR->text(), QString("0,50"));
        QCOMPARE(f.dlg.DBED_CYLR->text(), QString("0,75"));
        QCOMPARE(f.dlg.DBED_ACHSER->text(), QString("100"));
        // The now positive cylinder shows black.
        QCOMPARE(f.dlg.DBED_CYLR->palette().color(QPalette::Text), QColor(0, 0, 0));
        QTest::mouseClick(f.dlg.BTN_Zylinder, Qt::LeftButton);
        QCOMPARE(f.dlg.DBED_SPHR->text(), QString("1,25"));
        QCOMPARE(f.dlg.DBED_CYLR->text(), QString("-0,75"));
        QCOMPARE(f.dlg.DBED_ACHSER->text(), QString("10"));

        // A left sphere without cylinder: the error, and nothing at all is transposed.
        f.tippen(f.dlg.DBED_SPHL, "1");
        QTest::mouseClick(f.dlg.BTN_Zylinder, Qt::LeftButton);
        // The refused '' is the empty left cylinder. None of the right eye's values changed, and
        // the typed left sphere stays.
        QCOMPARE(f.boxtexte(), QStringList{"'' ist kein gültiger Gleitkommawert."});
        QCOMPARE(f.zahl("SPHR"), QString("1,25"));
        QCOMPARE(f.zahl("CYLR"), QString("-0,75"));
        QCOMPARE(f.dlg.DBED_ACHSER->text(), QString("10"));
        QCOMPARE(f.dlg.DBED_SPHL->text(), QString("1"));
    }

    // The error of a real click ends at the dialog's handler, never unwinding through Qt:
    // the error box, and Qt's click runs to its end (another receiver still hears it).
    void aClicksErrorEndsAtItsHandler()
    {
        Auftragsfenster f;
        f.kunde(1);
        f.zeigen();
        // A warning that an exception crossed Qt's signal code fails the test.
        QTest::failOnWarning(QRegularExpression("unwound through Qt"));
        int gehoert = 0;
        // A second receiver of clicked that only counts; it must be called on each click although
        // the dialog's handler raises an error.
        QObject::connect(f.dlg.BTN_Zylinder, &QPushButton::clicked, &f.dlg, [&] { ++gehoert; });
        f.tippen(f.dlg.DBED_SPHL, "1");
        QTest::mouseClick(f.dlg.BTN_Zylinder, Qt::LeftButton);
        QCOMPARE(f.boxtexte(), QStringList{"'' ist kein gültiger Gleitkommawert."});
        QCOMPARE(gehoert, 1);
        // A second click gives a second box: the failure repeats in full each time.
        QTest::mouseClick(f.dlg.BTN_Zylinder, Qt::LeftButton);
        QCOMPARE(f.boxen.boxes().size(), 2);
        QCOMPARE(gehoert, 2);
    }

    void transpositionOnANewOrderKeepsItNew()
    {
        // Transposing a new, unsaved order changes its values but does not post it: the dataset
        // stays in Insert, and CYLL -1 becomes 1,00.
        Auftragsfenster f;
        f.kunde(3);
        f.dlg.Neuer_Auftrag(&f.dlg);
        f.a().FieldByName("CYLL").SetAsFloat(-1.0f);
        f.dlg.BTN_ZylinderClick();
        QCOMPARE(f.a().State(), DatasetState::Insert);
        QCOMPARE(f.zahl("CYLL"), QString("1,00"));
    }

    void payload_data()
    {
        QTest::addColumn<QString>("benutzer");
        QTest::addColumn<QString>("kunde");    // SQL SET for customer 4
        QTest::addColumn<QString>("auftrag");  // SQL SET for order 40
        QTest::addColumn<QString>("payload");
        // Each row sets columns of customer 4 and order 40 by SQL and gives the expected QR text.
        // Fields are separated by ";", and the user name comes first, "xxxxx" when empty. A ";"
        // inside a text becomes "," so it cannot shift the fields, and the remark loses its line
        // breaks.
        QTest::newRow("worked example")
            << "" << "VORNAME = 'Anna', NAME = 'Beispiel'"
            << "GLASHERSTELLER = 'Hersteller', GLASBEZEICHR = 'Einstaerke', GLASINDEXR = 1.6, GLASFARBER = 'klar', "
               "GLASVERGUETR = 'Super', GLASGROESR = '65', FASSUNGLIEFERANT = 'Lieferant', FASSUNGLINIE = 'Linie', "
               "FASSUNGMODELL = 'Modell', FASSUNGFARBE = 'schwarz', FASSUNGGROESSE = '52', "
               "AUFTRAGDATUM = '2024-09-05', SPHR = 1.25, SPHL = -0.5, CYLR = -0.75, ACHSER = 90, ADDR = 2, "
               "ADDL = 2, NPDR = 32, NPDL = 31.5, NTHR = 22, NTHL = 22.5, "
               "BEMERKUNG = 'Gleitsicht' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Etui; blau' || ASCII_CHAR(13) "
               "|| ASCII_CHAR(10) || 'bis Freitag'"
            << "xxxxx;Anna Beispiel;Hersteller Einstaerke 1,60 klar Super 65;Lieferant Linie Modell schwarz 52;"
               "05.09.2024;+1,25;-0,50;-0,75;0,00;90;0;2,00;2,00;32,00;31,50;22,0;22,5;GleitsichtEtui, blau;";
        // With nothing set, the payload keeps its fixed blanks and zeros; the 79 characters
        // checked below pin that layout.
        QTest::newRow("all empty")
            << "" << "KNR = 4" << "ANR = 40"
            << "xxxxx; ;  0,00   ;    ; ;0,00;0,00;0,00;0,00;0;0;0,00;0,00;0,00;0,00;0,0;0,0; ;";
        // The rounding of each field shows in the expected text: sphere 0.125 reads +0,13, -0.125
        // reads -0,13, axis 0.5 reads 0 and 179.5 reads 180.
        QTest::newRow("roundings")
            << "Optik Weiß" << "NAME = 'Semi;kolon'"
            << "SPHR = 0.125, SPHL = -0.125, CYLR = -0.001, CYLL = 0.001, ACHSER = 0.5, ACHSEL = 179.5, "
               "ADDR = 123.456, ADDL = 99.996, NPDR = 1.5, NPDL = 2.5, NTHR = 123.4, NTHL = -0.04, "
               "BEMERKUNG = ASCII_CHAR(10) || 'A' || ASCII_CHAR(10) || 'B'"
            << "Optik Weiß; Semi,kolon;  0,00   ;    ; ;+0,13;-0,13;0,00;+0,00;0;180;123,50;100,00;1,50;2,50;123,0;"
               "0,0;A;";
        // The axis rounds halves to even: 1.5 and 2.5 both read 2.
        QTest::newRow("axis halves to even")
            << "" << "KNR = 4" << "ACHSER = 1.5, ACHSEL = 2.5"
            << "xxxxx; ;  0,00   ;    ; ;0,00;0,00;0,00;0,00;2;2;0,00;0,00;0,00;0,00;0,0;0,0; ;";
        // The stored floats rounded once, as the screen shows them (not 1,26 / 2,3 / 100,0).
        QTest::newRow("rounded once")
            << "" << "KNR = 4" << "SPHR = 1.2549, SPHL = 2.249, NTHR = 99.95, NTHL = 2.249"
            << "xxxxx; ;  0,00   ;    ; ;+1,25;+2,25;0,00;0,00;0;0;0,00;0,00;0,00;0,00;99,9;2,2; ;";
        // A ";" in the user name would shift every field for the reader.
        QTest::newRow("user name cleaned")
            << "Optik;Nord" << "KNR = 4" << "ANR = 40"
            << "Optik,Nord; ;  0,00   ;    ; ;0,00;0,00;0,00;0,00;0;0;0,00;0,00;0,00;0,00;0,0;0,0; ;";
    }
    // Get_QRCodeText() reads the current customer and order. The user name is set only for this
    // call and reset right after, so later tests see none.
    void payload()
    {
        QFETCH(QString, benutzer);
        QFETCH(QString, kunde);
        QFETCH(QString, auftrag);
        QFETCH(QString, payload);
        Auftragsfenster f;
        f.l.sql("INSERT INTO KUNDENTAB (KNR) VALUES (4)");
        f.l.sql("INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (40, 4)");
        f.l.sql("UPDATE KUNDENTAB SET " + kunde + " WHERE KNR = 4");
        f.l.sql("UPDATE AUFTRAGTAB SET " + auftrag + " WHERE ANR = 40");
        f.l.daba.daba_connect.Commit();
        f.l.k().Refresh();
        f.kunde(4);
        GetAppEnvironment()->Set_Lizenzcode(benutzer);
        const QString text = f.dlg.Get_QRCodeText();
        GetAppEnvironment()->Set_Lizenzcode(QString());
        QCOMPARE(text, payload);
        // The screen shows the same digits as the code.
        if (QTest::currentDataTag() == QLatin1String("rounded once")) {
            QCOMPARE(f.dlg.DBED_SPHR->text(), QString("1,25"));
            QCOMPARE(f.dlg.DBED_SPHL->text(), QString("2,25"));
            QCOMPARE(f.dlg.DBED_HOEHER->text(), QString("99,9"));
            QCOMPARE(f.dlg.DBED_HOEHEL->text(), QString("2,2"));
        }
        if (QTest::currentDataTag() == QLatin1String("all empty"))
            QCOMPARE(text.size(), 79);
    }

    // The QR text is built from the dataset's current, unsaved values: the -2 set on a new order
    // already shows up.
    void qrCommandShowsUnsavedValues()
    {
        Auftragsfenster f;
        f.kunde(3);
        f.dlg.Neuer_Auftrag(&f.dlg);
        f.a().FieldByName("SPHR").SetAsFloat(-2.0f);
        QVERIFY(f.dlg.Get_QRCodeText().contains(";-2,00;"));
    }

    void printIsRefusedWhileUnsaved()
    {
        Auftragsfenster f;
        f.kunde(3);
        f.dlg.Neuer_Auftrag(&f.dlg);
        // A new, unsaved order is not printed; an information box asks for saving first.
        QTest::mouseClick(f.dlg.BTN_Drucken, Qt::LeftButton);
        QCOMPARE(f.boxtexte(), QStringList{"Zuerst Auftragsdaten speichern!"});
        QCOMPARE(f.boxen.last().art, kav::Meldungsart::Information);

        // A value typed into an existing order and not yet left counts as a change.
        f.boxen.setNextAnswer(kav::Antwort::Nein);
        // No on the save question drops the new order before moving to customer 1.
        f.dlg.close();
        f.kunde(1);
        f.zeigen();
        f.boxen.clear();
        f.tippen(f.dlg.DBED_VISUSR, "1");
        QTest::mouseClick(f.dlg.BTN_Drucken, Qt::LeftButton);
        QCOMPARE(f.boxtexte(), QStringList{"Zuerst Auftragsdaten speichern!"});
        QVERIFY(f.a().Modified());
    }

    void printShowsThePreviewWithThisOrdersEyeglassPass()
    {
        Auftragsfenster f;
        QDir().mkpath(f.l.home.appDataPath() + "M1");
        TDlg_QRCode qr;
        TDlg_Druckvorschau vorschau;
        // The QR and preview dialogs are locals of this test. They are registered in their globals
        // for printing to reach them and cleared again at the end, before they are destroyed.
        Dlg_QRCode = &qr;
        Dlg_Druckvorschau = &vorschau;
        qr.FormCreate();
        vorschau.FormCreate();
        // The personalisation name heads the payload, cleaned like every other field.
        GetAppEnvironment()->Set_Lizenzcode(QStringLiteral("Optik;Meier"));
        // With medium 2 and the QR code set, the preview is expected in print mode 2, with
        // RB_Briefpapier and the QR check box checked and a code bitmap drawn.
        GetDruckvorschauKonfig()->Set_Medium(2);
        GetDruckvorschauKonfig()->Set_QRCode(1);

        f.kunde(1);
        QVERIFY(f.a().Locate("ANR", 11));
        QTest::mouseClick(f.dlg.BTN_Drucken, Qt::LeftButton);
        QVERIFY(f.boxen.boxes().isEmpty());
        QVERIFY(vorschau.isVisible());
        QCOMPARE(vorschau.Drucken_Modus, 2);
        QVERIFY(vorschau.RB_Briefpapier->isChecked());
        QVERIFY(vorschau.CHK_QRCodeDrucken->isChecked());
        QVERIFY(!vorschau.QRCodeBitmap.isNull());
        const QString text = f.dlg.Get_QRCodeText();
        QVERIFY(text.startsWith(QStringLiteral("Optik,Meier;")));
        QCOMPARE(qr.QRCode_Text, text);

        // A later redraw encodes the order it draws, not the one printed first.
        QVERIFY(vorschau.QRCodeText_Quelle);
        QVERIFY(f.a().Locate("ANR", 10));
        // QRCodeText_Quelle builds the text anew from whatever order is current; after moving to
        // order 10, it gives 10's text.
        QCOMPARE(vorschau.QRCodeText_Quelle(), f.dlg.Get_QRCodeText());
        QVERIFY(vorschau.QRCodeText_Quelle() != text);

        vorschau.hide();
        GetAppEnvironment()->Set_Lizenzcode(QString());
        Dlg_QRCode = nullptr;
        Dlg_Druckvorschau = nullptr;
    }

    void newOrderRefusals()
    {
        Auftragsfenster f;
        f.kunde(1);
        // Unsaved customer changes.
        f.l.k().Edit();
        f.l.k().FieldByName("ORT").SetAsString("Hamburg");
        f.dlg.Neuer_Auftrag(&f.dlg);
        QCOMPARE(f.boxtexte(), QStringList{"Zuerst Kundendaten speichern!"});
        // Cancel restores the customer, so the next refusal is about the order alone.
        f.l.k().Cancel();
        // Unsaved order changes are not posted unasked.
        f.boxen.clear();
        f.a().Edit();
        f.a().FieldByName("SPHR").SetAsFloat(3.0f);
        // Neither refusal posts anything: the order stays in Edit, and SPHR 3 is not stored.
        f.dlg.Neuer_Auftrag(&f.dlg);
        QCOMPARE(f.boxtexte(), QStringList{"Zuerst Auftragsdaten speichern!"});
        QVERIFY(!f.dlg.neuerauftrag);
        QCOMPARE(f.a().State(), DatasetState::Edit);
        QCOMPARE(f.l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE SPHR = 3"), 0);
    }

    void failedNumberSearchStartsNoOrder()
    {
        Auftragsfenster f;
        f.kunde(1);
        // With the connection gone, the number search throws. The exception reaches the caller,
        // and nothing of a new order is left: no new flag, no take-over button, no Insert state.
        f.l.daba.daba_connect.Disconnect();
        QVERIFY_THROWS_EXCEPTION(kav::Fehler, f.dlg.Neuer_Auftrag(&f.dlg));
        QVERIFY(!f.dlg.neuerauftrag);
        QVERIFY(!f.dlg.BTN_GlaswerteUebernehmen->isVisible());
        QVERIFY(f.a().State() != DatasetState::Insert);
    }
};

int main(int argc, char* argv[])
{
    // The application object is created before the test object, so every dialog the tests build
    // has an application to live in.
    kav::Anwendung app(argc, argv);
    TstAuftragEdit t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_auftragedit.moc"
