#include "settings/eigenerordner.h"

#include "basis/fehler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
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

QString eigenerSperrordner()
{
    return eigenerUnterordner(QStringLiteral("firebird-%1").arg(::getuid()));
}

bool sperrordnerVertraut(const QString& ordner)
{
    const QByteArray pfad = QFile::encodeName(ordner);
    struct stat st {};
    if (::lstat(pfad.constData(), &st) != 0 || !S_ISDIR(st.st_mode)
        || ::access(pfad.constData(), W_OK | X_OK) != 0)
        return false;
    if (st.st_uid == 0 || st.st_uid == ::getuid())
        return true;
    // The lock files decide who may touch a database: another ordinary user's folder,
    // even one left open to all, is theirs to read and spoil.
    const struct passwd* server = ::getpwnam(kServerKonto);
    return server && st.st_uid == server->pw_uid;
}

void sperrordnerEinrichten()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QString standard = QString::fromLatin1(kStandardSperrordner);
    struct stat st {};
    // Not there: the engine makes it, as this user.
    if (::lstat(QFile::encodeName(standard).constData(), &st) != 0 || sperrordnerVertraut(standard))
        return;
    const QString ordner = eigenerSperrordner();
    if (ordner.isEmpty()) {
        qWarning("no folder that only this user can write for the database lock files");
        return;
    }
    qputenv("FIREBIRD_LOCK", QFile::encodeName(ordner));
}

void sperrplatzPruefen()
{
    const QString ordner = qEnvironmentVariableIsSet("FIREBIRD_LOCK") ? qEnvironmentVariable("FIREBIRD_LOCK")
                                                                      : QString::fromLatin1(kStandardSperrordner);
    // A folder not made yet is made by the engine in its parent.
    struct statvfs platz {};
    if (::statvfs(QFile::encodeName(ordner).constData(), &platz) != 0
        && ::statvfs(QFile::encodeName(QFileInfo(ordner).absolutePath()).constData(), &platz) != 0)
        return;  // nothing known: the engine says what it finds
    if (qint64(platz.f_bavail) * qint64(platz.f_frsize) < kSperrplatz)
        throw kav::Fehler(QStringLiteral("Für die Sperrdateien der Datenbank ist in %1 kein Platz frei.").arg(ordner));
}

} // namespace kav
