/*
 * Checks TPickListe, a list of text lines backed by a file. Loading detects the encoding from a
 * byte order mark (UTF-8, UTF-16 LE or BE) or else reads Windows-1252, and accepts CR LF, LF or CR
 * as line breaks. Saving writes CR LF after every entry in the remembered encoding, switching to
 * UTF-8 with a mark when an entry does not fit 1252. A failed load or save throws kav::Fehler and
 * leaves both the list and the file as they were. The seven global lists are loaded by
 * Laden_Picklisten from the folder "M" plus the tenant number under appDataPath, and
 * Freigeben_Picklisten empties them. Each test gets a fresh home with a folder for tenant 1, and
 * cleanup frees the globals before the home goes.
 */
#include "basis/fehler.h"
#include "helper_fehler.h"
#include "settings/appenvironment.h"
#include "settings/mandant.h"
#include "settings/picklist.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QtTest>

#include <memory>

using kav::text::Encoding;

// Lets Encoding be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(Encoding)

namespace {

// Produces bare UTF-16 code units with no mark, since no write-mark flag is given; the tests
// prepend kLeMark or kBeMark themselves.
QByteArray utf16(const QString& text, QStringConverter::Encoding enc)
{
    QStringEncoder encoder(enc, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

const QByteArray kUtf8Mark("\xEF\xBB\xBF");
const QByteArray kLeMark("\xFF\xFE");
const QByteArray kBeMark("\xFE\xFF");

// All seven global lists, so a test can check or fill every one in a single loop.
TPickListe* const kAlle[] = {&FHerstellerListe, &FLinieListe, &FModellListe, &GHerstellerListe,
                              &GBezeichnungListe, &GVerguetungListe, &BrillenartListe};

} // namespace

class TstPicklist : public QObject {
    Q_OBJECT
private slots:
    // Runs before any init, so this shows the globals' state before anything has loaded them: no
    // entries and encoding None.
    void initTestCase()
    {
        // Present and empty before anybody loads them.
        for (const TPickListe* liste : kAlle) {
            QCOMPARE(liste->Count(), 0);
            QCOMPARE(liste->Kodierung(), Encoding::None);
        }
    }
    // The folder is M1 because the tenant number starts at 1; m_datei is the path the single-list
    // tests read and write.
    void init()
    {
        m_home = std::make_unique<kavtest::TestHome>();
        QDir().mkpath(m_home->appDataPath() + "M1");
        m_datei = m_home->appDataPath() + "M1/GHERSTELLER.TXT";
    }
    // Globals and tenant objects are freed before the home is destroyed, so the next test starts
    // with empty lists and tenant 1.
    void cleanup()
    {
        Freigeben_Picklisten();
        FreeAppEnvironment();
        FreeMandantObjects();
        m_home.reset();
    }

    // Columns are the file bytes, the entries read, the detected encoding and the bytes saved
    // back. For example "a\r\n\nb\rc\n\r" reads as a, empty, b, c, empty, because CR LF is one
    // break while LF then CR are two, and it is saved as five CR LF-ended lines.
    void readAndWriteBack_data()
    {
        QTest::addColumn<QByteArray>("datei");
        QTest::addColumn<QStringList>("eintraege");
        QTest::addColumn<Encoding>("kodierung");
        QTest::addColumn<QByteArray>("geschrieben");

        QTest::newRow("three lines, middle empty") << QByteArray("Zeiss\r\n\r\nHoya\r\n")
            << QStringList{"Zeiss", "", "Hoya"} << Encoding::Ansi1252 << QByteArray("Zeiss\r\n\r\nHoya\r\n");
        QTest::newRow("no final break") << QByteArray("Zeiss\r\nHoya")
            << QStringList{"Zeiss", "Hoya"} << Encoding::Ansi1252 << QByteArray("Zeiss\r\nHoya\r\n");
        QTest::newRow("LF only") << QByteArray("Zeiss\n\nHoya\n")
            << QStringList{"Zeiss", "", "Hoya"} << Encoding::Ansi1252 << QByteArray("Zeiss\r\n\r\nHoya\r\n");
        QTest::newRow("CR only") << QByteArray("Zeiss\rHoya\r")
            << QStringList{"Zeiss", "Hoya"} << Encoding::Ansi1252 << QByteArray("Zeiss\r\nHoya\r\n");
        QTest::newRow("mixed breaks") << QByteArray("a\r\n\nb\rc\n\r")
            << QStringList{"a", "", "b", "c", ""} << Encoding::Ansi1252 << QByteArray("a\r\n\r\nb\r\nc\r\n\r\n");
        // A lone break is one empty entry, unlike the empty file, which has none.
        QTest::newRow("single break") << QByteArray("\r\n")
            << QStringList{""} << Encoding::Ansi1252 << QByteArray("\r\n");
        QTest::newRow("no mark is 1252") << QByteArray("M\xFCller \x80\r\nRodenstock\r\n")
            << QStringList{"Müller €", "Rodenstock"} << Encoding::Ansi1252 << QByteArray("M\xFCller \x80\r\nRodenstock\r\n");
        QTest::newRow("UTF-8 without mark read as 1252") << QByteArray("Gl\xC3\xA4ser\r\n")
            << QStringList{"GlÃ¤ser"} << Encoding::Ansi1252 << QByteArray("Gl\xC3\xA4ser\r\n");
        // These five bytes have no character in 1252; they become U+0081 and so on and are written
        // back byte for byte.
        QTest::newRow("undefined 1252 bytes survive") << QByteArray("\x81\x8D\x8F\x90\x9D\r\n")
            << QStringList{QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D")} << Encoding::Ansi1252
            << QByteArray("\x81\x8D\x8F\x90\x9D\r\n");
        QTest::newRow("UTF-8 mark") << kUtf8Mark + "Gl\xC3\xA4ser\nKunststoff"
            << QStringList{"Gläser", "Kunststoff"} << Encoding::Utf8 << kUtf8Mark + "Gl\xC3\xA4ser\r\nKunststoff\r\n";
        QTest::newRow("UTF-16 LE mark") << kLeMark + utf16("Hoya\nŁódź\n", QStringConverter::Utf16LE)
            << QStringList{"Hoya", "Łódź"} << Encoding::Utf16LE
            << kLeMark + utf16("Hoya\r\nŁódź\r\n", QStringConverter::Utf16LE);
        QTest::newRow("UTF-16 BE mark") << kBeMark + utf16("Hoya\r\nSeiko", QStringConverter::Utf16BE)
            << QStringList{"Hoya", "Seiko"} << Encoding::Utf16BE
            << kBeMark + utf16("Hoya\r\nSeiko\r\n", QStringConverter::Utf16BE);
        QTest::newRow("blanks kept") << QByteArray("  Zeiss \r\n\tHoya\r\n   \r\n")
            << QStringList{"  Zeiss ", "\tHoya", "   "} << Encoding::Ansi1252 << QByteArray("  Zeiss \r\n\tHoya\r\n   \r\n");
        QTest::newRow("duplicates kept") << QByteArray("Zeiss\r\nZeiss\r\nzeiss\r\n")
            << QStringList{"Zeiss", "Zeiss", "zeiss"} << Encoding::Ansi1252 << QByteArray("Zeiss\r\nZeiss\r\nzeiss\r\n");
        // A mark with nothing after it gives no entries but keeps the encoding, so the mark is
        // written back alone.
        QTest::newRow("mark only") << kUtf8Mark << QStringList{} << Encoding::Utf8 << kUtf8Mark;
        QTest::newRow("UTF-16 mark only") << kLeMark << QStringList{} << Encoding::Utf16LE << kLeMark;
        QTest::newRow("empty file") << QByteArray() << QStringList{} << Encoding::Ansi1252 << QByteArray();
    }
    // Saving must not change the entries, and the written bytes show the encoding kept from
    // loading.
    void readAndWriteBack()
    {
        QFETCH(QByteArray, datei);
        QFETCH(QStringList, eintraege);
        QFETCH(Encoding, kodierung);
        QFETCH(QByteArray, geschrieben);
        kavtest::writeBytes(m_datei, datei);

        TPickListe liste;
        liste.LoadFromFile(m_datei);
        QCOMPARE(liste.Items(), eintraege);
        QCOMPARE(liste.Count(), eintraege.size());
        QCOMPARE(liste.Kodierung(), kodierung);

        liste.SaveToFile(m_datei);
        QCOMPARE(kavtest::readBytes(m_datei), geschrieben);
        QCOMPARE(liste.Items(), eintraege);
    }

    // A list never loaded saves as 1252 with no mark: ü becomes byte 0xFC and ö becomes 0xF6.
    void neverReadIsWrittenAs1252WithoutMark()
    {
        TPickListe liste;
        liste.Add("Zeiss");
        liste.Add("Müller & Söhne");
        liste.SaveToFile(m_datei);
        QCOMPARE(kavtest::readBytes(m_datei), QByteArray("Zeiss\r\nM\xFCller & S\xF6hne\r\n"));
        QCOMPARE(liste.Strings(1), QString("Müller & Söhne"));
    }

    void entryBeyond1252TurnsTheFileIntoUtf8_data()
    {
        QTest::addColumn<bool>("vorherGelesen");
        QTest::newRow("file read as 1252") << true;
        QTest::newRow("list never read") << false;
    }
    // One entry outside 1252 makes the save UTF-8 with a mark, whether the list was read as 1252
    // or never read, and re-reading the file gives the same entries.
    void entryBeyond1252TurnsTheFileIntoUtf8()
    {
        QFETCH(bool, vorherGelesen);
        TPickListe liste;
        if (vorherGelesen) {
            kavtest::writeBytes(m_datei, "M\xFCller\r\n");
            liste.LoadFromFile(m_datei);
        } else {
            liste.Add("Müller");
        }
        liste.Add("Łódź Optyk");
        liste.SaveToFile(m_datei);

        QCOMPARE(kavtest::readBytes(m_datei), kUtf8Mark + QString("Müller\r\nŁódź Optyk\r\n").toUtf8());
        QCOMPARE(liste.Kodierung(), Encoding::Utf8);

        TPickListe wieder;
        wieder.LoadFromFile(m_datei);
        QCOMPARE(wieder.Items(), QStringList({"Müller", "Łódź Optyk"}));

        // Stays UTF-8 even when the entry is gone again.
        liste.Assign({"Zeiss"});
        liste.SaveToFile(m_datei);
        QCOMPARE(kavtest::readBytes(m_datei), kUtf8Mark + "Zeiss\r\n");
    }

    // Assign replaces the entries but keeps the encoding found when loading, here UTF-16 BE with
    // its mark.
    void assignKeepsTheFilesEncoding()
    {
        kavtest::writeBytes(m_datei, kBeMark + utf16("Hoya\r\n", QStringConverter::Utf16BE));
        TPickListe liste;
        liste.LoadFromFile(m_datei);
        liste.Assign({"Seiko", "", "Hoya"});
        QCOMPARE(liste.Count(), 3);
        liste.SaveToFile(m_datei);
        QCOMPARE(kavtest::readBytes(m_datei), kBeMark + utf16("Seiko\r\n\r\nHoya\r\n", QStringConverter::Utf16BE));
    }

    void failedLoadLeavesTheList_data()
    {
        QTest::addColumn<QString>("pfad");
        QTest::newRow("missing file") << "M1/FEHLT.TXT";
        QTest::newRow("missing folder") << "M9/GHERSTELLER.TXT";
        QTest::newRow("a folder") << "M1";
    }
    // A load from a missing file, a missing folder or a folder throws "Datei ... kann nicht
    // geöffnet werden" with the full path, and keeps the earlier entries and UTF-8 encoding.
    void failedLoadLeavesTheList()
    {
        QFETCH(QString, pfad);
        kavtest::writeBytes(m_datei, kUtf8Mark + "Zeiss\r\n");
        TPickListe liste;
        liste.LoadFromFile(m_datei);
        liste.Add("Hoya");

        const QString voll = m_home->appDataPath() + pfad;
        try {
            liste.LoadFromFile(voll);
            QFAIL("no error");
        } catch (const kav::Fehler& f) {
            QCOMPARE(f.text(), QString("Datei %1 kann nicht geöffnet werden").arg(voll));
        }
        QCOMPARE(liste.Items(), QStringList({"Zeiss", "Hoya"}));
        QCOMPARE(liste.Kodierung(), Encoding::Utf8);
    }

    // A read-only file makes the save throw; the file keeps its old bytes and the list keeps the
    // unsaved entry.
    void failedSaveLeavesTheOldFile()
    {
        kavtest::writeBytes(m_datei, "Zeiss\r\n");
        QVERIFY(QFile::setPermissions(m_datei, QFile::ReadOwner | QFile::ReadGroup));
        TPickListe liste;
        liste.LoadFromFile(m_datei);
        liste.Add("Hoya");
        QVERIFY_THROWS_EXCEPTION(kav::Fehler, liste.SaveToFile(m_datei));
        QCOMPARE(kavtest::readBytes(m_datei), QByteArray("Zeiss\r\n"));
        QCOMPARE(liste.Items(), QStringList({"Zeiss", "Hoya"}));

        // Also a non-1252 entry: the refused write does not switch the list to UTF-8.
        liste.Add("Łódź");
        QVERIFY_THROWS_EXCEPTION(kav::Fehler, liste.SaveToFile(m_datei));
        QCOMPARE(liste.Kodierung(), Encoding::Ansi1252);
    }

    // No regular file: the load fails at once (a FIFO would block the start), the save is
    // refused and leaves it in place.
    void oddFileCountsAsUnreadable_data() { kavtest::addOddFileRows(); }
    // Kinds come from kavtest and are skipped where the system cannot make them; Laden_Picklisten
    // gets through such a file without throwing and leaves that list empty.
    void oddFileCountsAsUnreadable()
    {
        QFETCH(QString, kind);
        if (!kavtest::makeOddFile(kind, m_datei))
            QSKIP(qPrintable("cannot make a " + kind + " here"));
        TPickListe liste;
        QCOMPARE(kavtest::fehlerOf([&] { liste.LoadFromFile(m_datei); }),
                 QString("Datei %1 kann nicht geöffnet werden").arg(m_datei));
        Laden_Picklisten();
        QCOMPARE(GHerstellerListe.Count(), 0);
        if (!kavtest::writableKind(kind))
            return;
        liste.Add("Zeiss");
        QCOMPARE(kavtest::fehlerOf([&] { liste.SaveToFile(m_datei); }),
                 QString("Datei %1 kann nicht geschrieben werden").arg(m_datei));
        // The refused save leaves the odd file in place, still of its kind.
        QVERIFY(kavtest::stillOdd(kind, m_datei));
    }

    // A full disk: the old list stays byte for byte and the usual error is raised.
    void fullDiskLeavesTheOldFile()
    {
        // Runs only where a full disk is available; otherwise it ends without checks.
        if (!kavtest::onFullDisk())
            return;
        const QByteArray alt = "Zeiss\r\nRodenstock\r\n";
        const QString datei = kavtest::fileOnFullDisk("GHERSTELLER.TXT", alt);
        if (datei.isEmpty())
            return;
        TPickListe liste;
        liste.LoadFromFile(datei);
        liste.Add("Hoya");
        QCOMPARE(kavtest::fehlerOf([&] { liste.SaveToFile(datei); }),
                 QString("Datei %1 kann nicht geschrieben werden").arg(datei));
        QCOMPARE(kavtest::readBytes(datei), alt);
        // Only the filler and the old file remain, so the failed write left no other file in the
        // folder.
        QCOMPARE(QFileInfo(datei).dir().entryList(QDir::Files), QStringList({"filler", "GHERSTELLER.TXT"}));
    }

    // A pasted line break would make several entries: it is stored as a blank, as in INI values.
    void lineBreakIsStoredAsBlank()
    {
        // Every CR and every LF becomes one blank, so "Zeiss\r\nVision" has two blanks and the
        // trailing CR of "Ho\nya\r" becomes a trailing blank; re-reading gives three entries.
        TPickListe liste;
        liste.Add("Zeiss\r\nVision");
        liste.Add("Ho\nya\r");
        liste.Add("Rodenstock");
        liste.SaveToFile(m_datei);
        QCOMPARE(kavtest::readBytes(m_datei), QByteArray("Zeiss  Vision\r\nHo ya \r\nRodenstock\r\n"));
        TPickListe gelesen;
        gelesen.LoadFromFile(m_datei);
        QCOMPARE(gelesen.Items(), QStringList({"Zeiss  Vision", "Ho ya ", "Rodenstock"}));
    }

    // Tenant 5 has no folder, so loading finds no file and leaves all lists empty although M1 has
    // one.
    void tenantWithoutFolder()
    {
        kavtest::writeBytes(m_home->appDataPath() + "M1/FHERSTELLER.TXT", "Lindberg\r\n");
        GetMandant()->MandantData.MandantNummer = 5;

        Laden_Picklisten();
        for (const TPickListe* liste : kAlle)
            QCOMPARE(liste->Count(), 0);

        FHerstellerListe.Add("Silhouette");
        const QString pfad = Get_PicklistenPfad(GetAppEnvironment()->Get_FHerstellerDateiname());
        QCOMPARE(pfad, m_home->appDataPath() + "M5/FHERSTELLER.TXT");
        try {
            // Saving does not create the tenant folder: it throws the write error and M5 stays
            // absent.
            FHerstellerListe.SaveToFile(pfad);
            QFAIL("no error");
        } catch (const kav::Fehler& f) {
            QCOMPARE(f.text(), QString("Datei %1 kann nicht geschrieben werden").arg(pfad));
        }
        QVERIFY(!QFileInfo::exists(m_home->appDataPath() + "M5"));
        QCOMPARE(FHerstellerListe.Items(), QStringList({"Silhouette"}));
    }

    // Loading clears the old entries of every list first; missing files give encoding None, the
    // folder in a file's place gives an empty list, and a last line without a break is still read.
    void loadAllWithSomeFilesMissing()
    {
        const QString m1 = m_home->appDataPath() + "M1/";
        kavtest::writeBytes(m1 + "FHERSTELLER.TXT", "Lindberg\r\nSilhouette\r\n");
        kavtest::writeBytes(m1 + "GVERGUETUNG.TXT", kUtf8Mark + "Superentspiegelung\r\n");
        kavtest::writeBytes(m1 + "BRILLENART.TXT", "Einst\xE4rken\r\nGleitsicht");
        QDir().mkpath(m1 + "GBEZEICHNUNG.TXT");  // unreadable: a folder in the file's place
        // Left over from before: loading starts every list afresh.
        for (TPickListe* liste : kAlle)
            liste->Add("alt");

        Laden_Picklisten();

        QCOMPARE(FHerstellerListe.Items(), QStringList({"Lindberg", "Silhouette"}));
        QCOMPARE(FLinieListe.Count(), 0);
        QCOMPARE(FModellListe.Count(), 0);
        QCOMPARE(GHerstellerListe.Count(), 0);
        QCOMPARE(GBezeichnungListe.Count(), 0);
        QCOMPARE(GVerguetungListe.Items(), QStringList({"Superentspiegelung"}));
        QCOMPARE(GVerguetungListe.Kodierung(), Encoding::Utf8);
        QCOMPARE(BrillenartListe.Items(), QStringList({"Einstärken", "Gleitsicht"}));
        QCOMPARE(FLinieListe.Kodierung(), Encoding::None);

        // A missing list is written as a new file once the tenant folder exists.
        FLinieListe.Add("Titan");
        FLinieListe.SaveToFile(Get_PicklistenPfad("FLINIE.TXT"));
        QCOMPARE(kavtest::readBytes(m1 + "FLINIE.TXT"), QByteArray("Titan\r\n"));
    }

    // The path follows the tenant number at the time of the call, so after switching to 7 a reload
    // reads the M7 file.
    void pathFollowsTheTenant()
    {
        kavtest::writeBytes(m_home->appDataPath() + "M1/BRILLENART.TXT", "Lesebrille\r\n");
        kavtest::writeBytes(m_home->appDataPath() + "M7/BRILLENART.TXT", "Sportbrille\r\n");
        Laden_Picklisten();
        QCOMPARE(BrillenartListe.Count(), 1);

        GetMandant()->MandantData.MandantNummer = 7;
        QCOMPARE(Get_PicklistenPfad("BRILLENART.TXT"), m_home->appDataPath() + "M7/BRILLENART.TXT");
        Laden_Picklisten();
        QCOMPARE(BrillenartListe.Items(), QStringList({"Sportbrille"}));
    }

    // Freeing clears every list and resets its encoding to None, whatever was loaded or added.
    void freeingEmptiesEveryList()
    {
        kavtest::writeBytes(m_home->appDataPath() + "M1/GHERSTELLER.TXT", kUtf8Mark + "Zeiss\r\n");
        Laden_Picklisten();
        for (TPickListe* liste : kAlle)
            liste->Add("x");
        Freigeben_Picklisten();
        for (const TPickListe* liste : kAlle) {
            QCOMPARE(liste->Count(), 0);
            QCOMPARE(liste->Kodierung(), Encoding::None);
        }
    }

private:
    // Held by pointer so each test gets a new home in init, destroyed in cleanup after the globals
    // are freed.
    std::unique_ptr<kavtest::TestHome> m_home;
    QString m_datei;
};

QTEST_GUILESS_MAIN(TstPicklist)
#include "tst_picklist.moc"
