#pragma once

#include "basis/fehler.h"
#include "database/daba.h"
#include "testsupport/testdb.h"
#include "testsupport/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>

namespace kavtest {

// A shop with a fresh database: three customers, orders for two of them.
//   1 Bauer, Anna (Berlin): orders 10, 11      2 Ärger, Bernd (Bonn): order 20
//   3 Zimmer, Carla (Köln): no orders
//
// With `ueberServer` the database lies in the private test server's folder and every
// attachment goes through that server, so two attachments are two workstations
// (scripts/test starts it; tests ask kavtest::testServer() first).
struct Laden {
    // Removes a server's database file once the data module has let go of it.
    struct Datei {
        QString pfad;
        ~Datei()
        {
            if (!pfad.isEmpty())
                QFile::remove(pfad);
        }
    };

    kavtest::TestHome home;
    bool ueberServer;
    QString pfad = ueberServer ? serverDatei() : home.data() + "/KAVELINDRAS/M1/SELVARIN3.FDB";
    QString zugriff = ueberServer ? qEnvironmentVariable("KAV_FB_SERVER") + ":" + pfad : pfad;
    Datei datei{ueberServer ? pfad : QString()};
    TDaba daba;

    static QString serverDatei()
    {
        static int nr = 0;
        return qEnvironmentVariable("KAV_FB_SERVER_DIR", QDir::tempPath()) + "/LADEN-"
               + QString::number(QCoreApplication::applicationPid()) + "-" + QString::number(++nr) + ".FDB";
    }

    explicit Laden(bool mitDaten = true, bool ueberServer_ = false) : ueberServer(ueberServer_)
    {
        if (!kavtest::neueDatenbank(pfad))
            throw kav::Fehler("no database");
        daba.daba_connect.setDatabase(zugriff);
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
    // Another workstation's attachment, to the server KAV_FB_SERVER names now: a stopped
    // test server leaves there a port where none answers.
    std::unique_ptr<kav::fb::Verbindung> andere()
    {
        const QString jetzt = ueberServer ? qEnvironmentVariable("KAV_FB_SERVER") + ":" + pfad : pfad;
        return std::make_unique<kav::fb::Verbindung>(QString(), jetzt, kav::db::Connection::kUser,
                                                     kav::db::Connection::kPassword);
    }
    // What another workstation sees: only committed rows.
    int gespeichert(const QString& zaehlSql)
    {
        const auto v = andere();
        auto e = v->prepare(zaehlSql)->oeffnen();
        return e->next() ? int(e->ganzzahl(0)) : -1;
    }
    // A committed text, the first column of the first row, as another workstation reads it.
    QString gespeicherterText(const QString& sql)
    {
        const auto v = andere();
        auto e = v->prepare(sql)->oeffnen();
        return e->next() ? e->wert(0).toString() : QStringLiteral("(no row)");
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
