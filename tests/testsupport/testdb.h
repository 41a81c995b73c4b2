#pragma once

#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace kavtest {

// Creates an empty database with the two tables at `pfad` with isql-fb (embedded engine)
// from db/schema.sql. Fails the running test when it cannot.
bool neueDatenbank(const QString& pfad);

// Runs isql-fb on a script for the database at `pfad` and returns its output.
QString isql(const QString& pfad, const QString& skript);

// Runs isql-fb on a whole script that makes or opens its databases itself (CONNECT or
// CREATE DATABASE, e.g. through a server with a password) and returns its output.
QString isqlSkript(const QString& skript);

// A Firebird server of the test's own (scripts/fb-test-server) on loopback, for a test that
// stops it under an attachment. While it lives, KAV_FB_SERVER and KAV_FB_SERVER_DIR name it
// (see kavtest::Laden), and the values before come back when it goes.
class EigenerServer {
public:
    EigenerServer();  // laeuft() says whether it started
    ~EigenerServer();
    EigenerServer(const EigenerServer&) = delete;
    EigenerServer& operator=(const EigenerServer&) = delete;

    bool laeuft() const { return m_laeuft; }
    // Whether it runs; when not, the test is skipped, or failed under ctest
    // (KAV_FB_SERVER_REQUIRED: a server must start there). A test starts so:
    //   kavtest::EigenerServer server;
    //   if (!server.bereit()) return;
    bool bereit() const;
    // Returns when the server process has ended; from then on KAV_FB_SERVER names a port
    // where no server answers.
    void anhalten();

private:
    QTemporaryDir m_ordner;
    bool m_laeuft = false;
    std::optional<QByteArray> m_vorher[2];
    int m_totePforte = -1;
};

} // namespace kavtest
