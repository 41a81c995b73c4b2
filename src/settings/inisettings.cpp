/*
 * Fills the settings objects declared in inisettings.h from their INI sections and writes them
 * back, each through an IniFile opened for that one call. Every constructor runs Read_Settings, so
 * a stored number that does not convert throws out of the constructor. Write_Settings opens the
 * file anew instead of keeping the one it read, so it changes only its own keys on top of whatever
 * the file holds now, then saves once with UpdateFile. The constants and kMandantKeys name the
 * sections and keys that reading and writing share.
 */
#include "settings/inisettings.h"

#include "settings/inifile.h"
#include "settings/strtoint.h"

#include <array>

using kav::ini::IniFile;

namespace {

const QString kMainMandant = QStringLiteral("Mandant");
const QString kMainBenutzer = QStringLiteral("Benutzer");
const QString kMainDatenpfad = QStringLiteral("Datenpfad");
const QString kMainServer = QStringLiteral("DabaServer");
const QString kNummernkreis = QStringLiteral("NummernkreisKonfig");
const QString kDruckvorschau = QStringLiteral("Druckvorschau");

// Section name of tenant mnr: 3 gives "Mandant3"; IntToStr writes no leading zeros, so it is never
// "Mandant03".
QString mandantSection(std::uint8_t mnr) { return QStringLiteral("Mandant") + kav::IntToStr(mnr); }

// The tenant's 19 texts in the order they stand in the file.
struct MandantKey {
    const char* key;
    QString TMandantData::*field;
};
// Read and write both walk this table, so a key added here is read and written alike; WriteString
// appends a missing key at its section's end, so a new section gets its keys in this order.
constexpr std::array<MandantKey, 19> kMandantKeys = {{
    {"FMA", &TMandantData::Firma},
    {"NAM1", &TMandantData::Name},
    {"NAM2", &TMandantData::Vorname},
    {"STR", &TMandantData::Strasse},
    {"PLZ", &TMandantData::Plz},
    {"ORT", &TMandantData::Ort},
    {"TEL", &TMandantData::Telefon},
    {"MTEL", &TMandantData::Mobil},
    {"FAX", &TMandantData::Telefax},
    {"MAIL", &TMandantData::Email},
    {"WEB", &TMandantData::Internet},
    {"BIC", &TMandantData::BIC},
    {"IBAN", &TMandantData::IBAN},
    {"BANK", &TMandantData::Bankname},
    {"STNR", &TMandantData::Steuernummer},
    {"USID", &TMandantData::UStID},
    {"HRNR", &TMandantData::HRnummer},
    {"HWNR", &TMandantData::HWKnummer},
    {"BEMK", &TMandantData::Bemerkung},
}};

} // namespace

// --- TINIWindowsObject ---

TINIWindowsObject::TINIWindowsObject(const QString& dateiname, const QString& section)
    : inidateiname(dateiname), inisection(section)
{
    Read_Settings();
}

// The window keys in their file order.
template <typename Self, typename F>
void TINIWindowsObject::eachKey(Self& self, F&& f)
{
    // Self is the object or its const form, so one key list serves Read_Settings, whose lambda
    // takes the fields by reference and assigns them, and Write_Settings, whose lambda takes
    // copies.
    f("xpos", self.xpos);
    f("ypos", self.ypos);
    f("width", self.width);
    f("height", self.height);
    f("status", self.status);
}

void TINIWindowsObject::Read_Settings()
{
    const IniFile ini(inidateiname);
    // A missing file, section or key gives 0; stored text that is no number throws kav::Fehler out
    // of the constructor.
    eachKey(*this, [&](const char* key, std::int32_t& v) { v = ini.ReadInteger(inisection, QLatin1String(key), 0); });
}

void TINIWindowsObject::Write_Settings() const
{
    IniFile ini(inidateiname);
    eachKey(*this, [&](const char* key, std::int32_t v) { ini.WriteInteger(inisection, QLatin1String(key), v); });
    ini.UpdateFile();
}

// --- TINIDabaDriverObject ---

TINIDabaDriverObject::TINIDabaDriverObject(const QString& dateiname) : inidateiname(dateiname)
{
    Read_Settings();
}

void TINIDabaDriverObject::Read_Settings()
{
    // Read in one pass: key by key from the file's start took seconds for long lists.
    const kav::ini::IniSection section = IniFile(inidateiname).ReadSection(QStringLiteral("DabaSettings"));
    // File1, File2, ... until the first empty value: with File1, File2 and File4 present the list
    // holds two names, and a key with an empty value ends it like a missing one. filelist is only
    // appended to and this runs only from the constructor, so it starts empty.
    for (int i = 1;; ++i) {
        const QString name = section.ReadString(QStringLiteral("File") + kav::IntToStr(i), QString());
        if (name.isEmpty())
            break;
        filelist.append(name);
    }
}

// --- TINIMainObject ---

TINIMainObject::TINIMainObject(const QString& dateiname) : inidateiname(dateiname)
{
    Read_Settings();
}

void TINIMainObject::Read_Settings()
{
    const IniFile ini(inidateiname);
    // Read as 32 bits and cut to the low byte: a stored 257 becomes tenant 1; a missing key gives
    // 1.
    Mandantnummer = kav::LowByte(ini.ReadInteger(kMainMandant, QStringLiteral("Nummer"), 1));
    Lizenzcode = ini.ReadString(kMainBenutzer, QStringLiteral("Name"), QString());
    UserDataPath = ini.ReadString(kMainDatenpfad, QStringLiteral("Name"), QString());
    ServerName = ini.ReadString(kMainServer, QStringLiteral("Name"), QString());
    ServerPort = ini.ReadString(kMainServer, QStringLiteral("Port"), QString());
}

void TINIMainObject::Write_Settings() const
{
    IniFile ini(inidateiname);
    ini.WriteInteger(kMainMandant, QStringLiteral("Nummer"), Mandantnummer);
    ini.WriteString(kMainBenutzer, QStringLiteral("Name"), Lizenzcode);
    ini.WriteString(kMainDatenpfad, QStringLiteral("Name"), UserDataPath);
    ini.WriteString(kMainServer, QStringLiteral("Name"), ServerName);
    ini.WriteString(kMainServer, QStringLiteral("Port"), ServerPort);
    ini.UpdateFile();
}

// --- TINIMandantObject ---

TINIMandantObject::TINIMandantObject(const QString& dateiname, std::uint8_t mnr) : inidateiname(dateiname)
{
    MandantData.MandantNummer = mnr;
    Read_Settings();
}

void TINIMandantObject::Read_Settings()
{
    const IniFile ini(inidateiname);
    const QString section = mandantSection(MandantData.MandantNummer);
    for (const MandantKey& k : kMandantKeys) {
        // Only Firma has a fallback, so a tenant with no section reads as "Musterfirma" with every
        // other text empty.
        const QString fallback = k.field == &TMandantData::Firma ? QStringLiteral("Musterfirma") : QString();
        MandantData.*k.field = ini.ReadString(section, QLatin1String(k.key), fallback);
    }
}

void TINIMandantObject::Write_Settings(std::uint8_t mnr) const
{
    IniFile ini(inidateiname);
    // The section follows the argument, not MandantData: with mnr 4 and MandantNummer 2, section
    // Mandant4 receives MNR=2.
    const QString section = mandantSection(mnr);
    ini.WriteInteger(section, QStringLiteral("MNR"), MandantData.MandantNummer);
    for (const MandantKey& k : kMandantKeys)
        ini.WriteString(section, QLatin1String(k.key), MandantData.*k.field);
    ini.UpdateFile();
}

// --- TININummernkreisObject ---

TININummernkreisObject::TININummernkreisObject(const QString& dateiname) : inidateiname(dateiname)
{
    Read_Settings();
}

template <typename Self, typename F>
void TININummernkreisObject::eachKey(Self& self, F&& f)
{
    f("NextKundennr", self.NextKundennummer);
    f("NextAuftragsnr", self.NextAuftragsnummer);
    f("NextRechnungsnr", self.NextRechnungsnummer);
    f("NextFAArtikelnr", self.NextFAArtikelnummer);
    f("NextHWArtikelnr", self.NextHWArtikelnummer);
}

void TININummernkreisObject::Read_Settings()
{
    const IniFile ini(inidateiname);
    // Each missing number starts at 1.
    eachKey(*this, [&](const char* key, std::int32_t& v) { v = ini.ReadInteger(kNummernkreis, QLatin1String(key), 1); });
}

void TININummernkreisObject::Write_Settings() const
{
    IniFile ini(inidateiname);
    eachKey(*this, [&](const char* key, std::int32_t v) { ini.WriteInteger(kNummernkreis, QLatin1String(key), v); });
    ini.UpdateFile();
}

// --- TINIDruckvorschauObject ---

TINIDruckvorschauObject::TINIDruckvorschauObject(const QString& dateiname) : inidateiname(dateiname)
{
    Read_Settings();
}

void TINIDruckvorschauObject::Read_Settings()
{
    const IniFile ini(inidateiname);
    // Both keep only the low 8 bits, so a stored Medium of 258 reads as 2; missing keys give
    // Medium 1 and QRCode 0.
    Medium = kav::LowByte(ini.ReadInteger(kDruckvorschau, QStringLiteral("Medium"), 1));
    QRCode = kav::LowByte(ini.ReadInteger(kDruckvorschau, QStringLiteral("QRCode"), 0));
}

void TINIDruckvorschauObject::Write_Settings() const
{
    IniFile ini(inidateiname);
    ini.WriteInteger(kDruckvorschau, QStringLiteral("Medium"), Medium);
    ini.WriteInteger(kDruckvorschau, QStringLiteral("QRCode"), QRCode);
    ini.UpdateFile();
}
