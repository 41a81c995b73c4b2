/*
 * Drives IniFile through real files written byte for byte, and checks both what reads return and
 * the exact bytes a write leaves behind. Each slot gets its own TestHome and writes the starting
 * bytes. It then either reads, or queues changes with WriteString and WriteInteger and commits
 * them with UpdateFile, where a failing write raises its error. The expectations pin down
 * case-blind lookup, quote stripping, encoding detection from byte order marks with Windows-1252
 * as the fallback, reuse of the file's line ends, and that a refused or failing write leaves the
 * old file untouched. The last slots cover StrToInt, IntToStr and LowByte.
 */
#include "helper_fehler.h"
#include "settings/inifile.h"
#include "settings/strtoint.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using kav::ini::IniFile;
using kav::text::Encoding;

namespace {

QByteArray utf16le(const QString& s)
{
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

} // namespace

class TstIniFile : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all slots; every expected error text below is German.
    void initTestCase() { kavtest::useGermanLocale(); }

    // A shop's hand-edited file: only the written keys change, every other byte stays.
    void writeKeepsEveryOtherLine()
    {
        kavtest::TestHome home;
        const QString path = home.root() + "/SELVARIN.INI";
        // A mixed layout: a padded key and value, quoted values, a foreign section, a line without
        // an equals sign, blank lines, an umlaut as the single Windows-1252 byte FC, and a last
        // line with no line end.
        const QByteArray before =
            "; Einstellungen von Hand\r\n"
            "[settings]\r\n"
            "  XPOS =  12 \r\n"
            "ypos=\"34\"\r\n"
            "Fremd = \"  wert  \"\r\n"
            "\r\n"
            "[Fremder Abschnitt]\r\n"
            "key=M\xFCller ; bleibt\r\n"
            "kommentar ohne gleich\r\n"
            "\r\n"
            "[Mandant]\r\n"
            "Nummer=1";
        kavtest::writeBytes(path, before);

        IniFile ini(path);
        // Section and key names match without regard to case, so this hits the existing "  XPOS =
        // 12 " line.
        ini.WriteInteger("Settings", "xpos", 99);
        // A key the section lacks; it lands after the section's last key line, before the blank
        // line that separates it from the next section.
        ini.WriteInteger("Settings", "width", 640);
        // The file's last line had no line end; the rewrite gives it "\r\n".
        ini.WriteString("Mandant", "nummer", "2");
        // A section that does not exist is appended at the end with its key, and the ü must come
        // out as the single byte FC because the file stays Windows-1252.
        ini.WriteString("Benutzer", "Name", "Optik M\u00FCller");
        ini.UpdateFile();

        // Only the XPOS, width and Nummer lines and the new Benutzer section differ; the rewritten
        // XPOS keeps the file's spelling of the key but loses its blanks.
        const QByteArray after =
            "; Einstellungen von Hand\r\n"
            "[settings]\r\n"
            "XPOS=99\r\n"
            "ypos=\"34\"\r\n"
            "Fremd = \"  wert  \"\r\n"
            "width=640\r\n"
            "\r\n"
            "[Fremder Abschnitt]\r\n"
            "key=M\xFCller ; bleibt\r\n"
            "kommentar ohne gleich\r\n"
            "\r\n"
            "[Mandant]\r\n"
            "Nummer=2\r\n"
            "[Benutzer]\r\n"
            "Name=Optik M\xFCller\r\n";
        QCOMPARE(kavtest::readBytes(path), after);
        // A fresh read of the written file still strips the quotes from Fremd but keeps the blanks
        // inside them.
        QCOMPARE(IniFile(path).ReadString("SETTINGS", "fremd", "x"), QStringLiteral("  wert  "));
    }

    void newLinesFollowTheFilesLineEnds()
    {
        kavtest::TestHome home;
        const QString path = home.root() + "/lf.ini";
        // The file uses bare LF line ends, so every added line and the line end supplied for the
        // unterminated "b=2" are LF too.
        kavtest::writeBytes(path, "[A]\na=1\n[B]\nb=2");
        IniFile ini(path);
        ini.WriteString("A", "neu", "x");
        ini.WriteString("C", "c", "3");
        ini.UpdateFile();
        QCOMPARE(kavtest::readBytes(path), QByteArray("[A]\na=1\nneu=x\n[B]\nb=2\n[C]\nc=3\n"));
    }

    // Each row is a file's bytes and what ReadString("S", "Key", "<default>") must return for it.
    void reading_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        const QString def = QStringLiteral("<default>");
        QTest::newRow("missing section") << QByteArray("[Andere]\r\nKey=1\r\n") << def;
        QTest::newRow("missing key") << QByteArray("[S]\r\nAnders=1\r\n") << def;
        // A line without "=" is no key.
        QTest::newRow("key without equals sign") << QByteArray("[S]\r\nKey\r\n") << def;
        // Key lines before the first section header belong to no section.
        QTest::newRow("key before any section") << QByteArray("Key=1\r\n[S]\r\n") << def;
        QTest::newRow("empty value") << QByteArray("[S]\r\nKey=\r\n") << QString("");
        QTest::newRow("blank value") << QByteArray("[S]\r\nKey=   \r\n") << QString("");
        QTest::newRow("odd case") << QByteArray("[s]\r\nkEY=wert\r\n") << QString("wert");
        // Blanks and tabs around the brackets, the section name, the key and the "=" are dropped.
        QTest::newRow("blanks around section and key") << QByteArray("  [ S ]  \r\n\t Key \t= wert\r\n") << QString("wert");
        QTest::newRow("blanks around value") << QByteArray("[S]\r\nKey=  a b \t\r\n") << QString("a b");
        // After trimming, one matching pair of outer quotes, double or single, is removed, and
        // blanks inside it stay.
        QTest::newRow("double quotes") << QByteArray("[S]\r\nKey= \" a b \" \r\n") << QString(" a b ");
        QTest::newRow("single quotes") << QByteArray("[S]\r\nKey='x'\r\n") << QString("x");
        // Only the outermost pair goes, so ""x"" reads as "x" with its quotes.
        QTest::newRow("one pair only") << QByteArray("[S]\r\nKey=\"\"x\"\"\r\n") << QString("\"x\"");
        QTest::newRow("unmatched quotes stay") << QByteArray("[S]\r\nKey=\"x'\r\n") << QString("\"x'");
        QTest::newRow("lone quote stays") << QByteArray("[S]\r\nKey=\"\r\n") << QString("\"");
        QTest::newRow("empty quotes") << QByteArray("[S]\r\nKey=\"\"\r\n") << QString("");
        QTest::newRow("equals sign in value") << QByteArray("[S]\r\nKey=a=b\r\n") << QString("a=b");
        // Only the first [S] is searched; Key in the second one is never seen.
        QTest::newRow("first section counts") << QByteArray("[S]\r\nX=1\r\n[S]\r\nKey=2\r\n") << def;
        // Of two keys that are equal without regard to case, the first wins.
        QTest::newRow("first key counts") << QByteArray("[S]\r\nKey=1\r\nKEY=2\r\n") << QString("1");
        QTest::newRow("LF only") << QByteArray("[S]\nKey=1\n") << QString("1");
        // Without a byte order mark the bytes are read as Windows-1252, where DF is ß and 80 is
        // the euro sign.
        QTest::newRow("1252") << QByteArray("[S]\r\nKey=Stra\xDF" "e \x80\r\n") << QString("Stra\u00DFe \u20AC");
        // EF BB BF marks UTF-8, and the mark is not part of the first line.
        QTest::newRow("utf8 mark") << QByteArray("\xEF\xBB\xBF[S]\r\nKey=\xC5\x81\xC3\xB3" "d\xC5\xBA\r\n") << QString("\u0141\u00F3d\u017A");
        QTest::newRow("utf16 le mark") << utf16le("[S]\r\nKey=\u0141\u00F3d\u017A\r\n") << QString("\u0141\u00F3d\u017A");
        // Zero bytes and invalid bytes must read as no match at all.
        QTest::newRow("binary") << QByteArray("\x00\x01[S\x00]\xFF\xFE=\x00\r\n\x9D", 13) << def;
    }
    void reading()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        kavtest::TestHome home;
        const QString path = home.root() + "/x.ini";
        kavtest::writeBytes(path, file);
        QCOMPARE(IniFile(path).ReadString("S", "Key", "<default>"), expected);
    }

    void missingFileReadsDefaults()
    {
        kavtest::TestHome home;
        // The folder does not exist, and reads give the defaults rather than an error.
        const IniFile ini(home.root() + "/nirgends/x.ini");
        QCOMPARE(ini.ReadString("S", "Key", "d"), QStringLiteral("d"));
        QCOMPARE(ini.ReadInteger("S", "Key", 7), 7);
    }

    void valueIsCutTo2047Characters()
    {
        kavtest::TestHome home;
        const QString path = home.root() + "/x.ini";
        const QByteArray longValue(3000, 'a');
        // Key holds 3000 characters inside quotes; Exact holds exactly 2047 without quotes.
        kavtest::writeBytes(path, "[S]\r\nKey=\"" + longValue + "\"\r\nExact=" + QByteArray(2047, 'b') + "\r\n");
        const IniFile ini(path);
        // The quotes are dropped and the value comes back cut to its first 2047 characters; at
        // exactly 2047 nothing is lost.
        QCOMPARE(ini.ReadString("S", "Key", {}), QString(2047, u'a'));
        QCOMPARE(ini.ReadString("S", "Exact", {}), QString(2047, u'b'));
    }

    void writtenValuesReadBackAsWritten_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("plain") << "Optik Meier" << "Optik Meier";
        QTest::newRow("empty") << "" << "";
        // Reading trims outer blanks and strips outer quotes, so these rows only pass if the
        // writer stores such values in a form that reads back the same.
        QTest::newRow("outer blanks") << "  Meier " << "  Meier ";
        QTest::newRow("quoted") << "\"Meier\"" << "\"Meier\"";
        QTest::newRow("single quoted") << "'M'" << "'M'";
        QTest::newRow("one quote") << "\"" << "\"";
        // Each CR and each LF becomes one blank, so "\r\n" turns into two blanks, and the value
        // can never start a line of its own.
        QTest::newRow("line breaks become blanks") << "a\r\n[Mandant]\nNummer=9" << "a  [Mandant] Nummer=9";
    }
    void writtenValuesReadBackAsWritten()
    {
        QFETCH(QString, value);
        QFETCH(QString, readBack);
        kavtest::TestHome home;
        const QString path = home.root() + "/x.ini";
        IniFile ini(path);
        ini.WriteString("S", "Key", value);
        ini.WriteString("Mandant", "Nummer", "1");
        ini.UpdateFile();
        const IniFile again(path);
        QCOMPARE(again.ReadString("S", "Key", "<default>"), readBack);
        // Had the line breaks survived, an earlier [Mandant] with Nummer=9 would win, since the
        // first section counts.
        QCOMPARE(again.ReadString("Mandant", "Nummer", {}), QStringLiteral("1"));
    }

    void newFileIsWindows1252()
    {
        kavtest::TestHome home;
        const QString path = home.root() + "/neu.ini";
        IniFile ini(path);
        // Before any file exists the encoding is None; the first write creates a Windows-1252 file
        // with CRLF line ends, so ß is the single byte DF.
        QCOMPARE(ini.encoding(), Encoding::None);
        ini.WriteString("Mandant1", "STR", "Hauptstra\u00DFe 1");
        ini.WriteInteger("Mandant1", "MNR", -5);
        ini.UpdateFile();
        QCOMPARE(kavtest::readBytes(path), QByteArray("[Mandant1]\r\nSTR=Hauptstra\xDF" "e 1\r\nMNR=-5\r\n"));
        QCOMPARE(IniFile(path).encoding(), Encoding::Ansi1252);
    }

    void valueOutside1252TurnsTheFileIntoUtf8()
    {
        kavtest::TestHome home;
        const QString path = home.root() + "/x.ini";
        // A Windows-1252 file whose comment line holds Ä as the byte C4.
        kavtest::writeBytes(path, "; \xC4nderungen\r\n[Mandant1]\r\nORT=K\xF6ln\r\n");
        IniFile ini(path);
        // Ł and ź are missing from Windows-1252, so the whole file is rewritten as UTF-8 with its
        // mark, old lines included: C4 becomes C3 84 and F6 becomes C3 B6.
        ini.WriteString("Mandant1", "NAM1", "\u0141\u00F3d\u017A");
        ini.UpdateFile();
        QCOMPARE(kavtest::readBytes(path),
                 QByteArray("\xEF\xBB\xBF; \xC3\x84nderungen\r\n[Mandant1]\r\nORT=K\xC3\xB6ln\r\nNAM1=\xC5\x81\xC3\xB3" "d\xC5\xBA\r\n"));
        const IniFile again(path);
        QCOMPARE(again.encoding(), Encoding::Utf8);
        QCOMPARE(again.ReadString("Mandant1", "ORT", {}), QStringLiteral("K\u00F6ln"));
        QCOMPARE(again.ReadString("Mandant1", "NAM1", {}), QStringLiteral("\u0141\u00F3d\u017A"));
    }

    // Each file already carries a byte order mark; the added "Key=ä" line must use the same
    // encoding and the file's own line ends.
    void markedFilesKeepTheirEncoding_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("utf16 le") << utf16le("[S]\r\nalt=\u0141\r\n") << utf16le("[S]\r\nalt=\u0141\r\nKey=\u00E4\r\n");
        QTest::newRow("utf8") << QByteArray("\xEF\xBB\xBF[S]\nalt=\xC3\xA4\n") << QByteArray("\xEF\xBB\xBF[S]\nalt=\xC3\xA4\nKey=\xC3\xA4\n");
        QByteArray be("\xFE\xFF\x00[\x00S\x00]\x00\n", 10);
        // Big-endian puts the high byte first, so each ASCII character is 00 followed by the
        // character, and ä is 00 E4.
        QTest::newRow("utf16 be") << be << be + QByteArray("\x00K\x00" "e\x00y\x00=\x00\xE4\x00\n", 12);
        // A file holding only the mark and no lines gets CRLF, the line end a new file gets.
        QTest::newRow("utf8 mark only") << QByteArray("\xEF\xBB\xBF") << QByteArray("\xEF\xBB\xBF[S]\r\nKey=\xC3\xA4\r\n");
    }
    void markedFilesKeepTheirEncoding()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        kavtest::TestHome home;
        const QString path = home.root() + "/x.ini";
        kavtest::writeBytes(path, before);
        IniFile ini(path);
        ini.WriteString("S", "Key", "\u00E4");
        ini.UpdateFile();
        QCOMPARE(kavtest::readBytes(path), after);
    }

    void refusedWriteLeavesTheOldFile()
    {
        kavtest::TestHome home;
        const QString path = home.root() + "/x.ini";
        const QByteArray old = "[S]\r\nKey=alt\r\n";
        kavtest::writeBytes(path, old);
        // Owner and group may only read; the changed Key and the new Mehr must both stay out of
        // the file.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
        IniFile ini(path);
        ini.WriteString("S", "Key", "neu");
        ini.WriteString("S", "Mehr", "neu");
        QCOMPARE(kavtest::fehlerOf([&] { ini.UpdateFile(); }), "In " + path + " kann nicht geschrieben werden");
        QCOMPARE(kavtest::readBytes(path), old);
    }

    // Something that is no regular file reads as missing at once (a FIFO would block the
    // start, /dev/zero never ends) and is never replaced by a write.
    void oddFileCountsAsUnreadable_data() { kavtest::addOddFileRows(); }
    void oddFileCountsAsUnreadable()
    {
        QFETCH(QString, kind);
        kavtest::TestHome home;
        const QString path = home.root() + "/SELVARIN.INI";
        // Rows come from addOddFileRows, and a kind that cannot be made here skips its row.
        if (!kavtest::makeOddFile(kind, path))
            QSKIP(qPrintable("cannot make a " + kind + " here"));
        IniFile ini(path);
        QCOMPARE(ini.ReadString("Benutzer", "Name", "d"), QStringLiteral("d"));
        QCOMPARE(ini.ReadInteger("Mandant", "Nummer", 1), 1);
        // For kinds where writableKind is false, only the reads are checked.
        if (!kavtest::writableKind(kind))
            return;
        ini.WriteString("Benutzer", "Name", "v");
        QCOMPARE(kavtest::fehlerOf([&] { ini.UpdateFile(); }), "In " + path + " kann nicht geschrieben werden");
        // The odd node must still be what it was, not a regular file put in its place.
        QVERIFY(kavtest::stillOdd(kind, path));
    }

    // A full disk: the write cannot complete, so the old file stays byte for byte, the
    // usual error is raised and no temporary file is left behind.
    void fullDiskLeavesTheOldFile()
    {
        // Runs only where a full disk is available and the file can be placed on it; otherwise the
        // slot passes without checks.
        if (!kavtest::onFullDisk())
            return;
        const QByteArray old = "[Benutzer]\r\nName=Optik Muster\r\n[DabaSettings]\r\nFile1=a.so\r\n";
        const QString path = kavtest::fileOnFullDisk("SELVARIN.INI", old);
        if (path.isEmpty())
            return;
        IniFile ini(path);
        ini.WriteString("Settings", "xpos", "120");
        QCOMPARE(kavtest::fehlerOf([&] { ini.UpdateFile(); }), "In " + path + " kann nicht geschrieben werden");
        QCOMPARE(kavtest::readBytes(path), old);
        // Only the filler and the ini file remain, so the failed write left no temporary file.
        QCOMPARE(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden), QStringList({"filler", "SELVARIN.INI"}));
    }

    // A section read at once answers as ReadString does: case-blind names, the first of
    // two equal keys and the first of two equal sections, quotes dropped.
    void sectionReadsAsReadString()
    {
        kavtest::TestHome home;
        const QString path = home.root() + "/x.ini";
        // [daba] comes before [DABA], and both match "Daba"; File2 appears only in [Andere] and in
        // the later [DABA].
        kavtest::writeBytes(path, "[A]\r\nk=1\r\n[daba]\r\nFILE1 = \"a b\" \r\nfile1=zweiter\r\n"
                                  "x\r\nleer=\r\n[Andere]\r\nFile2=fremd\r\n[DABA]\r\nFile2=spaet\r\n");
        const IniFile ini(path);
        const kav::ini::IniSection section = ini.ReadSection("Daba");
        // Each lookup through the section must equal the matching ReadString call, including the
        // misses "k" from another section and "x" without an equals sign.
        for (const char* key : {"File1", "file1", "leer", "File2", "k", "x"})
            QCOMPARE(section.ReadString(key, "d"), ini.ReadString("Daba", key, "d"));
        QCOMPARE(section.ReadString("File1", "d"), QStringLiteral("a b"));
        // File2 in the later [DABA] is not seen, because only the first matching section counts.
        QCOMPARE(section.ReadString("File2", "d"), QStringLiteral("d"));
        // A missing section gives a section whose reads return their defaults.
        QCOMPARE(ini.ReadSection("fehlt").ReadString("File1", "d"), QStringLiteral("d"));
    }

    // Paths that cannot hold an ini file: a missing folder, a parent that is a regular file, or a
    // path that is itself a folder.
    void refusedPlaces_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing folder") << "/M2/SELVARIN_EINSTELL.INI";
        QTest::newRow("parent is a file") << "/datei/x.ini";
        QTest::newRow("folder in place of the file") << "/ordner";
    }
    void refusedPlaces()
    {
        QFETCH(QString, relative);
        kavtest::TestHome home;
        kavtest::writeBytes(home.root() + "/datei", "kein Ordner");
        QDir(home.root()).mkdir("ordner");
        const QString path = home.root() + relative;
        IniFile ini(path);
        QCOMPARE(ini.ReadString("S", "Key", "d"), QStringLiteral("d"));
        ini.WriteString("S", "Key", "v");
        QCOMPARE(kavtest::fehlerOf([&] { ini.UpdateFile(); }), "In " + path + " kann nicht geschrieben werden");
        // Nothing next to the refused path changes, and the write does not create the missing
        // folder M2.
        QCOMPARE(kavtest::readBytes(home.root() + "/datei"), QByteArray("kein Ordner"));
        QVERIFY(QFileInfo(home.root() + "/ordner").isDir());
        QVERIFY(!QFileInfo::exists(home.root() + "/M2"));
    }

    // Bytes that are no valid text stay as they were; only the written key is new.
    void garbledFileSurvivesAWrite_data()
    {
        // before is the whole old file; added is the exact bytes the write may append after it.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("added");
        // Without an S section a new one follows, and the unterminated old last line first gets an
        // LF, the line end the file already uses.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\n\xFF\x9D\x00", 7) << QByteArray("\n[S]\nKey=1\n");
        // The S section exists, so only the key line is appended after its garbled line.
        QTest::newRow("bad utf8") << QByteArray("\xEF\xBB\xBF[S]\nx=\xC3\x28\xFF\n") << QByteArray("Key=1\n");
        // The half character at the end becomes a whole one, so the new lines stay readable.
        QTest::newRow("odd utf16") << QByteArray("\xFF\xFE[\x00" "A\x00]\x00\n\x00\x00\xD8\n\x00x", 15)
                                   << QByteArray(1, '\0') + utf16le("\n[S]\nKey=1\n").mid(2);
    }
    void garbledFileSurvivesAWrite()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, added);
        kavtest::TestHome home;
        const QString path = home.root() + "/x.ini";
        kavtest::writeBytes(path, before);
        IniFile ini(path);
        QCOMPARE(ini.ReadString("S", "Key", "d"), QStringLiteral("d"));
        ini.WriteInteger("S", "Key", 1);
        ini.UpdateFile();
        const QByteArray after = kavtest::readBytes(path);
        // The old bytes must stay an unchanged prefix; on failure the hex dump shows the new
        // content.
        QVERIFY2(after.startsWith(before), after.toHex().constData());
        QCOMPARE(after.mid(before.size()), added);
        // The added key must also read back from the damaged file.
        QCOMPARE(IniFile(path).ReadInteger("S", "Key", 0), 1);
    }

    void megabyteLine()
    {
        kavtest::TestHome home;
        const QString path = home.root() + "/x.ini";
        // A value and a section name of 1 MiB each.
        const QByteArray big = "[S]\r\nKey=" + QByteArray(1 << 20, 'z') + "\r\n[" + QByteArray(1 << 20, 'q') + "]\r\n";
        kavtest::writeBytes(path, big);
        IniFile ini(path);
        // Reading still cuts the value to 2047 characters.
        QCOMPARE(ini.ReadString("S", "Key", {}).size(), 2047);
        ini.WriteString("S", "Neu", "1");
        ini.UpdateFile();
        const QByteArray after = kavtest::readBytes(path);
        // The 7 extra bytes are exactly "Neu=1\r\n" in section S; the long value and the long
        // section header are written back whole.
        QCOMPARE(after.size(), big.size() + 7);
        QVERIFY(after.endsWith(QByteArray(1 << 20, 'q') + "]\r\n"));
    }

    void strToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");  // -1000 stands for the conversion error
        const qint64 err = -1000;
        QTest::newRow("plain") << "42" << qint64(42);
        QTest::newRow("leading zeros") << "007" << qint64(7);
        QTest::newRow("blanks in front") << "   5" << qint64(5);
        QTest::newRow("plus") << "+5" << qint64(5);
        QTest::newRow("minus") << "-17" << qint64(-17);
        QTest::newRow("max") << "2147483647" << qint64(2147483647);
        QTest::newRow("min") << "-2147483648" << qint64(-2147483648LL);
        QTest::newRow("above max") << "2147483648" << err;
        QTest::newRow("below min") << "-2147483649" << err;
        QTest::newRow("huge") << "99999999999999999999999" << err;
        // $, x, X, 0x and 0X each start a hexadecimal number: "$10" is 16, "x1F" 31, "XfF" 255,
        // "0x20" 32, and a sign may stand before the prefix.
        QTest::newRow("dollar") << "$10" << qint64(16);
        QTest::newRow("x") << "x1F" << qint64(31);
        QTest::newRow("X") << "XfF" << qint64(255);
        QTest::newRow("0x") << "0x20" << qint64(32);
        QTest::newRow("0X") << "0X20" << qint64(32);
        QTest::newRow("negative hex") << "-$10" << qint64(-16);
        QTest::newRow("hex max") << "$7FFFFFFF" << qint64(2147483647);
        QTest::newRow("hex negative min") << "-$80000000" << qint64(-2147483648LL);
        // The hexadecimal range is that of a signed 32-bit value, so "$FFFFFFFF" fails rather than
        // reading as -1.
        QTest::newRow("hex above max") << "$FFFFFFFF" << err;
        QTest::newRow("empty") << "" << err;
        QTest::newRow("blanks only") << "   " << err;
        QTest::newRow("sign only") << "-" << err;
        QTest::newRow("prefix only") << "$" << err;
        QTest::newRow("0x only") << "0x" << err;
        // Only blanks in front are allowed; a trailing blank, a tab, a decimal comma or digits
        // other than ASCII 0 to 9 all fail.
        QTest::newRow("trailing blank") << "5 " << err;
        QTest::newRow("decimal comma") << "1,5" << err;
        QTest::newRow("hex digit without prefix") << "1A" << err;
        QTest::newRow("two signs") << "--1" << err;
        QTest::newRow("tab in front") << "\t1" << err;
        QTest::newRow("arabic digits") << "\u0661\u0662" << err;
        QTest::newRow("fullwidth digit") << "\uFF11" << err;
    }
    void strToInt()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        // A failure must raise the German message with the text in quotes; a success must also
        // survive a trip through IntToStr and back.
        if (value == -1000) {
            QCOMPARE(kavtest::fehlerOf([&] { kav::StrToInt(text); }), "'" + text + "' ist kein g\u00FCltiger Integerwert");
        } else {
            QCOMPARE(qint64(kav::StrToInt(text)), value);
            QCOMPARE(kav::StrToInt(kav::IntToStr(std::int32_t(value))), std::int32_t(value));
        }
    }

    // LowByte keeps the lowest 8 bits of the two's complement value: 257 is 256 + 1 and gives 1,
    // -1 gives 255, and the lowest 32-bit value gives 0.
    void byteKeepsLowBits()
    {
        QCOMPARE(kav::LowByte(257), std::uint8_t(1));
        QCOMPARE(kav::LowByte(-1), std::uint8_t(255));
        QCOMPARE(kav::LowByte(-2147483647 - 1), std::uint8_t(0));
        QCOMPARE(kav::LowByte(255), std::uint8_t(255));
    }
};

// Builds a main without a GUI application that runs every private slot of TstIniFile.
QTEST_GUILESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
