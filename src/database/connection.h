#pragma once

#include "database/fbclient.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace kav::db {

class Dataset;
struct DatasetStand;

// The program's one database connection (`daba_connect`). Database and LibLocation take
// effect at the next Connect. While connected there is always one open read-committed
// transaction; nothing becomes permanent before Commit. Writes run inside units of work
// (Arbeitseinheit), so the transaction carries no work from one user action to the next.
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
    friend class Arbeitseinheit;
    friend class Dataset;

    QString m_database;
    QString m_libLocation;
    std::unique_ptr<fb::Verbindung> m_verbindung;
    quint64 m_generation = 0;
    std::vector<Dataset*> m_datasets;  // every dataset working on this connection
    int m_tiefe = 0;                   // open units of work
    bool m_gescheitert = false;        // an inner unit ended without Commit
};

// One user action's writes, permanent together or not at all. Units nest; only the
// outermost one commits. The outermost first lets the focused control store its text.
// When any unit ends without Commit (an exception), the outermost rolls the transaction
// back and every dataset of the connection returns to the rows, record and modified flag
// it had when the outermost unit began, so what the user typed shows again as unsaved.
class Arbeitseinheit {
public:
    explicit Arbeitseinheit(Connection& connection);
    ~Arbeitseinheit();
    Arbeitseinheit(const Arbeitseinheit&) = delete;
    Arbeitseinheit& operator=(const Arbeitseinheit&) = delete;

    // The outermost unit commits; an inner one only says that its part succeeded.
    // kav::Fehler when an inner unit failed or the commit fails; the unit then rolls
    // back when it ends.
    void Commit();

private:
    void zuruecknehmen() noexcept;

    Connection& m_connection;
    bool m_aussen;
    bool m_fertig = false;
    std::vector<std::pair<Dataset*, std::unique_ptr<DatasetStand>>> m_staende;
};

} // namespace kav::db
