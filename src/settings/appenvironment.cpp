#include "settings/appenvironment.h"

#include "settings/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

std::unique_ptr<TAppEnvironment> g_appEnvironment;

const QString kTrenner = QStringLiteral("/");
const QString kProgrammordner = QStringLiteral("KAVELINDRAS");

// "/" appended unless the text already ends with it; an empty text becomes "/" alone.
QString mitTrenner(const QString& pfad)
{
    return pfad.endsWith(kTrenner) ? pfad : pfad + kTrenner;
}

// An absolute folder without trailing "/"; empty for a relative path and for the root,
// where the program must never create its folder.
QString ordnerOderLeer(const QString& pfad)
{
    if (pfad.isEmpty() || QDir::isRelativePath(pfad))
        return {};
    QString sauber = QDir::cleanPath(pfad);
    while (sauber.endsWith(kTrenner))
        sauber.chop(1);
    return sauber;
}

QString umgebung(const char* name)
{
    return qEnvironmentVariable(name);
}

// $var when set to an absolute path, else $HOME + the XDG default below it: the XDG
// base-directory rules say a relative value is invalid and to be ignored.
QString xdgOrdner(const char* var, const QString& unterHome)
{
    const QString wert = umgebung(var);
    if (!wert.isEmpty() && !QDir::isRelativePath(wert))
        return ordnerOderLeer(wert);
    const QString home = ordnerOderLeer(umgebung("HOME"));
    if (home.isEmpty())
        return {};
    return ordnerOderLeer(home + kTrenner + unterHome);
}

// The first absolute entry; relative entries are ignored like a relative $XDG_CONFIG_HOME.
QString ersterConfigDir()
{
    const QStringList ordner = umgebung("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts);
    for (const QString& o : ordner)
        if (!QDir::isRelativePath(o))
            return ordnerOderLeer(o);
    return QStringLiteral("/etc/xdg");
}

void ordnerAnlegen(const QString& pfad)
{
    if (!QFileInfo(pfad).isDir())
        QDir().mkpath(pfad);  // a refusal shows later, when a file there cannot be opened
}

void seedKopieren(const QString& von, const QString& nach)
{
    // QFileInfo::exists follows symbolic links: a dangling link counts as missing.
    if (QFileInfo::exists(nach) || !QFileInfo::exists(von))
        return;
    // Read and written as every settings file is: a FIFO or a device in the system folder
    // would block the start or leave the user an endless or empty file, and the copy gets
    // the mode of the user's own files, not that of a read-only system seed.
    const auto inhalt = kav::text::readBytes(von);
    if (!inhalt)
        return;  // silently: the start goes on and reads defaults instead
    QFile::remove(nach);  // a dangling link in the way
    // A refused write is as silent as a missing seed: what cannot be opened reports later.
    kav::text::writeFile(nach, *inhalt);
}

} // namespace

QString TAppEnvironment::GetSpecialFolderPath(int aFolderID)
{
    switch (aFolderID) {
    case kAppDataFolder:
        return xdgOrdner("XDG_CONFIG_HOME", QStringLiteral(".config"));
    case kCommonAppDataFolder:
        return ersterConfigDir();
    case kCommonDocumentsFolder:
        return xdgOrdner("XDG_DATA_HOME", QStringLiteral(".local/share"));
    default:
        return {};
    }
}

bool TAppEnvironment::OhneBasisordner(const QString& pfad)
{
    const QString amWurzel = kTrenner + kProgrammordner + kTrenner;
    return QDir::cleanPath(QFileInfo(pfad).absoluteFilePath()).startsWith(amWurzel);
}

QString TAppEnvironment::GetAppDataFolder() const
{
    return mitTrenner(GetSpecialFolderPath(kAppDataFolder));
}

QString TAppEnvironment::GetCommonAppDataFolder() const
{
    return mitTrenner(GetSpecialFolderPath(kCommonAppDataFolder));
}

QString TAppEnvironment::GetCommonDocumentsFolder() const
{
    return mitTrenner(GetSpecialFolderPath(kCommonDocumentsFolder));
}

QString TAppEnvironment::AppPath() const
{
    // Empty before the application object exists: the executable is not known then.
    const QString ordner = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return ordner.isEmpty() ? QString() : mitTrenner(ordner);
}

QString TAppEnvironment::AppDataPath() const
{
    return GetAppDataFolder() + kProgrammordner + kTrenner;
}

QString TAppEnvironment::CommonAppDataPath() const
{
    return GetCommonAppDataFolder() + kProgrammordner + kTrenner;
}

QString TAppEnvironment::CommonDocumentsPath() const
{
    if (!UserDataPath.isEmpty())
        return UserDataPath;
    return GetCommonDocumentsFolder() + kProgrammordner + kTrenner;
}

QString TAppEnvironment::Get_MandantDirname(std::uint8_t mandantnr) const
{
    return QStringLiteral("M") + QString::number(mandantnr) + kTrenner;
}

QString TAppEnvironment::Get_Datenbankpfad(std::uint8_t mandantnr) const
{
    // A configured data path holds the one database of all tenants.
    if (!UserDataPath.isEmpty())
        return UserDataPath;
    return GetCommonDocumentsFolder() + kProgrammordner + kTrenner + Get_MandantDirname(mandantnr);
}

QString TAppEnvironment::Get_DabaZugriffStr(std::uint8_t mandantnr) const
{
    const QString datei = Get_Datenbankpfad(mandantnr) + Get_Datenbankname();
    // The fields themselves decide: the default port alone makes no server.
    if (!DabaServerName.isEmpty() && !DabaServerPort.isEmpty())
        return DabaServerName + kTrenner + DabaServerPort + QStringLiteral(":") + datei;
    return datei;
}

void TAppEnvironment::Set_UserDataPath(const QString& aPath)
{
    UserDataPath = aPath.isEmpty() ? aPath : mitTrenner(aPath);
}

QString TAppEnvironment::Get_DabaServerPort() const
{
    return DabaServerPort.isEmpty() ? QStringLiteral("35353") : DabaServerPort;
}

void TAppEnvironment::CheckAppPath() const
{
    const bool datenOrdnerBekannt = !GetSpecialFolderPath(kCommonDocumentsFolder).isEmpty();
    const bool benutzerOrdnerBekannt = !GetSpecialFolderPath(kAppDataFolder).isEmpty();
    const bool seedOrdnerBekannt = !GetSpecialFolderPath(kCommonAppDataFolder).isEmpty();

    // Always the data folder of the user's documents, never a configured data path: that
    // one is the user's to create. Start-up calls this before the path is known anyway.
    if (datenOrdnerBekannt)
        ordnerAnlegen(GetCommonDocumentsFolder() + kProgrammordner + kTrenner);
    if (!benutzerOrdnerBekannt)
        return;
    const QString ziel = AppDataPath();
    const QString m1 = Get_MandantDirname(1);
    ordnerAnlegen(ziel);
    ordnerAnlegen(ziel + m1);

    const QString quelle = CommonAppDataPath();
    if (!seedOrdnerBekannt || !QFileInfo(quelle).isDir())
        return;
    const QString seeds[] = {
        Get_MainINIDateiname(),
        Get_MandantINIDateiname(),
        m1 + Get_ArtikelINIDateiname(),
        m1 + Get_AuftragINIDateiname(),
        m1 + Get_EinstellungINIDateiname(),
        m1 + Get_KundenINIDateiname(),
        m1 + QStringLiteral("WARENGRUPPE.TXT"),
        m1 + Get_FHerstellerDateiname(),
        m1 + Get_GHerstellerDateiname(),
        m1 + Get_BrillenartDateiname(),
        m1 + QStringLiteral("BEARBEITER.TXT"),
    };
    for (const QString& seed : seeds)
        seedKopieren(quelle + seed, ziel + seed);
}

TAppEnvironment* GetAppEnvironment()
{
    if (!g_appEnvironment)
        g_appEnvironment = std::make_unique<TAppEnvironment>();
    return g_appEnvironment.get();
}

void FreeAppEnvironment()
{
    g_appEnvironment.reset();
}
