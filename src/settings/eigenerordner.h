#pragma once

#include <QString>
#include <QtGlobal>

namespace kav {

// A folder that only this user can write: a real folder (no link), owned by the user,
// with no write permission for group or others. Whatever lives in a shared folder
// (locks, sockets) goes into such a folder, or another local user could make it first.
bool nurFuerMich(const QString& ordner);

// $XDG_RUNTIME_DIR when it is such a folder, else "kavelindras-" and the user id in the
// temp folder, made 0700; one that is there already must be the user's own. Empty when
// neither is.
QString eigenerOrdner();

// `name` below eigenerOrdner(), made 0700 and checked the same way; empty when it is
// not the user's own or there is no such folder.
QString eigenerUnterordner(const QString& name);

// The folder the embedded database engine keeps its lock files in unless FIREBIRD_LOCK
// names another.
inline constexpr char kStandardSperrordner[] = "/tmp/firebird";

// The account Debian's Firebird packages run the server under and give the lock folder to.
inline constexpr char kServerKonto[] = "firebird";

// "firebird-" and the user id below the folder only this user can write, made 0700;
// empty when there is no such folder.
QString eigenerSperrordner();

// Whether the engine may keep its lock files in `ordner`: a real folder this user can
// write, belonging to root, to the server's account or to the user.
bool sperrordnerVertraut(const QString& ordner);

// Sets FIREBIRD_LOCK to eigenerSperrordner() when kStandardSperrordner is there but not
// to be trusted, and the variable is not set already; done before the client library
// is loaded.
void sperrordnerEinrichten();

// The embedded engine maps its lock files into memory and ends the process with SIGBUS,
// without a word, where it cannot fill them: before an attach without a server, a lock
// folder with less than this free is refused with a message (kav::Fehler).
inline constexpr qint64 kSperrplatz = 4 * 1024 * 1024;
void sperrplatzPruefen();

} // namespace kav
