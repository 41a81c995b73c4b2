#include "database/connection.h"

#include "basis/fehler.h"
#include "database/dataset.h"

#include <QtGlobal>

namespace kav::db {

void Connection::Connect()
{
    if (m_verbindung)
        return;
    m_verbindung = std::make_unique<fb::Verbindung>(m_libLocation, m_database, QString::fromLatin1(kUser),
                                                    QString::fromLatin1(kPassword));
    ++m_generation;
}

void Connection::Commit()
{
    verbindung().Commit();
}

void Connection::Disconnect()
{
    // The attachment's destructor rolls back: closing without saving cancels.
    m_verbindung.reset();
}

fb::Verbindung& Connection::verbindung()
{
    if (!m_verbindung)
        throw kav::Fehler(QStringLiteral("Keine Verbindung zur Datenbank."));
    return *m_verbindung;
}

// ---------------------------------------------------------------------------------------

Arbeitseinheit::Arbeitseinheit(Connection& connection)
    : m_connection(connection), m_aussen(connection.m_tiefe == 0)
{
    if (m_aussen) {
        // Text still in the focused control belongs to the record the unit may give back.
        for (Dataset* d : m_connection.m_datasets)
            d->speicherHakenRufen();
        m_connection.m_gescheitert = false;
        for (Dataset* d : m_connection.m_datasets)
            m_staende.emplace_back(d, d->stand());
    }
    ++m_connection.m_tiefe;
}

void Arbeitseinheit::Commit()
{
    if (m_connection.m_gescheitert)
        throw kav::Fehler(QStringLiteral("Die Änderungen wurden nicht gespeichert: ein Schritt des Speicherns ist fehlgeschlagen."));
    if (m_aussen)
        m_connection.Commit();
    m_fertig = true;
}

Arbeitseinheit::~Arbeitseinheit()
{
    --m_connection.m_tiefe;
    if (!m_fertig)
        m_connection.m_gescheitert = true;
    if (m_aussen && m_connection.m_gescheitert)
        zuruecknehmen();
}

void Arbeitseinheit::zuruecknehmen() noexcept
{
    m_connection.m_gescheitert = false;
    if (m_connection.Connected()) {
        try {
            m_connection.verbindung().Rollback();
        } catch (const std::exception& e) {
            // Runs while the failure that brought us here is on its way to the error box;
            // the attachment rolls back at the latest when it closes.
            qWarning("rollback failed: %s", e.what());
        }
    }
    for (auto& [dataset, stand] : m_staende) {
        try {
            dataset->zuruecksetzen(std::move(*stand));
        } catch (const std::exception& e) {
            // A control that cannot show the record again must not end the program here.
            qWarning("restoring %s failed: %s", qPrintable(dataset->Tabelle()), e.what());
        }
    }
}

} // namespace kav::db
