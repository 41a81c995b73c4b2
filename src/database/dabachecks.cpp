#include "database/dabachecks.h"

#include "settings/appenvironment.h"
#include "settings/inisettings.h"

#include <QFileInfo>

namespace {
// Existence only, following symbolic links; a folder does not count.
bool istDatei(const QString& pfad)
{
    return !pfad.isEmpty() && QFileInfo(pfad).isFile();
}
} // namespace

QStringList DabaTreiberDateien()
{
    return {};
}

bool Check_DabaTreiber()
{
    const TAppEnvironment* env = GetAppEnvironment();
    QStringList dateien = TINIDabaDriverObject(env->AppDataPath() + env->Get_MainINIDateiname()).Get_FileList();
    if (dateien.isEmpty())
        dateien = DabaTreiberDateien();

    // Without a known program folder no listed file can be found there.
    const QString ordner = env->AppPath();
    for (const QString& name : dateien) {
        if (ordner.isEmpty() || !istDatei(ordner + name))
            return false;
    }
    return true;
}

bool Check_DabaExists(const QString& zugriffStr)
{
    const TAppEnvironment* env = GetAppEnvironment();
    if (!env->Get_DabaServerName().isEmpty() && !env->Get_DabaServerPort().isEmpty())
        return true;
    return istDatei(zugriffStr);
}
