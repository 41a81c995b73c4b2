#include "settings/eigenerordner.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace kav {
namespace {

// Made 0700 when missing; a folder that is there already is checked, never followed blindly.
QString angelegt(const QString& ordner)
{
    ::mkdir(QFile::encodeName(ordner).constData(), 0700);
    return nurFuerMich(ordner) ? ordner : QString();
}

} // namespace

bool nurFuerMich(const QString& ordner)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(ordner).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString eigenerOrdner()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && !QDir::isRelativePath(runtime) && nurFuerMich(runtime))
        return QDir::cleanPath(runtime);
    return angelegt(QDir(QDir::tempPath()).filePath(QStringLiteral("kavelindras-%1").arg(::getuid())));
}

QString eigenerUnterordner(const QString& name)
{
    const QString basis = eigenerOrdner();
    return basis.isEmpty() ? QString() : angelegt(QDir(basis).filePath(name));
}

} // namespace kav
