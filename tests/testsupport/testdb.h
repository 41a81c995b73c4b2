#pragma once

#include <QString>

namespace kavtest {

// Creates an empty database with the two tables at `pfad` with isql-fb (embedded engine)
// from db/schema.sql. Fails the running test when it cannot.
bool neueDatenbank(const QString& pfad);

// Runs isql-fb on a script for the database at `pfad` and returns its output.
QString isql(const QString& pfad, const QString& skript);

// Runs isql-fb on a whole script that makes or opens its databases itself (CONNECT or
// CREATE DATABASE, e.g. through a server with a password) and returns its output.
QString isqlSkript(const QString& skript);

} // namespace kavtest
