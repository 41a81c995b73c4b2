/*
 * Checks the kav::text helpers. decode reads a byte order mark to choose UTF-8 or UTF-16 and
 * otherwise reads Windows-1252. The 1252 conversions map all 256 bytes both ways. encodingFor
 * decides when text forces UTF-8, pastedLine makes a paste into one line, and writeFile refuses
 * writes without touching the old file.
 */
#include "settings/textcodec.h"
#include "settings/textfile.h"
#include "testsupport/testsupport.h"

#include <QtTest>

using namespace kav::text;

class TstTextcodec : public QObject {
    Q_OBJECT
private slots:
    void detectsMarks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Encoding is carried as an int and compared as an int.
        QTest::addColumn<int>("encoding");
        QTest::newRow("utf8 mark") << QByteArray("\xEF\xBB\xBF" "\xC3\xA4x") << QStringLiteral("äx") << int(Encoding::Utf8);
        // The length is given because the bytes contain zeros, where a plain C string would stop.
        QTest::newRow("utf16le mark") << QByteArray("\xFF\xFE\xE4\x00x\x00", 6) << QStringLiteral("äx") << int(Encoding::Utf16LE);
        QTest::newRow("utf16be mark") << QByteArray("\xFE\xFF\x00\xE4\x00x", 6) << QStringLiteral("äx") << int(Encoding::Utf16BE);
        QTest::newRow("1252") << QByteArray("\xE4\x80\x9F") << QStringLiteral("ä€Ÿ") << int(Encoding::Ansi1252);
        // Without a mark, UTF-8 bytes are read as two 1252 characters, C3 as Ã and A4 as ¤.
        QTest::newRow("utf8 without mark is 8-bit") << QByteArray("\xC3\xA4") << QStringLiteral("Ã¤") << int(Encoding::Ansi1252);
        QTest::newRow("empty") << QByteArray() << QString() << int(Encoding::Ansi1252);
        QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << QString() << int(Encoding::Utf8);
    }
    void detectsMarks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(int, encoding);
        const Decoded d = decode(bytes);
        QCOMPARE(d.text, text);
        QCOMPARE(int(d.encoding), encoding);
    }

    // All 256 byte values map to text that fits 1252 and encodes back to the same bytes; 0x81,
    // which has no 1252 character, maps to U+0081.
    void everyByteSurvivesA1252RoundTrip()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = fromWindows1252(all);
        QVERIFY(fitsWindows1252(text));
        QCOMPARE(toWindows1252(text), all);
        QCOMPARE(text.at(0x81), QChar(0x0081));
    }

    // Text that fits 1252 keeps Ansi1252; otherwise Ansi1252 and None become Utf8, while UTF-16 is
    // kept. UTF-8 output starts with the mark: Ł gives EF BB BF C5 81.
    void textOutside1252BecomesUtf8WithMark()
    {
        QCOMPARE(encodingFor(QStringLiteral("Müller"), Encoding::Ansi1252), Encoding::Ansi1252);
        QCOMPARE(encodingFor(QStringLiteral("Łódź"), Encoding::Ansi1252), Encoding::Utf8);
        QCOMPARE(encodingFor(QStringLiteral("Łódź"), Encoding::None), Encoding::Utf8);
        QCOMPARE(encodingFor(QStringLiteral("Łódź"), Encoding::Utf16BE), Encoding::Utf16BE);
        QCOMPARE(encode(QStringLiteral("Ł"), Encoding::Utf8), QByteArray("\xEF\xBB\xBF\xC5\x81"));
    }

    // What a one-line field takes from a paste: a copied spreadsheet cell's closing break
    // goes, every other break and tab is a blank.
    void pastedTextBecomesOneLine_data()
    {
        QTest::addColumn<QString>("eingefuegt");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("plain") << "Müller" << "Müller";
        QTest::newRow("LF at the end") << "Müller\n" << "Müller";
        QTest::newRow("CR LF at the end") << "Müller\r\n" << "Müller";
        QTest::newRow("CR at the end") << "Müller\r" << "Müller";
        QTest::newRow("LF inside") << "Ham\nburg" << "Ham burg";
        // Inside the text CR LF is one blank, unlike a TPickListe entry, where it becomes two.
        QTest::newRow("CR LF inside is one blank") << "Ham\r\nburg" << "Ham burg";
        QTest::newRow("CR inside") << "Ham\rburg" << "Ham burg";
        QTest::newRow("tab") << "Anna\tB" << "Anna B";
        QTest::newRow("inside and at the end") << "Ein\nstärken\n" << "Ein stärken";
        // Only one final break is removed; the break before it becomes a blank.
        QTest::newRow("only the last break goes") << "Müller\n\n" << "Müller ";
        QTest::newRow("spreadsheet row") << "Anna\tMüller\r\n" << "Anna Müller";
        QTest::newRow("tab at the end stays a blank") << "Müller\t" << "Müller ";
        QTest::newRow("break at the start") << "\nMüller" << " Müller";
        QTest::newRow("blanks stay") << " Müller  " << " Müller  ";
        QTest::newRow("only a break") << "\r\n" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("line and paragraph separators") << QString("a") + QChar(0x2028) + "b" + QChar(0x2029)
                                                       << "a b";
        // These Unicode break characters count as breaks too, each giving one blank.
        QTest::newRow("vertical tab, form feed, next line") << QString("a\vb\fc") + QChar(0x0085) + "d" << "a b c d";
    }
    void pastedTextBecomesOneLine()
    {
        QFETCH(QString, eingefuegt);
        QFETCH(QString, zeile);
        QCOMPARE(pastedLine(eingefuegt), zeile);
    }

    // A read-only target makes writeFile return false and keep "old"; a missing parent folder also
    // gives false.
    void refusedWriteKeepsTheOldFile()
    {
        kavtest::TestHome home;
        const QString path = home.root() + "/x.txt";
        QVERIFY(writeFile(path, "old"));
        QFile::setPermissions(path, QFile::ReadOwner);
        QVERIFY(!writeFile(path, "new"));
        QCOMPARE(kavtest::readBytes(path), QByteArray("old"));
        QVERIFY(!writeFile(home.root() + "/missing/x.txt", "new"));
    }
};

QTEST_GUILESS_MAIN(TstTextcodec)
#include "tst_textcodec.moc"
