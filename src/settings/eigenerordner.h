#pragma once

#include <QString>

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

} // namespace kav
