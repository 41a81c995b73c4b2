#pragma once

#include <QString>
#include <cstdint>

// The three process-wide settings objects: the current tenant, the number ranges and the
// print choices. They live in memory only; start-up fills them from the INI files and
// the dialogs that change a value write the INI file themselves.

struct TMandantData {
    std::uint8_t MandantNummer = 1;
    QString Firma;
    QString Name;
    QString Vorname;
    QString Strasse;
    QString Plz;
    QString Ort;
    QString Telefon;
    QString Mobil;
    QString Telefax;
    QString Email;
    QString Internet;
    QString BIC;
    QString IBAN;
    QString Bankname;
    QString Steuernummer;
    QString UStID;
    QString HRnummer;
    QString HWKnummer;
    QString Bemerkung;

    bool operator==(const TMandantData&) const = default;
};

class TMandant {
public:
    TMandantData MandantData;
};

class TNummernkreis {
public:
    std::int32_t Get_Kundennummer() const { return Kundennummer; }
    void Set_Kundennummer(std::int32_t knr) { Kundennummer = knr; }
    void Set_Next_Kundennummer() { advance(Kundennummer); }

    std::int32_t Get_Auftragsnummer() const { return Auftragsnummer; }
    void Set_Auftragsnummer(std::int32_t anr) { Auftragsnummer = anr; }
    void Set_Next_Auftragsnummer() { advance(Auftragsnummer); }

    std::int32_t Get_Rechnungsnummer() const { return Rechnungsnummer; }
    void Set_Rechnungsnummer(std::int32_t rnr) { Rechnungsnummer = rnr; }
    void Set_Next_Rechnungsnummer() { advance(Rechnungsnummer); }

    std::int32_t Get_FA_Artikelnummer() const { return FA_Artikelnummer; }
    void Set_FA_Artikelnummer(std::int32_t bnr) { FA_Artikelnummer = bnr; }
    void Set_Next_FA_Artikelnummer() { advance(FA_Artikelnummer); }

    std::int32_t Get_HW_Artikelnummer() const { return HW_Artikelnummer; }
    void Set_HW_Artikelnummer(std::int32_t hnr) { HW_Artikelnummer = hnr; }
    void Set_Next_HW_Artikelnummer() { advance(HW_Artikelnummer); }

private:
    // Wraps at the 32-bit limit like the stored integer does, without signed overflow.
    static void advance(std::int32_t& n)
    {
        n = static_cast<std::int32_t>(static_cast<std::uint32_t>(n) + 1u);
    }

    std::int32_t Kundennummer = 1;
    std::int32_t Auftragsnummer = 1;
    std::int32_t Rechnungsnummer = 1;
    std::int32_t FA_Artikelnummer = 1;
    std::int32_t HW_Artikelnummer = 1;
};

class TDruckvorschauKonfig {
public:
    std::uint8_t Get_Medium() const { return Medium; }
    void Set_Medium(std::uint8_t med) { Medium = med; }
    std::uint8_t Get_QRCode() const { return QRCode; }
    void Set_QRCode(std::uint8_t cod) { QRCode = cod; }

private:
    std::uint8_t Medium = 1;
    std::uint8_t QRCode = 0;
};

TMandant* GetMandant();
TNummernkreis* GetNummernkreis();
TDruckvorschauKonfig* GetDruckvorschauKonfig();

// Frees the three objects at the very end of the program; an accessor called afterwards
// creates a fresh one (tests rely on that to start from the initial values).
void FreeMandantObjects();
