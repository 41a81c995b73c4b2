#pragma once

#include "settings/mandant.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// The six readers and writers of the program's INI sections. Each is bound to one file
// (full path): the constructor reads all of its keys at once, the accessors only touch
// the fields, and Write_Settings writes all of its keys back in one save of the file.
// A stored number that does not convert makes the constructor throw kav::Fehler; a write
// the file system refuses throws kav::Fehler and leaves the file as it was.

// One window's position, size and open state in the section named after the window.
class TINIWindowsObject {
public:
    TINIWindowsObject(const QString& dateiname, const QString& section);

    std::int32_t Get_xpos() const { return xpos; }
    std::int32_t Get_ypos() const { return ypos; }
    std::int32_t Get_width() const { return width; }
    std::int32_t Get_height() const { return height; }
    std::int32_t Get_status() const { return status; }
    void Set_xpos(std::int32_t x) { xpos = x; }
    void Set_ypos(std::int32_t y) { ypos = y; }
    void Set_width(std::int32_t w) { width = w; }
    void Set_height(std::int32_t h) { height = h; }
    void Set_status(std::int32_t s) { status = s; }

    void Write_Settings() const;

private:
    void Read_Settings();
    template <typename Self, typename F>
    static void eachKey(Self& self, F&& f);

    QString inidateiname;
    QString inisection;
    std::int32_t xpos = 0;
    std::int32_t ypos = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t status = 0;
};

// The client files listed in section DabaSettings (File1, File2, ... up to the first
// missing or empty key).
class TINIDabaDriverObject {
public:
    explicit TINIDabaDriverObject(const QString& dateiname);

    // The object's own list: the caller may read it and add to it.
    QStringList& Get_FileList() { return filelist; }

private:
    void Read_Settings();

    QString inidateiname;
    QStringList filelist;
};

// Tenant number, user name, data path and database server of the main INI file.
class TINIMainObject {
public:
    explicit TINIMainObject(const QString& dateiname);

    std::uint8_t Get_Mandantnummer() const { return Mandantnummer; }
    void Set_Mandantnummer(std::uint8_t mnr) { Mandantnummer = mnr; }
    QString Get_Lizenzcode() const { return Lizenzcode; }
    void Set_Lizenzcode(const QString& lcode) { Lizenzcode = lcode; }
    QString Get_UserDataPath() const { return UserDataPath; }
    void Set_UserDataPath(const QString& pfad) { UserDataPath = pfad; }
    QString Get_ServerName() const { return ServerName; }
    void Set_ServerName(const QString& name) { ServerName = name; }
    QString Get_ServerPort() const { return ServerPort; }
    void Set_ServerPort(const QString& port) { ServerPort = port; }

    void Write_Settings() const;

private:
    void Read_Settings();

    QString inidateiname;
    std::uint8_t Mandantnummer = 1;
    QString Lizenzcode;
    QString ServerName;
    QString ServerPort;
    QString UserDataPath;
};

// One tenant's record in section "Mandant" + number of the tenant INI file.
class TINIMandantObject {
public:
    TINIMandantObject(const QString& dateiname, std::uint8_t mnr);

    // Writes section "Mandant" + mnr: MNR (the number held in MandantData) first, then
    // the 19 texts.
    void Write_Settings(std::uint8_t mnr) const;

    TMandantData MandantData;

private:
    void Read_Settings();

    QString inidateiname;
};

// The five next numbers of section NummernkreisKonfig.
class TININummernkreisObject {
public:
    explicit TININummernkreisObject(const QString& dateiname);

    std::int32_t Get_Kundennummer() const { return NextKundennummer; }
    void Set_Kundennummer(std::int32_t knr) { NextKundennummer = knr; }
    std::int32_t Get_Auftragsnummer() const { return NextAuftragsnummer; }
    void Set_Auftragsnummer(std::int32_t anr) { NextAuftragsnummer = anr; }
    std::int32_t Get_Rechnungsnummer() const { return NextRechnungsnummer; }
    void Set_Rechnungsnummer(std::int32_t rnr) { NextRechnungsnummer = rnr; }
    std::int32_t Get_FA_Artikelnummer() const { return NextFAArtikelnummer; }
    void Set_FA_Artikelnummer(std::int32_t bnr) { NextFAArtikelnummer = bnr; }
    std::int32_t Get_HW_Artikelnummer() const { return NextHWArtikelnummer; }
    void Set_HW_Artikelnummer(std::int32_t hnr) { NextHWArtikelnummer = hnr; }

    void Write_Settings() const;

private:
    void Read_Settings();
    template <typename Self, typename F>
    static void eachKey(Self& self, F&& f);

    QString inidateiname;
    std::int32_t NextKundennummer = 1;
    std::int32_t NextAuftragsnummer = 1;
    std::int32_t NextRechnungsnummer = 1;
    std::int32_t NextFAArtikelnummer = 1;
    std::int32_t NextHWArtikelnummer = 1;
};

// Paper and QR choice of the order document, section Druckvorschau.
class TINIDruckvorschauObject {
public:
    explicit TINIDruckvorschauObject(const QString& dateiname);

    std::uint8_t Get_Medium() const { return Medium; }
    void Set_Medium(std::uint8_t med) { Medium = med; }
    std::uint8_t Get_QRCode() const { return QRCode; }
    void Set_QRCode(std::uint8_t cod) { QRCode = cod; }

    void Write_Settings() const;

private:
    void Read_Settings();

    QString inidateiname;
    std::uint8_t Medium = 1;
    std::uint8_t QRCode = 0;
};
