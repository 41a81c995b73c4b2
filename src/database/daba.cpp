/*
 * Sets up the data module. Both datasets are built on the one connection, with their query texts,
 * sort orders and the link from orders to customers. OnChange handlers copy right-eye lens columns
 * into the matching left-eye columns. The destructor closes the datasets and disconnects, which
 * drops whatever was not committed.
 */
#include "database/daba.h"

TDaba* Daba = nullptr;

using kav::db::Feld;

TDaba::TDaba(QObject* parent)
    : QObject(parent),
      kunden_query(daba_connect, QStringLiteral("KUNDENTAB"), kav::db::KundenFelder()),
      auftrag_query(daba_connect, QStringLiteral("AUFTRAGTAB"), kav::db::AuftragFelder()),
      kunden_datasource(&kunden_query),
      auftrag_datasource(&auftrag_query)
{
    // SetSQL closes the dataset, so the texts are set before anything opens it.
    kunden_query.SetSQL(QString::fromLatin1(kKundenSQL));
    kunden_query.SetSort(QStringLiteral("NAME, VORNAME"));
    auftrag_query.SetSQL(QString::fromLatin1(kAuftragSQL));
    auftrag_query.SetSort(QStringLiteral("ANR"));
    // Orders follow the current customer through KNR, the :KNR parameter of kAuftragSQL.
    auftrag_query.SetMaster(&kunden_query, QStringLiteral("KNR"));

    // FieldByName raises kav::Fehler for a missing column, so construction fails if a column is
    // not defined.
    auftrag_query.FieldByName(QStringLiteral("ADDR")).OnChange = [this](Feld& f) { auftrag_queryADDRChange(f); };
    auftrag_query.FieldByName(QStringLiteral("GLASBEZEICHR")).OnChange = [this](Feld& f) { auftrag_queryGLASBEZEICHRChange(f); };
    auftrag_query.FieldByName(QStringLiteral("GLASFARBER")).OnChange = [this](Feld& f) { auftrag_queryGLASFARBERChange(f); };
    auftrag_query.FieldByName(QStringLiteral("GLASGROESR")).OnChange = [this](Feld& f) { auftrag_queryGLASGROESRChange(f); };
    auftrag_query.FieldByName(QStringLiteral("GLASVERGUETR")).OnChange = [this](Feld& f) { auftrag_queryGLASVERGUETRChange(f); };
    auftrag_query.FieldByName(QStringLiteral("GLASINDEXR")).OnChange = [this](Feld& f) { auftrag_queryGLASINDEXRChange(f); };

    // Only the first instance becomes the global Daba.
    if (!Daba)
        Daba = this;
}

TDaba::~TDaba()
{
    // Detail first, then master, then the connection: what was not committed is dropped.
    auftrag_query.Close();
    kunden_query.Close();
    daba_connect.Disconnect();
    if (Daba == this)
        Daba = nullptr;
}

namespace {

void alsZahl(Feld& rechts, const char* links)
{
    // A null right value is copied as 0, not as null. Setting the left column needs the dataset in
    // edit or insert state, which holds because the right column was just assigned.
    rechts.DataSet().FieldByName(QLatin1String(links)).SetAsFloat(rechts.IsNull() ? 0.0f : rechts.AsFloat());
}

void alsText(Feld& rechts, const char* links)
{
    // An empty text clears the left column, and a longer text is cut to the left column's size.
    rechts.DataSet().FieldByName(QLatin1String(links)).SetAsString(rechts.AsString());
}

} // namespace

void TDaba::auftrag_queryADDRChange(Feld& Sender) { alsZahl(Sender, "ADDL"); }
void TDaba::auftrag_queryGLASBEZEICHRChange(Feld& Sender) { alsText(Sender, "GLASBEZEICHL"); }
void TDaba::auftrag_queryGLASFARBERChange(Feld& Sender) { alsText(Sender, "GLASFARBEL"); }
void TDaba::auftrag_queryGLASGROESRChange(Feld& Sender) { alsText(Sender, "GLASGROESL"); }
void TDaba::auftrag_queryGLASVERGUETRChange(Feld& Sender) { alsText(Sender, "GLASVERGUETL"); }
void TDaba::auftrag_queryGLASINDEXRChange(Feld& Sender) { alsZahl(Sender, "GLASINDEXL"); }
