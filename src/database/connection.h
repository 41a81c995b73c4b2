#pragma once

#include "database/fbclient.h"

#include <QString>
#include <memory>

namespace kav::db {

// The program's one database connection (`daba_connect`). Database and LibLocation take
// effect at the next Connect. While connected there is always one open read-committed
// transaction; nothing becomes permanent before Commit.
class Connection {
public:
    static constexpr const char* kUser = "SYSDBA";
    static constexpr const char* kPassword = "quillstem";

    Connection() = default;
    ~Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The access string: a file path (embedded engine) or "host/port:path" (a server).
    const QString& Database() const { return m_database; }
    void setDatabase(const QString& database) { m_database = database; }
    // Full path of the client library; empty loads the system's libfbclient.so.2.
    const QString& LibLocation() const { return m_libLocation; }
    void setLibLocation(const QString& path) { m_libLocation = path; }

    void Connect();  // kav::Fehler with Firebird's message on failure; no-op when connected
    bool Connected() const { return bool(m_verbindung); }
    void Commit();   // makes everything posted since the last Commit permanent
    // Closes the connection; what was posted but never committed is rolled back.
    void Disconnect();

    // The live attachment; kav::Fehler when not connected.
    fb::Verbindung& verbindung();
    // Counts connects, so a dataset knows when its prepared statements belong to an
    // earlier attachment.
    quint64 generation() const { return m_generation; }

private:
    QString m_database;
    QString m_libLocation;
    std::unique_ptr<fb::Verbindung> m_verbindung;
    quint64 m_generation = 0;
};

} // namespace kav::db
