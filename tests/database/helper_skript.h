#pragma once

#include <QString>
#include <QStringList>

namespace kavtest {

// Runs one of the project's scripts (scripts/<name>) and waits for it. Returns its exit
// code (-1 when it did not run or crashed); its stderr goes to `fehler` when given.
int skript(const QString& name, const QStringList& argumente, QString* fehler = nullptr);

} // namespace kavtest
