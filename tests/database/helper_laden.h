#pragma once

#include "database/daba.h"
#include "testsupport/testdb.h"
#include "settings/fehler.h"
#include "testsupport/testsupport.h"

namespace kavtest {

// A shop with a fresh database: three customers, orders for two of them.
//   1 Bauer, Anna (Berlin): orders 10, 11      2 Ärger, Bernd (Bonn): order 20
//   3 Zimmer, Carla (Köln): no orders
struct Laden {
    kavtest::TestHome home;
    QString pfad = home.data() + "/KAVELINDRAS/M1/SELVARIN3.FDB";
    TDaba daba;

    explicit Laden(bool mitDaten = true)
    {
        if (!kavtest::neueDatenbank(pfad))
            throw kav::Fehler("no database");
        daba.daba_connect.setDatabase(pfad);
        daba.daba_connect.Connect();
        if (mitDaten) {
            sql("INSERT INTO KUNDENTAB (KNR, NAME, VORNAME, ORT) VALUES (1, 'Bauer', 'Anna', 'Berlin')");
            sql("INSERT INTO KUNDENTAB (KNR, NAME, VORNAME, ORT) VALUES (2, 'Ärger', 'Bernd', 'Bonn')");
            sql("INSERT INTO KUNDENTAB (KNR, NAME, VORNAME, ORT) VALUES (3, 'Zimmer', 'Carla', 'Köln')");
            sql("INSERT INTO AUFTRAGTAB (ANR, KNR, ADDR, ADDL) VALUES (11, 1, 1, 3)");
            sql("INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (10, 1)");
            sql("INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (20, 2)");
            daba.daba_connect.Commit();
        }
        daba.kunden_query.Open();
        daba.auftrag_query.Open();
    }
    void sql(const QString& text) { daba.daba_connect.verbindung().ausfuehren(text); }
    kav::db::Dataset& k() { return daba.kunden_query; }
    kav::db::Dataset& a() { return daba.auftrag_query; }
    QString name() { return k().FieldByName("NAME").AsString(); }
    int knr() { return k().FieldByName("KNR").AsInteger(); }
    int anr() { return a().FieldByName("ANR").AsInteger(); }
    // What another workstation sees: only committed rows.
    int gespeichert(const QString& zaehlSql)
    {
        kav::fb::Verbindung andere(QString(), pfad, "SYSDBA", "x");
        auto e = andere.prepare(zaehlSql)->oeffnen();
        return e->next() ? int(e->ganzzahl(0)) : -1;
    }
    QList<int> anrs()
    {
        QList<int> out;
        for (int i = 0; i < a().RecordCount(); ++i)
            out << a().WertIn(i, 0).toInt();
        return out;
    }
};

} // namespace kavtest
