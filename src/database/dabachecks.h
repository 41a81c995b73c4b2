#pragma once

#include <QString>
#include <QStringList>

// The two start-up questions asked before connecting: are the client's companion files in
// the program's folder, and is there a database to open? Both only answer; the caller
// reports a false answer.

// The companion files required when the main INI file lists none. Empty here: Debian
// installs the Firebird client kit system-wide, so nothing has to lie beside the program.
QStringList DabaTreiberDateien();

// True when every client file listed in section DabaSettings of the main INI file (or, when
// it lists none, every default file) exists as a file in AppPath. Names are appended to
// AppPath as written, so they may name a subfolder. Stops at the first missing file.
bool Check_DabaTreiber();

// True when a database server is configured (server name set; the port has a default), or
// else when `zugriffStr` names an existing file. A folder of that name is no database.
bool Check_DabaExists(const QString& zugriffStr);
