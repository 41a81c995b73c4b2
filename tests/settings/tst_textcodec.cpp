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
        QTest::addColumn<int>("encoding");
        QTest::newRow("utf8 mark") << QByteArray("\xEF\xBB\xBF" "\xC3\xA4x") << QStringLiteral("äx") << int(Encoding::Utf8);
        QTest::newRow("utf16le mark") << QByteArray("\xFF\xFE\xE4\x00x\x00", 6) << QStringLiteral("äx") << int(Encoding::Utf16LE);
        QTest::newRow("utf16be mark") << QByteArray("\xFE\xFF\x00\xE4\x00x", 6) << QStringLiteral("äx") << int(Encoding::Utf16BE);
        QTest::newRow("1252") << QByteArray("\xE4\x80\x9F") << QStringLiteral("ä€Ÿ") << int(Encoding::Ansi1252);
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

    void textOutside1252BecomesUtf8WithMark()
    {
        QCOMPARE(encodingFor(QStringLiteral("Müller"), Encoding::Ansi1252), Encoding::Ansi1252);
        QCOMPARE(encodingFor(QStringLiteral("Łódź"), Encoding::Ansi1252), Encoding::Utf8);
        QCOMPARE(encodingFor(QStringLiteral("Łódź"), Encoding::None), Encoding::Utf8);
        QCOMPARE(encodingFor(QStringLiteral("Łódź"), Encoding::Utf16BE), Encoding::Utf16BE);
        QCOMPARE(encode(QStringLiteral("Ł"), Encoding::Utf8), QByteArray("\xEF\xBB\xBF\xC5\x81"));
    }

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
