#include "database/connection.h"

#include "settings/fehler.h"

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

} // namespace kav::db
