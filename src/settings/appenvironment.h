#pragma once

#include <QString>
#include <cstdint>

// Where the program keeps everything: its own folder, the KAVELINDRAS folders under the
// user's and all users' configuration folders and the user's data folder, the tenant
// folders, the database folder, and the names of every file it reads or writes. Also the
// four values that start-up takes over from the main INI file.
//
// Every folder returned ends with "/", every file name is a bare name. Callers join a
// folder, optionally a tenant folder, and a file name; nobody else holds a file name.
class TAppEnvironment {
public:
    // Shell folder numbers as the program has always used them.
    static constexpr int kAppDataFolder = 26;        // $XDG_CONFIG_HOME, else ~/.config
    static constexpr int kCommonAppDataFolder = 35;  // first of $XDG_CONFIG_DIRS, else /etc/xdg
    static constexpr int kCommonDocumentsFolder = 46;  // $XDG_DATA_HOME, else ~/.local/share

    // The folder for the current user, asked anew on every call, never created, without
    // trailing "/". A relative variable counts as unset. Empty when it cannot be
    // determined: unknown number, no usable variable and no absolute HOME, or the
    // file-system root itself.
    static QString GetSpecialFolderPath(int aFolderID);

    // True for a path inside the program folder at the file-system root, which is where
    // the paths lead when a base folder cannot be determined. Nothing is written there.
    static bool OhneBasisordner(const QString& pfad);

    QString AppPath() const;
    QString AppDataPath() const;
    QString CommonAppDataPath() const;
    QString CommonDocumentsPath() const;
    QString Get_MandantDirname(std::uint8_t mandantnr) const;
    QString Get_Datenbankpfad(std::uint8_t mandantnr) const;
    QString Get_DabaZugriffStr(std::uint8_t mandantnr) const;

    QString Get_Lizenzcode() const { return Lizenzcode; }
    void Set_Lizenzcode(const QString& lcode) { Lizenzcode = lcode; }
    QString Get_UserDataPath() const { return UserDataPath; }
    void Set_UserDataPath(const QString& aPath);
    QString Get_DabaServerName() const { return DabaServerName; }
    void Set_DabaServerName(const QString& aName) { DabaServerName = aName; }
    QString Get_DabaServerPort() const;
    void Set_DabaServerPort(const QString& aPort) { DabaServerPort = aPort; }

    QString Get_MainINIDateiname() const { return QStringLiteral("SELVARIN.INI"); }
    QString Get_MandantINIDateiname() const { return QStringLiteral("SELVARIN_MANDVERW.INI"); }
    QString Get_EinstellungINIDateiname() const { return QStringLiteral("SELVARIN_EINSTELL.INI"); }
    QString Get_KundenINIDateiname() const { return QStringLiteral("SELVARIN_KUNDVERW.INI"); }
    QString Get_AuftragINIDateiname() const { return QStringLiteral("SELVARIN_AUFTVERW.INI"); }
    QString Get_ArtikelINIDateiname() const { return QStringLiteral("SELVARIN_ARTIVERW.INI"); }
    QString Get_NummernkreisINIDateiname() const { return QStringLiteral("SELVARIN_NUMKVERW.INI"); }
    QString Get_Datenbankname() const { return QStringLiteral("SELVARIN3.FDB"); }
    QString Get_Datenbanktreibername() const { return QStringLiteral("libfbclient.so.2"); }
    QString Get_FHerstellerDateiname() const { return QStringLiteral("FHERSTELLER.TXT"); }
    QString Get_FLinieDateiname() const { return QStringLiteral("FLINIE.TXT"); }
    QString Get_FModellDateiname() const { return QStringLiteral("FMODELL.TXT"); }
    QString Get_GHerstellerDateiname() const { return QStringLiteral("GHERSTELLER.TXT"); }
    QString Get_GBezeichnungDateiname() const { return QStringLiteral("GBEZEICHNUNG.TXT"); }
    QString Get_GVerguetungDateiname() const { return QStringLiteral("GVERGUETUNG.TXT"); }
    QString Get_BrillenartDateiname() const { return QStringLiteral("BRILLENART.TXT"); }

    // First start: creates the data folder, the user's folder and its tenant folder M1,
    // and copies the seed files from the all-users folder where the user has none.
    // Failures are silent; whatever then cannot be opened reports itself later.
    // Nothing is created where a base folder cannot be determined.
    void CheckAppPath() const;

private:
    QString GetAppDataFolder() const;
    QString GetCommonAppDataFolder() const;
    QString GetCommonDocumentsFolder() const;

    QString Lizenzcode;
    QString UserDataPath;
    QString DabaServerName;
    QString DabaServerPort;
};

// The one environment object of the process, created on the first call.
TAppEnvironment* GetAppEnvironment();

// Frees it at the very end of the program; a later call of GetAppEnvironment creates a
// fresh one (tests start from empty fields that way).
void FreeAppEnvironment();
