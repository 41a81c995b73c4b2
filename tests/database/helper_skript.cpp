/*
 * Runs a script from the source tree's scripts folder and waits up to two minutes for it; a
 * timeout or crash yields -1 and leaves stderr unread.
 */
#include "helper_skript.h"

#include "testsupport/testsupport.h"

#include <QProcess>

namespace kavtest {

int skript(const QString& name, const QStringList& argumente, QString* fehler)
{
    QProcess p;
    p.start(sourceDir() + "/scripts/" + name, argumente);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    if (fehler)
        *fehler = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

} // namespace kavtest
