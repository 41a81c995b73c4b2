/*
 * Tests for kav::db::Dataset, driven through the kavtest::Laden helper. Laden holds a TDaba whose
 * customer dataset k() reads KUNDENTAB, and whose order dataset a() reads AUFTRAGTAB for the :KNR
 * of the current customer. Each test moves, edits, posts, cancels or deletes rows. It then
 * compares the datasets' state and values with the rows counted in the database through
 * gespeichert. The shared data has customers 1 Bauer Anna, 2 Ärger Bernd and 3 Zimmer, shown in
 * German name order (Ärger first), and orders 10 and 11 for customer 1 and 20 for customer 2.
 * Tests that need a separate server return early when none is configured.
 */
#include "basis/fehler.h"
#include "database/daba.h"
#include "database/fbclient.h"
#include "helper_laden.h"
#include "testsupport/testdb.h"
#include "testsupport/testsupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <chrono>
#include <future>

using kav::Fehler;
using kav::db::Dataset;
using kav::db::DatasetState;
using kavtest::Laden;


class TstDataset : public QObject {
    Q_OBJECT
private slots:
    // The display texts compared below (05.03.2024, 1,10) and the German name order assume this
    // locale for the whole run.
    void initTestCase() { kavtest::useGermanLocale(); }
    // While a Laden lives, the global Daba points at its TDaba; after every test it must be back
    // to null, or a dataset layer outlived its test.
    void cleanup() { QVERIFY(Daba == nullptr); }

    void statementsAndFieldsFollowTheTables()
    {
        // With false the tables start empty. The field counts, 70 and 147, are the column counts
        // of the two tables in the schema.
        Laden l(false);
        QCOMPARE(l.k().FieldCount(), 70);
        QCOMPARE(l.a().FieldCount(), 147);
        QCOMPARE(Daba, &l.daba);
        QCOMPARE(l.k().SQL(), QString("SELECT * FROM KUNDENTAB"));
        // The order query is bound to the current customer through the :KNR parameter; that link
        // is what makes the orders follow the customer.
        QCOMPARE(l.a().SQL(), QString("SELECT * FROM AUFTRAGTAB\nWHERE AUFTRAGTAB.KNR = :KNR"));
        QVERIFY(l.k().InsertSQL().startsWith("INSERT INTO KUNDENTAB\n(KNR, ANREDE, TITEL, VORNAME, "));
        QVERIFY(l.k().InsertSQL().contains(", PRIVATFIRMA)\nVALUES\n(:KNR, :ANREDE, "));
        QVERIFY(l.k().InsertSQL().endsWith(", :PRIVATFIRMA)"));
        QVERIFY(l.k().ModifySQL().startsWith("UPDATE KUNDENTAB SET\n  KNR = :KNR,\n  ANREDE = :ANREDE,\n"));
        // UPDATE addresses the row by OLD_KNR, the key as read, so a changed KNR still finds the
        // stored row.
        QVERIFY(l.k().ModifySQL().endsWith("  PRIVATFIRMA = :PRIVATFIRMA\nWHERE\n  KUNDENTAB.KNR = :OLD_KNR"));
        QCOMPARE(l.a().DeleteSQL(), QString("DELETE FROM AUFTRAGTAB\nWHERE\n  AUFTRAGTAB.ANR = :OLD_ANR"));
        // FieldByName ignores case ("plz" finds PLZ), and DisplayLabel follows the field's name
        // unless a label is set, as for BRILLENART.
        QCOMPARE(l.k().FieldByName("plz").DisplayLabel(), QString("PLZ"));
        QCOMPARE(l.a().FieldByName("BRILLENART").DisplayLabel(), QString("Brillenart"));
        // An unknown name throws a Fehler rather than handing back an unusable field.
        QVERIFY_THROWS_EXCEPTION(Fehler, l.k().FieldByName("GIBTSNICHT"));
    }

    void postIsPermanentAtOnce()
    {
        Laden l(false);
        QVERIFY(l.k().IsEmpty());
        l.k().Insert();
        QCOMPARE(l.k().State(), DatasetState::Insert);
        // A fresh Insert is not Modified until a field is assigned; the settle tests rely on this
        // to drop untouched records.
        QVERIFY(!l.k().Modified());
        l.k().FieldByName("KNR").SetAsInteger(4711);
        l.k().FieldByName("NAME").SetAsString("Weiß");
        l.k().FieldByName("AUFDATUM").SetAsDate(QDate(2024, 3, 5));
        QVERIFY(l.k().Modified());
        QCOMPARE(l.k().RecordCount(), 0);  // the pending record is not yet a row
        l.k().Post();
        QCOMPARE(l.k().State(), DatasetState::Browse);
        QVERIFY(!l.k().Modified());
        QCOMPARE(l.k().RecordCount(), 1);
        QCOMPARE(l.k().FieldByName("AUFDATUM").DisplayText(), QString("05.03.2024"));
        // Counted in the database right after Post, with no Commit in between.
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE NAME = 'Weiß'"), 1);

        // Editing writes through the old key, even when the key itself was changed.
        l.k().Edit();
        QVERIFY(!l.k().Modified());
        l.k().FieldByName("KNR").SetAsInteger(4712);
        l.k().Post();
        // The count of 1 overall, next to 1 row with 4712, shows that the update replaced 4711
        // instead of adding a row.
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 4712"), 1);
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM KUNDENTAB"), 1);
    }

    void assigningOutsideEditRaises()
    {
        Laden l;
        QCOMPARE(l.k().State(), DatasetState::Browse);
        // In Browse state no field takes a value; the stored name stays as read.
        QVERIFY_THROWS_EXCEPTION(Fehler, l.k().FieldByName("NAME").SetAsString("x"));
        QCOMPARE(l.name(), QString("Ärger"));
    }

    void cancelAndCloseDropThePendingRecord()
    {
        Laden l;
        l.k().Edit();
        l.k().FieldByName("NAME").SetAsString("Anders");
        // Cancel restores the values as read and clears Modified.
        l.k().Cancel();
        QCOMPARE(l.name(), QString("Ärger"));
        QVERIFY(!l.k().Modified());
        l.k().Insert();
        l.k().FieldByName("KNR").SetAsInteger(9);
        l.k().Cancel();
        // The cancelled insert never became a row: still three customers.
        QCOMPARE(l.k().RecordCount(), 3);
        QCOMPARE(l.name(), QString("Ärger"));  // back on the row current before
        l.k().Edit();
        l.k().FieldByName("NAME").SetAsString("Anders");
        // Close discards the pending edit without posting, so Open reads Ärger again.
        l.a().Close();
        l.k().Close();
        QVERIFY(!l.k().Modified());
        l.k().Open();
        QCOMPARE(l.name(), QString("Ärger"));
    }

    void deleteWhileInsertingDiscards()
    {
        Laden l;
        l.k().Insert();
        // Had this reached SQL it would clash with customer 2; Delete on a pending insert only
        // discards it.
        l.k().FieldByName("KNR").SetAsInteger(2);  // same number as an existing customer
        l.k().Delete();
        QCOMPARE(l.k().State(), DatasetState::Browse);
        QCOMPARE(l.k().RecordCount(), 3);
        // A commit after the discard proves that nothing was left waiting in the transaction.
        l.daba.daba_connect.Commit();
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM KUNDENTAB"), 3);
    }

    void deleteMovesToTheFollowingRow()
    {
        Laden l;
        // Rows in name order: Ärger, Bauer, Zimmer. Deleting Bauer makes Zimmer current; deleting
        // Zimmer, the last, falls back to Ärger.
        QVERIFY(l.k().Locate("NAME", "Bauer"));
        l.k().Delete();
        QCOMPARE(l.name(), QString("Zimmer"));
        l.k().Delete();  // the last one: the previous becomes current
        QCOMPARE(l.name(), QString("Ärger"));
        l.k().Delete();
        QVERIFY(l.k().IsEmpty());
        // An empty dataset has RecNo -1, and another Delete throws.
        QCOMPARE(l.k().RecNo(), -1);
        QVERIFY_THROWS_EXCEPTION(Fehler, l.k().Delete());
        l.daba.daba_connect.Commit();
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM KUNDENTAB"), 0);
        // Deleting customers leaves their orders in AUFTRAGTAB; no cascade removes them.
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB"), 3);  // orders stay
    }

    void keyMustBeSetBeforeAnySql()
    {
        Laden l;
        l.k().Insert();
        l.k().FieldByName("NAME").SetAsString("Ohne Nummer");
        try {
            l.k().Post();
            QFAIL("posted without KNR");
        } catch (const Fehler& e) {
            // The missing key is caught before any SQL, and the record stays pending and modified.
            QCOMPARE(e.text(), QString("Feld 'KNR' muss einen Wert haben."));
        }
        QCOMPARE(l.k().State(), DatasetState::Insert);  // still pending
        QVERIFY(l.k().Modified());
        // A settle drops it instead of storing it.
        QVERIFY(l.k().Locate("NAME", "Zimmer"));
        // Locate settled the keyless insert by dropping it: still three rows, and three after the
        // commit.
        QCOMPARE(l.k().RecordCount(), 3);
        l.daba.daba_connect.Commit();
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM KUNDENTAB"), 3);
    }

    void settlingPostsModifiedAndDropsUntouched_data()
    {
        QTest::addColumn<QString>("wie");
        QTest::newRow("locate") << "locate";
        QTest::newRow("refresh") << "refresh";
        QTest::newRow("last") << "last";
        QTest::newRow("move") << "move";
    }
    void settlingPostsModifiedAndDropsUntouched()
    {
        QFETCH(QString, wie);
        Laden l;
        // Each way of leaving the current row must settle a pending insert in the same way; MoveTo
        // takes a row index.
        auto settle = [&] {
            if (wie == "locate")
                l.k().Locate("NAME", "Bauer");
            else if (wie == "refresh")
                l.k().Refresh();
            else if (wie == "last")
                l.k().Last();
            else
                l.k().MoveTo(1);
        };
        // A modified new record is posted and committed: nothing the user saw accepted
        // waits in the transaction for a later commit.
        l.k().Insert();
        l.k().FieldByName("KNR").SetAsInteger(4);
        l.k().FieldByName("NAME").SetAsString("Neu");
        settle();
        QCOMPARE(l.k().State(), DatasetState::Browse);
        // The modified record was posted on the way: four rows in the dataset and the new name in
        // the table.
        QCOMPARE(l.k().RecordCount(), 4);
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE NAME = 'Neu'"), 1);
        // An untouched one is dropped.
        l.k().Insert();
        // The untouched Insert is not Modified, so the settle drops it and the count stays at 4.
        settle();
        QCOMPARE(l.k().RecordCount(), 4);
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM KUNDENTAB"), 4);
    }

    void locateOptions_data()
    {
        QTest::addColumn<QString>("felder");
        QTest::addColumn<QVariantList>("werte");
        QTest::addColumn<int>("optionen");
        QTest::addColumn<int>("knr");  // 0: not found
        using kav::db::loCaseInsensitive;
        using kav::db::loPartialKey;
        // Every row starts on customer 2 (Ärger). A failed Locate leaves it current, so knr 0
        // expects 2 again.
        QTest::newRow("exact") << "NAME" << QVariantList{"Zimmer"} << 0 << 3;
        QTest::newRow("exact needs whole text") << "NAME" << QVariantList{"Zim"} << 0 << 0;
        QTest::newRow("case matters without option") << "NAME" << QVariantList{"zimmer"} << 0 << 0;
        QTest::newRow("case-insensitive") << "NAME" << QVariantList{"zimmer"} << int(loCaseInsensitive) << 3;
        QTest::newRow("partial") << "NAME" << QVariantList{"Zi"} << int(loPartialKey) << 3;
        // This finds Ärger, which is already current. Only the returned true tells it apart from a
        // miss.
        QTest::newRow("partial, any case, umlaut") << "NAME" << QVariantList{"är"} << (loPartialKey | loCaseInsensitive) << 2;
        // Both columns must match: NAME starts with "b" and VORNAME with "a" only for Bauer Anna,
        // customer 1.
        QTest::newRow("two columns") << "NAME;VORNAME" << QVariantList{"b", "a"} << (loPartialKey | loCaseInsensitive) << 1;
        QTest::newRow("two columns, second differs") << "NAME;VORNAME" << QVariantList{"b", "c"} << (loPartialKey | loCaseInsensitive) << 0;
        QTest::newRow("any case, umlaut, whole text") << "NAME" << QVariantList{"ÄRGER"} << int(loCaseInsensitive) << 2;
        QTest::newRow("any case still needs the whole text") << "NAME" << QVariantList{"zimm"} << int(loCaseInsensitive) << 0;
        // Without loCaseInsensitive the lower-case "är" does not match the capital Ä of Ärger,
        // even partially.
        QTest::newRow("umlaut case matters without option") << "NAME" << QVariantList{"är"} << int(loPartialKey) << 0;
        // A partial key longer than the stored "Köln" cannot match it.
        QTest::newRow("longer than the text") << "ORT" << QVariantList{"Kölner"} << (loPartialKey | loCaseInsensitive) << 0;
        // Case-insensitive matching folds Ö as well; customer 3 is the only one whose ORT starts
        // with Köln and whose NAME starts with z.
        QTest::newRow("any case on another column") << "ORT;NAME" << QVariantList{"KÖLN", "z"} << (loPartialKey | loCaseInsensitive) << 3;
        QTest::newRow("number") << "KNR" << QVariantList{1} << 0 << 1;
        QTest::newRow("number not there") << "KNR" << QVariantList{99} << 0 << 0;
    }
    void locateOptions()
    {
        QFETCH(QString, felder);
        QFETCH(QVariantList, werte);
        QFETCH(int, optionen);
        QFETCH(int, knr);
        Laden l;
        QVERIFY(l.k().Locate("KNR", 2));  // start on Ärger
        QCOMPARE(l.k().Locate(felder, werte, optionen), knr != 0);
        // A miss leaves the row that was current before, customer 2.
        QCOMPARE(l.knr(), knr != 0 ? knr : 2);
    }

    void locateOnAClosedDatasetFindsNothing()
    {
        Laden l;
        l.a().Close();
        // A closed dataset answers false rather than throwing, for the order dataset and the
        // customer dataset alike.
        QVERIFY(!l.a().Locate("ANR", 10));
        l.k().Close();
        QVERIFY(!l.k().Locate("NAME", "Bauer"));
    }

    void refreshKeepsTheRowAndSeesOtherCommits()
    {
        Laden l;
        QVERIFY(l.k().Locate("NAME", "Zimmer"));
        {
            // A second connection to the same file commits a row that the open dataset has not
            // read yet.
            kav::fb::Verbindung andere(QString(), l.pfad, "SYSDBA", "x");
            andere.ausfuehren("INSERT INTO KUNDENTAB (KNR, NAME) VALUES (8, 'Adler')");
            andere.Commit();
        }
        // The dataset keeps its rows until Refresh, which reads the other commit and stays on
        // Zimmer. Adler sorts first, at row 0.
        QCOMPARE(l.k().RecordCount(), 3);
        l.k().Refresh();
        QCOMPARE(l.k().RecordCount(), 4);
        QCOMPARE(l.name(), QString("Zimmer"));
        QCOMPARE(l.k().WertIn(0, 4).toString(), QString("Adler"));
    }

    void sortIsClientSideStableAndGerman()
    {
        Laden l;
        // The rows are inserted directly into the table, so only the Refresh below brings them
        // into the dataset.
        l.sql("INSERT INTO KUNDENTAB (KNR, NAME, VORNAME, ORT) VALUES (4, 'Bauer', 'Aaron', 'Bonn')");
        l.sql("INSERT INTO KUNDENTAB (KNR, NAME, VORNAME, ORT) VALUES (5, 'Abel', NULL, 'Bonn')");
        l.k().Refresh();
        auto reihe = [&] {
            QList<int> out;
            for (int i = 0; i < l.k().RecordCount(); ++i)
                out << l.k().WertIn(i, 0).toInt();
            return out;
        };
        // The default order is NAME, then VORNAME. Abel's missing first name does not matter, and
        // Bauer Aaron (4) comes before Bauer Anna (1).
        QCOMPARE(reihe(), (QList<int>{5, 2, 4, 1, 3}));  // Abel, Ärger, Bauer Aaron, Bauer Anna, Zimmer
        QVERIFY(l.k().Locate("KNR", 1));
        l.k().SetSort("ORT");
        QCOMPARE(l.k().SortedFields(), QString("ORT"));
        // The sort is stable: rows with an equal ORT keep their name order, so Abel (5) stays
        // before Bauer Aaron (4).
        QCOMPARE(reihe(), (QList<int>{1, 5, 2, 4, 3}));  // Bonn ties keep the name order
        QCOMPARE(l.knr(), 1);  // the current customer stays current
        l.k().SetSort("ORT", true);
        QVERIFY(l.k().SortDescending());
        // Descending reverses ORT, yet the Bonn ties keep their ascending name order (5, 2, 4).
        QCOMPARE(reihe(), (QList<int>{3, 5, 2, 4, 1}));
        l.k().SetSort("NAME, VORNAME");
        // A posted customer takes its place in the sort order.
        l.k().Insert();
        l.k().FieldByName("KNR").SetAsInteger(6);
        l.k().FieldByName("NAME").SetAsString("Öztürk");
        l.k().Post();
        // Öztürk sorts as O, between Bauer and Zimmer. The posted record takes that place and
        // becomes current.
        QCOMPARE(reihe(), (QList<int>{5, 2, 4, 1, 6, 3}));
        QCOMPARE(l.knr(), 6);
        // An unknown sort column throws instead of being ignored.
        QVERIFY_THROWS_EXCEPTION(Fehler, l.k().SetSort("NICHTDA"));
    }

    void textsTheCollatorHoldsEqualSortByTheNextColumn()
    {
        // "Ärger" typed with a combining diaeresis reads the same as the stored one.
        Laden l;
        l.sql(QString::fromUtf8("INSERT INTO KUNDENTAB (KNR, NAME, VORNAME) VALUES (4, 'A\u0308rger', 'Carl')"));
        l.sql(QString::fromUtf8("INSERT INTO KUNDENTAB (KNR, NAME, VORNAME) VALUES (5, 'A\u0308rger', 'Aaron')"));
        l.k().Refresh();
        QList<int> reihe;
        for (int i = 0; i < l.k().RecordCount(); ++i)
            reihe << l.k().WertIn(i, 0).toInt();
        QCOMPARE(reihe, (QList<int>{5, 2, 4, 1, 3}));  // Aaron, Bernd, Carl, then Bauer, Zimmer
    }

    void sortByDateAndNumberKeepsEmptyValuesFirst()
    {
        Laden l;
        // Customer 2 keeps no birth date. Customers 3 and 4 share 1970-05-01, and customer 1 has
        // 1950-01-02.
        l.sql("UPDATE KUNDENTAB SET GEBDATUM = '1970-05-01' WHERE KNR = 3");
        l.sql("UPDATE KUNDENTAB SET GEBDATUM = '1950-01-02' WHERE KNR = 1");
        l.sql("INSERT INTO KUNDENTAB (KNR, NAME, GEBDATUM) VALUES (4, 'Adler', '1970-05-01')");
        l.k().Refresh();
        const auto reihe = [&] {
            QList<int> out;
            for (int i = 0; i < l.k().RecordCount(); ++i)
                out << l.k().WertIn(i, 0).toInt();
            return out;
        };
        l.k().SetSort("GEBDATUM");
        // The empty date sorts first, then 1950. The 1970 tie keeps name order: Adler (4) before
        // Zimmer (3).
        QCOMPARE(reihe(), (QList<int>{2, 1, 4, 3}));  // equal dates keep the name order
        l.k().SetSort("GEBDATUM", true);
        // Descending puts the empty date last. The tie still keeps Adler before Zimmer.
        QCOMPARE(reihe(), (QList<int>{4, 3, 1, 2}));
        l.k().SetSort("KNR", true);
        QCOMPARE(reihe(), (QList<int>{4, 3, 2, 1}));
    }

    void ordersFollowTheCurrentCustomer()
    {
        Laden l;
        QCOMPARE(l.knr(), 2);
        // The orders were read for the current customer 2 when the Laden was built.
        QCOMPARE(l.anrs(), QList<int>{20});
        QVERIFY(l.k().Locate("KNR", 1));
        QCOMPARE(l.anrs(), (QList<int>{10, 11}));
        QCOMPARE(l.anr(), 10);  // the first by number
        l.a().Last();
        QCOMPARE(l.anr(), 11);
        QVERIFY(l.k().Locate("KNR", 3));
        // Customer 3 has no orders, so the order dataset is empty, not still showing customer 1's.
        QVERIFY(l.a().IsEmpty());
        // A new customer has no orders yet.
        QVERIFY(l.k().Locate("KNR", 1));
        l.k().Insert();
        QVERIFY(l.a().IsEmpty());
        l.k().Cancel();
        // Cancelling the new customer returns to customer 1 and reads its two orders again.
        QCOMPARE(l.anrs(), (QList<int>{10, 11}));
    }

    void ordersDoNotFollowWhileTheCustomerIsEdited()
    {
        Laden l;
        QVERIFY(l.k().Locate("KNR", 1));
        l.a().Last();
        l.a().Edit();
        l.a().FieldByName("BRILLENART").SetAsString("Lesebrille");
        l.k().Edit();
        // Assigning a key to the customer does not read its orders again, and the pending order
        // edit is kept.
        l.k().FieldByName("KNR").SetAsInteger(2);  // a single column: nothing follows
        QCOMPARE(l.anrs(), (QList<int>{10, 11}));
        QCOMPARE(l.a().State(), DatasetState::Edit);
        QVERIFY(l.a().Modified());
        l.k().Cancel();  // the same customer as before: its orders and the change stay
        QCOMPARE(l.a().State(), DatasetState::Edit);
        QVERIFY(l.a().Modified());
        QCOMPARE(l.anrs(), (QList<int>{10, 11}));
        // Stored under another number, the customer is another record for its orders: they
        // settle and are read again for that number.
        l.k().Edit();
        l.k().FieldByName("KNR").SetAsInteger(4);
        l.k().Post();
        QCOMPARE(l.a().State(), DatasetState::Browse);
        QVERIFY(l.a().IsEmpty());
        // The pending order change on ANR 11 was stored during that post instead of being dropped.
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE ANR = 11 AND BRILLENART = 'Lesebrille'"), 1);
    }

    // Saving or dropping the customer's own changes keeps it the current customer: a pending
    // order is neither stored nor dropped on the way, and waits for its own save or question.
    void aPendingOrderOutlivesTheCustomersSaveAndDiscard_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<bool>("neu");
        // Six rows: each of the three ways to end the customer's edit, once with a changed stored
        // order and once with a new one.
        for (const char* befehl : {"post", "post in a unit of work", "cancel"}) {
            QTest::addRow("%s, stored order changed", befehl) << befehl << false;
            QTest::addRow("%s, new order", befehl) << befehl << true;
        }
    }
    void aPendingOrderOutlivesTheCustomersSaveAndDiscard()
    {
        QFETCH(QString, befehl);
        QFETCH(bool, neu);
        Laden l;
        QVERIFY(l.k().Locate("KNR", 1));
        if (neu) {
            l.a().Insert();
            l.a().FieldByName("ANR").SetAsInteger(30);
            // Called after the key is set on the new order, as this case needs it to be.
            l.a().VorgabenGesetzt();
        } else {
            l.a().Last();
            l.a().Edit();
        }
        l.a().FieldByName("NPDR").SetAsFloat(40);
        // The order's state before the customer's save, Insert or Edit, must be the same after it.
        const DatasetState zustand = l.a().State();
        l.k().Edit();
        l.k().FieldByName("ORT").SetAsString("Potsdam");
        if (befehl == "cancel") {
            l.k().Cancel();
        } else if (befehl == "post") {
            l.k().Post();
        } else {
            kav::db::Arbeitseinheit einheit(l.daba.daba_connect);  // as the customer's save
            l.k().Post();
            einheit.Commit();
        }
        QCOMPARE(l.a().State(), zustand);
        QVERIFY(l.a().Modified());
        QCOMPARE(l.anr(), neu ? 30 : 11);
        QCOMPARE(l.a().FieldByName("NPDR").AsFloat(), 40.0f);
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 1 AND ORT = 'Potsdam'"),
                 befehl == "cancel" ? 0 : 1);
        // The order's change is still unsaved in every variant, even after the unit of work
        // committed.
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE NPDR = 40"), 0);
        // The order's own save stores it.
        l.a().Post();
        // The order is stored under customer 1 with its own number, 30 or 11.
        QCOMPARE(l.gespeichert(QString("SELECT COUNT(*) FROM AUFTRAGTAB WHERE NPDR = 40 AND KNR = 1 AND ANR = %1")
                                   .arg(neu ? 30 : 11)),
                 1);
    }

    void pendingOrderIsPostedWhenTheCustomerMoves()
    {
        Laden l;
        QVERIFY(l.k().Locate("KNR", 1));
        l.a().Edit();
        l.a().FieldByName("BRILLENART").SetAsString("Gleitsicht");
        // Moving to customer 2 posts the pending change of order 10, which is current first,
        // before the orders are read for the new customer.
        QVERIFY(l.k().Locate("KNR", 2));
        QCOMPARE(l.anrs(), QList<int>{20});
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE BRILLENART = 'Gleitsicht' AND ANR = 10"), 1);
    }

    void newOrderCarriesItsCustomersNumber()
    {
        Laden l;
        QVERIFY(l.k().Locate("KNR", 3));
        // With no orders to edit, Edit opens a new record. KNR is already filled in from the
        // current customer, and ANR is left null.
        l.a().Edit();  // no orders: a blank new one
        QCOMPARE(l.a().State(), DatasetState::Insert);
        QCOMPARE(l.a().FieldByName("KNR").AsInteger(), 3);
        QVERIFY(l.a().FieldByName("ANR").IsNull());
        l.a().FieldByName("ANR").SetAsInteger(30);
        l.a().FieldByName("SPHR").SetAsFloat(-1.25f);
        QVERIFY(l.k().Locate("KNR", 1));  // moving the customer posts it under customer 3
        l.daba.daba_connect.Commit();
        // After the move the order is stored with KNR 3, the customer it was typed for, not the
        // customer now current.
        QCOMPARE(l.gespeichert("SELECT KNR FROM AUFTRAGTAB WHERE ANR = 30"), 3);

        // An order typed without a number is dropped by the settle, never stored.
        l.a().Insert();
        l.a().FieldByName("BRILLENART").SetAsString("Sonnenbrille");
        QVERIFY(l.k().Locate("KNR", 2));
        l.daba.daba_connect.Commit();
        // Still the four orders 10, 11, 20 and 30; the order typed without ANR was never written.
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB"), 4);
    }

    void copyRulesCarryRightToLeft_data()
    {
        QTest::addColumn<QString>("rechts");
        QTest::addColumn<QString>("links");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<QString>("leerLinks");
        // Numeric fields show 0,00 when emptied, and text fields show an empty string.
        QTest::newRow("ADDR") << "ADDR" << "ADDL" << "2,50" << "0,00";
        QTest::newRow("GLASINDEXR") << "GLASINDEXR" << "GLASINDEXL" << "1,60" << "0,00";
        QTest::newRow("GLASBEZEICHR") << "GLASBEZEICHR" << "GLASBEZEICHL" << "Progressiv" << "";
        QTest::newRow("GLASFARBER") << "GLASFARBER" << "GLASFARBEL" << "braun 85%" << "";
        QTest::newRow("GLASGROESR") << "GLASGROESR" << "GLASGROESL" << "70" << "";
        QTest::newRow("GLASVERGUETR") << "GLASVERGUETR" << "GLASVERGUETL" << "Super-ET" << "";
    }
    void copyRulesCarryRightToLeft()
    {
        QFETCH(QString, rechts);
        QFETCH(QString, links);
        QFETCH(QString, wert);
        QFETCH(QString, leerLinks);
        Laden l;
        QVERIFY(l.k().Locate("KNR", 1));
        l.a().Edit();
        l.a().FieldByName(links).SetAsString("1");  // the user's own left value ...
        l.a().FieldByName(rechts).SetAsString(wert);
        QCOMPARE(l.a().FieldByName(links).DisplayText(), wert);  // ... is overwritten
        l.a().FieldByName(links).SetAsString("1");
        QCOMPARE(l.a().FieldByName(rechts).DisplayText(), wert);  // nothing copied back
        l.a().FieldByName(rechts).Clear();
        // Clearing the right value clears the left one too, which then shows its empty display
        // text.
        QCOMPARE(l.a().FieldByName(links).DisplayText(), leerLinks);
    }

    void readingRowsRunsNoCopyRule()
    {
        Laden l;
        QVERIFY(l.k().Locate("KNR", 1));
        QVERIFY(l.a().Locate("ANR", 11));
        l.a().Refresh();
        // Order 11 holds different right and left values, 1 and 3. Neither a refresh nor Edit
        // copied the right value across.
        QCOMPARE(l.a().FieldByName("ADDR").AsFloat(), 1.0f);
        QCOMPARE(l.a().FieldByName("ADDL").AsFloat(), 3.0f);
        QVERIFY(!l.a().Modified());
        l.a().Edit();
        QCOMPARE(l.a().FieldByName("ADDL").AsFloat(), 3.0f);
    }

    void textsAreCutAndFloatsStaySingle()
    {
        Laden l;
        QVERIFY(l.k().Locate("KNR", 1));
        l.a().Edit();
        l.a().FieldByName("SPHR").SetAsFloat(1.1f);
        l.a().FieldByName("NTHR").SetAsString("22,24");
        l.a().FieldByName("ACHSER").SetAsString("92,5");
        l.a().FieldByName("ACHSEL").SetAsInteger(90);
        l.a().FieldByName("GLASGROESR").SetAsString(QString(25, QChar(u'ß')));
        // 25 ß are cut to 20 characters on assignment, without an error.
        QCOMPARE(l.a().FieldByName("GLASGROESR").AsString().size(), 20);
        // A text that is not a number throws at assignment, before any Post.
        QVERIFY_THROWS_EXCEPTION(Fehler, l.a().FieldByName("SPHL").SetAsString("1.2.3"));
        l.a().Post();
        l.daba.daba_connect.Commit();
        l.a().Close();
        l.a().Open();
        // SPHR shows two decimals. Read back from the table, the value compares equal to 1.1f, so
        // the stored value keeps single precision.
        QCOMPARE(l.a().FieldByName("SPHR").DisplayText(), QString("1,10"));
        QCOMPARE(l.a().FieldByName("SPHR").AsFloat(), 1.1f);
        // The display format "#0.0" rounds 22,24 to one decimal.
        QCOMPARE(l.a().FieldByName("NTHR").DisplayText(), QString("22,2"));  // "#0.0"
        QCOMPARE(l.a().FieldByName("ACHSER").DisplayText(), QString("92,5"));
        QCOMPARE(l.a().FieldByName("ACHSEL").DisplayText(), QString("90"));
        QCOMPARE(l.a().FieldByName("GLASGROESR").AsString(), QString(20, QChar(u'ß')));
    }

    void replacingTheOrderQuery()
    {
        Laden l;
        l.a().SetSQL("SELECT * FROM AUFTRAGTAB");
        // SetSQL closes the dataset; it stays closed until Open.
        QVERIFY(!l.a().Active());
        l.a().Open();
        // The query without :KNR shows the orders of all customers.
        QCOMPARE(l.anrs(), (QList<int>{10, 11, 20}));
        QVERIFY(l.a().Locate("ANR", 20));
        l.a().SetSQL("SELECT * FROM AUFTRAGTAB WHERE AUFTRAGTAB.KNR = :KNR");
        l.a().Open();
        // With :KNR back in the query, Open binds it to the current customer 2 and shows only
        // order 20.
        QCOMPARE(l.anrs(), QList<int>{20});
    }

    void suspendingControlsNests()
    {
        Laden l;
        QSignalSpy daten(&l.daba.kunden_datasource, &kav::db::DataSource::datenGeaendert);
        QSignalSpy gewechselt(&l.daba.kunden_datasource, &kav::db::DataSource::datensatzGewechselt);
        l.k().DisableControls();
        l.k().DisableControls();
        QVERIFY(l.k().Locate("KNR", 3));
        l.k().EnableControls();
        // Disables nest: after two disables one enable emits nothing, and the move made meanwhile
        // reports no datensatzGewechselt.
        QCOMPARE(daten.count() + gewechselt.count(), 0);
        l.k().EnableControls();
        // The outermost enable sends a single datenGeaendert for everything that happened while
        // disabled.
        QCOMPARE(daten.count(), 1);
        QVERIFY(!l.k().ControlsDisabled());
        QVERIFY(l.k().Locate("KNR", 1));
        // With controls on, a move reports datensatzGewechselt once.
        QCOMPARE(gewechselt.count(), 1);

        // A switched-off source passes nothing on.
        QSignalSpy auftraege(&l.daba.auftrag_datasource, &kav::db::DataSource::datenGeaendert);
        l.daba.auftrag_datasource.setEnabled(false);
        // Switching the source off itself sends datenGeaendert once. After that, a customer move
        // that re-reads the orders sends nothing.
        QCOMPARE(auftraege.count(), 1);
        QVERIFY(!l.daba.auftrag_datasource.Bereit());
        QVERIFY(l.k().Locate("KNR", 2));
        QCOMPARE(auftraege.count(), 1);
    }


    void failedPostLeavesTheRecordPending()
    {
        Laden l;
        QVERIFY(l.k().Locate("KNR", 1));
        l.a().Insert();
        l.a().FieldByName("ANR").SetAsInteger(20);  // already customer 2's order
        l.a().FieldByName("BRILLENART").SetAsString("Fernbrille");
        try {
            l.a().Post();
            QFAIL("a second order 20 was posted");
        } catch (const Fehler& e) {
            // The text checked is the database's primary key message, passed through unchanged.
            QVERIFY2(e.text().contains("PRIMARY"), qPrintable(e.text()));  // Firebird's own words
        }
        QCOMPARE(l.a().State(), DatasetState::Insert);
        QVERIFY(l.a().Modified());
        // After the failed insert the record keeps its state, its Modified flag and its values, so
        // the user can correct only ANR.
        QCOMPARE(l.a().FieldByName("BRILLENART").AsString(), QString("Fernbrille"));
        l.a().FieldByName("ANR").SetAsInteger(12);
        l.a().Post();
        l.daba.daba_connect.Commit();
        // The corrected order is stored with KNR 1, the customer it was typed for.
        QCOMPARE(l.gespeichert("SELECT KNR FROM AUFTRAGTAB WHERE ANR = 12"), 1);
    }

    void deleteWhileEditingRemovesTheStoredRow()
    {
        Laden l;
        QVERIFY(l.k().Locate("KNR", 1));
        l.k().Edit();
        l.k().FieldByName("KNR").SetAsInteger(77);  // the key as read addresses the row
        // Delete while editing removes the row with the key as read (1), not the typed 77, and
        // drops the edit.
        l.k().Delete();
        QCOMPARE(l.k().State(), DatasetState::Browse);
        QCOMPARE(l.k().RecordCount(), 2);
        // Two rows are left, and Zimmer, which followed Bauer, becomes current.
        QCOMPARE(l.knr(), 3);  // Zimmer followed Bauer
        l.daba.daba_connect.Commit();
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR IN (1, 77)"), 0);
    }

    // A save is all or nothing: the customer's post settles a pending order whose number
    // was taken meanwhile; then neither counts, and both show their unsaved state again.
    void aFailedUnitOfWorkRestoresEverything()
    {
        Laden l;
        QVERIFY(l.k().Locate("KNR", 1));
        l.a().Insert();
        l.a().FieldByName("ANR").SetAsInteger(20);  // customer 2's order
        l.a().FieldByName("BRILLENART").SetAsString("Fernbrille");
        l.k().Edit();
        l.k().FieldByName("NAME").SetAsString("Baumann");
        // Attached only now, so it sees just the signals sent while the failed unit of work is
        // undone.
        QSignalSpy zeigen(&l.k(), &Dataset::datenGeaendert);
        try {
            kav::db::Arbeitseinheit einheit(l.daba.daba_connect);
            l.k().Post();
            l.a().Post();
            einheit.Commit();
            QFAIL("saved although the order failed");
        } catch (const Fehler& e) {
            QVERIFY2(e.text().contains("PRIMARY"), qPrintable(e.text()));
        }
        QCOMPARE(l.k().State(), DatasetState::Edit);
        QVERIFY(l.k().Modified());
        QCOMPARE(l.name(), QString("Baumann"));
        // The cached row, and not only the field, shows Baumann again.
        QCOMPARE(l.k().WertIn(l.k().RecNo(), l.k().FieldByName("NAME").Index()).toString(), QString("Baumann"));
        QCOMPARE(l.k().RecNo(), 1);  // Bauer's row, between Ärger and Zimmer
        QCOMPARE(l.k().Zeilenzahl(), 3);
        QVERIFY(!zeigen.isEmpty());  // the controls show the restored record
        QCOMPARE(l.a().State(), DatasetState::Insert);
        QVERIFY(l.a().Modified());
        QCOMPARE(l.anr(), 20);
        QCOMPARE(l.a().FieldByName("BRILLENART").AsString(), QString("Fernbrille"));
        // RecordCount counts only the stored orders 10 and 11; the pending new one is not a row.
        QCOMPARE(l.a().RecordCount(), 2);  // 10 and 11, the new one still pending
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE NAME = 'Baumann'"), 0);
        // The customer's post succeeded within the unit, yet nothing of it stayed in the table.
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE BRILLENART = 'Fernbrille'"), 0);

        // The user mends the number and saves again.
        l.a().FieldByName("ANR").SetAsInteger(12);
        // Saved again outside any Arbeitseinheit, and both now reach the table.
        l.k().Post();
        l.a().Post();
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE NAME = 'Baumann'"), 1);
        QCOMPARE(l.gespeichert("SELECT KNR FROM AUFTRAGTAB WHERE ANR = 12"), 1);
    }

    // A pending order that cannot be stored keeps its customer current: the move is refused.
    void aMoveWhosePendingOrderFailsStaysOnItsCustomer_data()
    {
        QTest::addColumn<QString>("wie");
        QTest::newRow("move") << "move";
        QTest::newRow("locate") << "locate";
        QTest::newRow("insert") << "insert";
    }
    void aMoveWhosePendingOrderFailsStaysOnItsCustomer()
    {
        QFETCH(QString, wie);
        Laden l;
        QVERIFY(l.k().Locate("KNR", 1));
        l.a().Insert();
        l.a().FieldByName("ANR").SetAsInteger(20);  // customer 2's order
        l.a().FieldByName("BRILLENART").SetAsString("Fernbrille");
        // Moving by index, locating or inserting a customer each first settles the pending order,
        // and that settle fails on ANR 20.
        if (wie == "move")
            QVERIFY_THROWS_EXCEPTION(Fehler, l.k().MoveTo(2));
        else if (wie == "locate")
            QVERIFY_THROWS_EXCEPTION(Fehler, l.k().Locate("KNR", 3));
        else
            QVERIFY_THROWS_EXCEPTION(Fehler, l.k().Insert());
        QCOMPARE(l.k().State(), DatasetState::Browse);
        QCOMPARE(l.knr(), 1);
        QCOMPARE(l.a().State(), DatasetState::Insert);
        // The order stays pending under customer 1, with its values, and nothing of it is stored.
        QCOMPARE(l.a().FieldByName("KNR").AsInteger(), 1);
        QCOMPARE(l.a().FieldByName("BRILLENART").AsString(), QString("Fernbrille"));
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM AUFTRAGTAB WHERE BRILLENART = 'Fernbrille'"), 0);
    }

    // The server went away: whatever makes the orders read again (the customer moved, or
    // the orders themselves refreshed) fails, and the orders then show none, never those
    // of the customer they were read for.
    void ordersThatCannotBeReadAgainShowNone_data()
    {
        QTest::addColumn<QString>("wie");
        QTest::newRow("move") << "move";
        QTest::newRow("locate") << "locate";
        QTest::newRow("orders refreshed") << "refresh";
    }
    void ordersThatCannotBeReadAgainShowNone()
    {
        QFETCH(QString, wie);
        kavtest::EigenerServer server;
        // Without a private server of its own the test ends here, and counts as passed.
        if (!server.bereit())
            return;
        Laden l(true, true);
        QVERIFY(l.k().Locate("KNR", 1));
        QCOMPARE(l.anrs(), (QList<int>{10, 11}));
        QSignalSpy gezeigt(&l.a(), &Dataset::datenGeaendert);
        // The server is stopped while the Laden's connection is still open.
        server.anhalten();
        if (wie == "move")
            QVERIFY_THROWS_EXCEPTION(Fehler, l.k().MoveTo(0));  // Ärger
        else if (wie == "locate")
            QVERIFY_THROWS_EXCEPTION(Fehler, l.k().Locate("KNR", 2));
        else
            QVERIFY_THROWS_EXCEPTION(Fehler, l.a().Refresh());
        // For move and locate the customer did change to Ärger, customer 2, although its orders
        // could not be read.
        QCOMPARE(l.knr(), wie == "refresh" ? 1 : 2);
        QVERIFY(l.a().IsEmpty());
        QCOMPARE(l.a().Zeilenzahl(), 0);
        QCOMPARE(l.a().RecNo(), -1);
        // The order fields are null, not left holding customer 1's order 10.
        QVERIFY(l.a().FieldByName("ANR").IsNull());
        QVERIFY(!gezeigt.isEmpty());  // the bound controls were told
    }

    // Two workstations: a modify or delete must change exactly one row.
    void modifyAndDeleteChangeExactlyOneRow_data()
    {
        QTest::addColumn<QStringList>("anderswo");
        QTest::addColumn<bool>("loeschen");
        QTest::addColumn<int>("zeilenDanach");  // rows of key 1 in the database afterwards
        // Deleted by another workstation, the row no longer exists for KNR 1, so the count
        // afterwards is 0.
        const QStringList geloescht{"DELETE FROM KUNDENTAB WHERE KNR = 1"};
        // The table needs no primary key, and numbers carry no lock.
        const QStringList doppelt{"ALTER TABLE KUNDENTAB DROP CONSTRAINT PK_KUNDENTAB",
                                  "INSERT INTO KUNDENTAB (KNR, NAME, ORT) VALUES (1, 'Zweite', 'Berlin')"};
        QTest::newRow("modify, deleted elsewhere") << geloescht << false << 0;
        QTest::newRow("delete, deleted elsewhere") << geloescht << true << 0;
        // With the key present twice, the update or delete would hit two rows. It is refused, so
        // both rows stay and the count is 2.
        QTest::newRow("modify, key twice") << doppelt << false << 2;
        QTest::newRow("delete, key twice") << doppelt << true << 2;
    }
    void modifyAndDeleteChangeExactlyOneRow()
    {
        QFETCH(QStringList, anderswo);
        QFETCH(bool, loeschen);
        QFETCH(int, zeilenDanach);
        if (kavtest::testServer().isEmpty())
            return;
        Laden l(true, true);
        QVERIFY(l.k().Locate("KNR", 1));
        {
            // The other connection lives only for this block; each statement is committed on its
            // own.
            auto andere = l.andere();
            for (const QString& sql : anderswo) {
                andere->ausfuehren(sql);
                andere->Commit();
            }
        }
        try {
            if (loeschen) {
                l.k().Delete();
            } else {
                l.k().Edit();
                l.k().FieldByName("ORT").SetAsString("Hamburg");
                l.k().Post();
            }
            QFAIL("no error");
        } catch (const Fehler& e) {
            // The modify and the delete report the same text, taken from
            // Dataset::kAnderswoGeaendert.
            QCOMPARE(e.text(), Dataset::kAnderswoGeaendert);
        }
        // Unsaved, for the user to decide.
        QCOMPARE(l.knr(), 1);
        QCOMPARE(l.k().RecordCount(), 3);
        // A failed delete leaves Browse with nothing modified. A failed modify keeps the edit,
        // with Hamburg still in the field.
        QCOMPARE(l.k().State(), loeschen ? DatasetState::Browse : DatasetState::Edit);
        QCOMPARE(l.k().Modified(), !loeschen);
        if (!loeschen)
            QCOMPARE(l.k().FieldByName("ORT").AsString(), QString("Hamburg"));
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 1"), zeilenDanach);
        // Hamburg reached no row, not even one of the duplicates.
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE ORT = 'Hamburg'"), 0);
    }

    // Two workstations hold the same customer; each stores another column. Neither save
    // takes back what the other stored, not even a save of nothing.
    void aSaveKeepsWhatAnotherWorkstationStoredMeanwhile()
    {
        if (kavtest::testServer().isEmpty())
            return;
        Laden l(true, true);
        // A second TDaba on the same database plays the other workstation.
        TDaba dort;
        dort.daba_connect.setDatabase(l.zugriff);
        dort.daba_connect.Connect();
        dort.kunden_query.Open();
        QVERIFY(dort.kunden_query.Locate("KNR", 1));
        QVERIFY(l.k().Locate("KNR", 1));

        l.k().Edit();
        l.k().FieldByName("ORT").SetAsString("Hamburg");
        dort.kunden_query.Edit();
        dort.kunden_query.FieldByName("TELPRIVAT").SetAsString("040 123");
        dort.kunden_query.Post();
        // Both values stand afterwards, so this post did not write back the TELPRIVAT that it had
        // read.
        l.k().Post();
        const QString beide = "SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 1 AND ORT = 'Hamburg' AND TELPRIVAT = '040 123'";
        QCOMPARE(l.gespeichert(beide), 1);

        // Still showing Berlin there, saved unchanged.
        QCOMPARE(dort.kunden_query.FieldByName("ORT").AsString(), QString("Berlin"));
        dort.kunden_query.Edit();
        // An edit posted with no field changed leaves both stored values as they are.
        dort.kunden_query.Post();
        QCOMPARE(l.gespeichert(beide), 1);
        dort.kunden_query.Close();
    }

    // A row another workstation holds: the save gives up after a few seconds and says so.
    void lockWaitIsBoundedAndTheRecordStaysUnsaved()
    {
        if (kavtest::testServer().isEmpty())
            return;
        Laden l(true, true);
        auto andere = l.andere();
        // Left uncommitted, this update keeps holding the row until the rollback.
        andere->ausfuehren("UPDATE KUNDENTAB SET ORT = 'Gesperrt' WHERE KNR = 1");  // not committed
        QVERIFY(l.k().Locate("KNR", 1));
        l.k().Edit();
        l.k().FieldByName("ORT").SetAsString("Hamburg");

        // The wait ends within the lock timeout and a margin for a busy machine. Should it not
        // end, the other workstation lets go at that bound, so the test fails here instead of
        // hanging until ctest gives up.
        const auto grenze = std::chrono::seconds(kav::fb::kSperrfristSekunden + 10);
        std::promise<void> gespeichert;
        // If Post has not returned within grenze, the thread rolls back the other transaction so
        // the row becomes free. If Post returns first, set_value wakes it and nothing is rolled
        // back.
        auto loslassen = std::async(std::launch::async, [&andere, grenze, ende = gespeichert.get_future()] {
            if (ende.wait_for(grenze) == std::future_status::timeout)
                andere->Rollback();
        });
        QString fehler;
        QElapsedTimer uhr;
        uhr.start();
        try {
            l.k().Post();
        } catch (const Fehler& e) {
            fehler = e.text();
        }
        const auto gewartet = std::chrono::milliseconds(uhr.elapsed());
        gespeichert.set_value();
        // Waits for the thread, so andere cannot be destroyed while the thread may still use it.
        loslassen.get();
        QVERIFY2(gewartet < grenze, qPrintable(QStringLiteral("the save waited %1 ms for the held row")
                                                   .arg(gewartet.count())));
        QVERIFY2(!fehler.isEmpty(), "the locked row was written");
        // The lock timeout is reported in German words telling the user that another workstation
        // is editing the record.
        QVERIFY2(fehler.contains("an einem anderen Arbeitsplatz bearbeitet"), qPrintable(fehler));
        QCOMPARE(l.k().State(), DatasetState::Edit);
        QVERIFY(l.k().Modified());
        // The refused save keeps the record in Edit with the typed value, for a later try.
        QCOMPARE(l.k().FieldByName("ORT").AsString(), QString("Hamburg"));
        andere->Rollback();
        // The rollback above released the row, so the same post now succeeds.
        l.k().Post();  // free again
        QCOMPARE(l.gespeichert("SELECT COUNT(*) FROM KUNDENTAB WHERE KNR = 1 AND ORT = 'Hamburg'"), 1);
    }

    // Older installations keep texts without a character set, in Windows-1252; a WIN1252
    // database holds the same bytes and is converted by the engine.
    void eightBitTextIsWindows1252BothWays_data()
    {
        QTest::addColumn<QString>("zeichensatz");
        QTest::addColumn<QByteArray>("ort");  // stored bytes of ORT
        QTest::addColumn<QString>("ortText");
        // 0x81 is undefined in Windows-1252; without a character set it still survives.
        QTest::newRow("NONE") << "NONE" << QByteArray("K\xF6ln\x81") << QString("Köln\u0081");
        QTest::newRow("WIN1252") << "WIN1252" << QByteArray("K\xF6ln") << QString("Köln");
    }
    void eightBitTextIsWindows1252BothWays()
    {
        QFETCH(QString, zeichensatz);
        QFETCH(QByteArray, ort);
        QFETCH(QString, ortText);
        kavtest::TestHome home;
        const QString pfad = home.root() + "/ALT.FDB";
        QString schema = QString::fromUtf8(kavtest::readBytes(kavtest::sourceDir() + "/db/schema.sql"));
        // Builds a fresh database with the chosen default character set. %1 is the path, %2 the
        // schema, %3 the character set and %4 ORT's bytes in hex.
        const QString aus = kavtest::isqlSkript(
            QStringLiteral("SET SQL DIALECT 3;\nCREATE DATABASE '%1' USER 'SYSDBA' PAGE_SIZE 8192 "
                           "DEFAULT CHARACTER SET %3;\n%2\n"
                           "INSERT INTO KUNDENTAB (KNR, NAME, ORT) VALUES (1, "
                           "CAST(x'4DFC6C6C657280' AS VARCHAR(30) CHARACTER SET %3), "  // "Müller€"
                           "CAST(x'%4' AS VARCHAR(30) CHARACTER SET %3));\n"
                           "COMMIT;\n")
                .arg(pfad, schema, zeichensatz, QString::fromLatin1(ort.toHex())));
        // The isql output is shown only when the database file was not made.
        QVERIFY2(QFile::exists(pfad), qPrintable(aus));
        TDaba daba;
        daba.daba_connect.setDatabase(pfad);
        daba.daba_connect.Connect();
        Dataset& k = daba.kunden_query;
        k.Open();
        QCOMPARE(k.FieldByName("NAME").AsString(), QString("Müller€"));
        QCOMPARE(k.FieldByName("ORT").AsString(), ortText);
        const auto bytes = [&](const char* spalte) {
            // Casting to OCTETS returns the stored bytes with no conversion. "-" stands for no row
            // at all.
            auto e = daba.daba_connect.verbindung()
                         .prepare(QStringLiteral("SELECT CAST(%1 AS VARCHAR(40) CHARACTER SET OCTETS) FROM KUNDENTAB")
                                      .arg(QLatin1String(spalte)))
                         ->oeffnen();
            return e->next() ? e->textUtf8(0).toByteArray() : QByteArray("-");
        };

        // Saving another field writes the others back unchanged, byte for byte.
        k.Edit();
        k.FieldByName("VORNAME").SetAsString("Jürgen");
        const QString voll = QString(30, QChar(u'ä'));  // 30 characters are 30 bytes here
        k.FieldByName("STRASSE").SetAsString(voll);
        k.Post();
        QCOMPARE(bytes("NAME"), QByteArray("M\xFCller\x80"));
        // ORT was not touched and keeps its stored bytes exactly, including 0x81 in the NONE row.
        QCOMPARE(bytes("ORT"), ort);
        QCOMPARE(bytes("VORNAME"), QByteArray("J\xFCrgen"));
        QCOMPARE(bytes("STRASSE"), QByteArray(30, '\xE4'));
        k.Close();
        k.Open();
        QCOMPARE(k.FieldByName("STRASSE").AsString(), voll);

        // What Windows-1252 cannot hold is refused before anything is written.
        k.Edit();
        k.FieldByName("NAME").SetAsString("Ωmega");
        k.FieldByName("VORNAME").SetAsString("Jörg");
        try {
            k.Post();
            QFAIL("a text beyond Windows-1252 was stored");
        } catch (const Fehler& e) {
            // Without a character set the program refuses it itself, before any SQL.
            if (zeichensatz == "NONE")
                QVERIFY2(e.text().contains("Ωmega") && e.text().contains("westeuropäische"), qPrintable(e.text()));
        }
        // The record stays in Edit.
        QCOMPARE(k.State(), DatasetState::Edit);
        // Neither field reached the table, not even VORNAME, whose "Jörg" Windows-1252 can hold.
        QCOMPARE(bytes("NAME"), QByteArray("M\xFCller\x80"));
        QCOMPARE(bytes("VORNAME"), QByteArray("J\xFCrgen"));
    }
};

QTEST_GUILESS_MAIN(TstDataset)
#include "tst_dataset.moc"
