#pragma once

#include "database/connection.h"
#include "database/datasource.h"
#include "database/dataset.h"

#include <QObject>

// The data module: the program's one connection and the two datasets every window works
// on. kunden_query holds all customers (sorted NAME, VORNAME); auftrag_query holds the
// orders of kunden_query's current customer (sorted by ANR) and follows it. Saving,
// numbering and deleting are the windows' decisions; a post or delete is permanent at
// once unless a window's unit of work (kav::db::Arbeitseinheit) holds it together.
class TDaba : public QObject {
    Q_OBJECT
public:
    // The first TDaba created becomes `Daba`; destroying it clears `Daba`.
    explicit TDaba(QObject* parent = nullptr);
    ~TDaba() override;

    kav::db::Connection daba_connect;
    kav::db::Dataset kunden_query;
    kav::db::Dataset auftrag_query;
    kav::db::DataSource kunden_datasource;
    kav::db::DataSource auftrag_datasource;

    static constexpr const char* kKundenSQL = "SELECT * FROM KUNDENTAB";
    static constexpr const char* kAuftragSQL = "SELECT * FROM AUFTRAGTAB\nWHERE AUFTRAGTAB.KNR = :KNR";

    // The right eye's lens values carried over to the left eye whenever they are assigned.
    void auftrag_queryADDRChange(kav::db::Feld& Sender);
    void auftrag_queryGLASBEZEICHRChange(kav::db::Feld& Sender);
    void auftrag_queryGLASFARBERChange(kav::db::Feld& Sender);
    void auftrag_queryGLASGROESRChange(kav::db::Feld& Sender);
    void auftrag_queryGLASVERGUETRChange(kav::db::Feld& Sender);
    void auftrag_queryGLASINDEXRChange(kav::db::Feld& Sender);
};

extern TDaba* Daba;
