/*
 * Checks the three tenant objects returned by GetMandant, GetNummernkreis and
 * GetDruckvorschauKonfig. Each getter hands back the same object on every call until
 * FreeMandantObjects, after which the next call yields one with initial values again. init frees
 * them before every test, so each test starts from the initial state. The helpers map an index 0
 * to 4 onto the five number counters, so data-driven tests can run one body over every counter.
 */
#include "settings/mandant.h"

#include <QtTest>

#include <limits>

namespace {

// The five counters, in the order Kunde, Auftrag, Rechnung, FA-Artikel, HW-Artikel.
QList<std::int32_t> alleZaehler()
{
    // Reads the counters in index order 0 to 4, the same order setzeZaehler and naechsteNummer
    // use.
    const TNummernkreis* nk = GetNummernkreis();
    return {nk->Get_Kundennummer(), nk->Get_Auftragsnummer(), nk->Get_Rechnungsnummer(),
            nk->Get_FA_Artikelnummer(), nk->Get_HW_Artikelnummer()};
}

// Index 0 to 3 picks a counter by number; any other value, including 4, sets the HW article
// counter.
void setzeZaehler(int welcher, std::int32_t wert)
{
    TNummernkreis* nk = GetNummernkreis();
    switch (welcher) {
    case 0: nk->Set_Kundennummer(wert); break;
    case 1: nk->Set_Auftragsnummer(wert); break;
    case 2: nk->Set_Rechnungsnummer(wert); break;
    case 3: nk->Set_FA_Artikelnummer(wert); break;
    default: nk->Set_HW_Artikelnummer(wert); break;
    }
}

// Advances the counter chosen by the same mapping by one.
void naechsteNummer(int welcher)
{
    TNummernkreis* nk = GetNummernkreis();
    switch (welcher) {
    case 0: nk->Set_Next_Kundennummer(); break;
    case 1: nk->Set_Next_Auftragsnummer(); break;
    case 2: nk->Set_Next_Rechnungsnummer(); break;
    case 3: nk->Set_Next_FA_Artikelnummer(); break;
    default: nk->Set_Next_HW_Artikelnummer(); break;
    }
}

} // namespace

class TstMandant : public QObject {
    Q_OBJECT
private slots:
    // Freeing before each test keeps values set by an earlier test from leaking in; the next
    // getter call builds fresh objects.
    void init() { FreeMandantObjects(); }
    void cleanupTestCase() { FreeMandantObjects(); }

    // Initial state: tenant number 1, a record equal to a default-constructed one with every text
    // empty, all five counters at 1, medium 1 and QR code 0.
    void startValuesBeforeStartUp()
    {
        const TMandantData& m = GetMandant()->MandantData;
        QCOMPARE(m.MandantNummer, std::uint8_t(1));
        QCOMPARE(m, TMandantData{});
        for (const QString* text : {&m.Firma, &m.Name, &m.Vorname, &m.Strasse, &m.Plz, &m.Ort, &m.Telefon,
                                    &m.Mobil, &m.Telefax, &m.Email, &m.Internet, &m.BIC, &m.IBAN, &m.Bankname,
                                    &m.Steuernummer, &m.UStID, &m.HRnummer, &m.HWKnummer, &m.Bemerkung})
            QVERIFY(text->isEmpty());

        QCOMPARE(alleZaehler(), QList<std::int32_t>({1, 1, 1, 1, 1}));

        QCOMPARE(GetDruckvorschauKonfig()->Get_Medium(), std::uint8_t(1));
        QCOMPARE(GetDruckvorschauKonfig()->Get_QRCode(), std::uint8_t(0));
    }

    // Repeated calls return the same object, so a change made through one call is seen through the
    // next; after freeing, every changed value is back at its initial value.
    void oneObjectEach()
    {
        QCOMPARE(GetMandant(), GetMandant());
        QCOMPARE(GetNummernkreis(), GetNummernkreis());
        QCOMPARE(GetDruckvorschauKonfig(), GetDruckvorschauKonfig());

        GetMandant()->MandantData.Firma = "Optik Brandt";
        GetMandant()->MandantData.MandantNummer = 7;
        GetNummernkreis()->Set_Auftragsnummer(500);
        GetDruckvorschauKonfig()->Set_QRCode(1);
        QCOMPARE(GetMandant()->MandantData.Firma, QString("Optik Brandt"));
        QCOMPARE(GetMandant()->MandantData.MandantNummer, std::uint8_t(7));
        QCOMPARE(GetNummernkreis()->Get_Auftragsnummer(), 500);
        QCOMPARE(GetDruckvorschauKonfig()->Get_QRCode(), std::uint8_t(1));

        // Freed at the end; a fresh start has the initial values again.
        FreeMandantObjects();
        QCOMPARE(GetMandant()->MandantData, TMandantData{});
        QCOMPARE(GetNummernkreis()->Get_Auftragsnummer(), 1);
        QCOMPARE(GetDruckvorschauKonfig()->Get_QRCode(), std::uint8_t(0));
    }

    // Assigning the record copies it: changing the local copy afterwards leaves the stored company
    // name unchanged.
    void tenantRecordIsAValue()
    {
        TMandantData kopie;
        kopie.MandantNummer = 3;
        kopie.Firma = "Brillen Sommer";
        kopie.Bemerkung = "Filiale";
        GetMandant()->MandantData = kopie;
        kopie.Firma = "geändert";
        QCOMPARE(GetMandant()->MandantData.Firma, QString("Brillen Sommer"));
        QCOMPARE(GetMandant()->MandantData.Bemerkung, QString("Filiale"));
        QCOMPARE(GetMandant()->MandantData.MandantNummer, std::uint8_t(3));
    }

    void nextNumber_data()
    {
        QTest::addColumn<int>("zaehler");
        QTest::newRow("Kundennummer") << 0;
        QTest::newRow("Auftragsnummer") << 1;
        QTest::newRow("Rechnungsnummer") << 2;
        QTest::newRow("FA_Artikelnummer") << 3;
        QTest::newRow("HW_Artikelnummer") << 4;
    }
    // Set to 41 and advanced twice gives 43; the other four stay at 1 because init reset them.
    void nextNumber()
    {
        QFETCH(int, zaehler);
        setzeZaehler(zaehler, 41);
        naechsteNummer(zaehler);
        naechsteNummer(zaehler);
        QList<std::int32_t> erwartet{1, 1, 1, 1, 1};
        erwartet[zaehler] = 43;
        QCOMPARE(alleZaehler(), erwartet);
    }

    // Counters take any value without clamping: 0 becomes 1 and -5 becomes -4 after one step.
    void counterKeepsWhatItIsGiven_data()
    {
        QTest::addColumn<int>("wert");
        QTest::addColumn<int>("danach");
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -5 << -4;
        QTest::newRow("minimum") << std::numeric_limits<std::int32_t>::min() << std::numeric_limits<std::int32_t>::min() + 1;
        // The stored integer wraps at its limit; no undefined overflow on the way.
        QTest::newRow("maximum") << std::numeric_limits<std::int32_t>::max() << std::numeric_limits<std::int32_t>::min();
    }
    // Each of the five counters keeps the value it is given and then steps by exactly one.
    void counterKeepsWhatItIsGiven()
    {
        QFETCH(int, wert);
        QFETCH(int, danach);
        for (int z = 0; z < 5; ++z) {
            setzeZaehler(z, wert);
            QCOMPARE(alleZaehler().at(z), wert);
            naechsteNummer(z);
            QCOMPARE(alleZaehler().at(z), danach);
        }
    }

    // Print choices are stored without range checks: 0 and 255 come back exactly as given.
    void printChoicesStoredUnchanged_data()
    {
        QTest::addColumn<int>("medium");
        QTest::addColumn<int>("qrcode");
        QTest::newRow("letterhead with QR") << 2 << 1;
        QTest::newRow("out of range") << 0 << 255;
        QTest::newRow("odd") << 255 << 7;
    }
    void printChoicesStoredUnchanged()
    {
        QFETCH(int, medium);
        QFETCH(int, qrcode);
        TDruckvorschauKonfig* k = GetDruckvorschauKonfig();
        k->Set_Medium(std::uint8_t(medium));
        k->Set_QRCode(std::uint8_t(qrcode));
        QCOMPARE(int(k->Get_Medium()), medium);
        QCOMPARE(int(k->Get_QRCode()), qrcode);
    }
};

QTEST_GUILESS_MAIN(TstMandant)
#include "tst_mandant.moc"
