#include "database/zahlformat.h"
#include "testsupport/testsupport.h"

#include <QtTest>

using namespace kav::format;

class TstZahlformat : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kavtest::useGermanLocale(); }

    void formattedNumbers_data()
    {
        QTest::addColumn<double>("wert");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("two places") << 1.5 << "#0.00" << "1,50";
        QTest::newRow("negative") << -0.25 << "#0.00" << "-0,25";
        QTest::newRow("no group separator") << 12345.5 << "#0.00" << "12345,50";
        QTest::newRow("minus zero is zero") << -0.001 << "#0.00" << "0,00";
        QTest::newRow("one place") << 22.24 << "#0.0" << "22,2";
        QTest::newRow("single 1.1") << double(1.1f) << "#0.00" << "1,10";
    }
    void formattedNumbers()
    {
        QFETCH(double, wert);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(zahl(wert, format.toLatin1().constData()), text);
    }

    void shortestSingleForm_data()
    {
        QTest::addColumn<float>("wert");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 90.0f << "90";
        QTest::newRow("half") << 92.5f << "92,5";
        QTest::newRow("1.1 not 1.10000002") << 1.1f << "1,1";
        QTest::newRow("negative") << -1.25f << "-1,25";
        QTest::newRow("zero") << 0.0f << "0";
    }
    void shortestSingleForm()
    {
        QFETCH(float, wert);
        QFETCH(QString, text);
        QCOMPARE(einfach(wert), text);
    }

    void datesHaveFourDigitYears()
    {
        QCOMPARE(datum(QDate(2024, 3, 5)), QString("05.03.2024"));
        QCOMPARE(datum(QDate()), QString());
        QCOMPARE(datumLesen("05.03.2024"), QDate(2024, 3, 5));
        QCOMPARE(datumLesen("5.3.2024"), QDate(2024, 3, 5));
        QVERIFY(!datumLesen("31.02.2024").isValid());
    }

    void readingNumbersBack()
    {
        bool ok = false;
        QCOMPARE(zahlLesen(" 1,5 ", &ok), 1.5);
        QVERIFY(ok);
        zahlLesen("abc", &ok);
        QVERIFY(!ok);
        // A dot is no decimal separator here, and no thousands separator either.
        zahlLesen("2.500", &ok);
        QVERIFY(!ok);
        QCOMPARE(zahlLesen("-2500,25", &ok), -2500.25);
        QVERIFY(ok);
    }
};

QTEST_GUILESS_MAIN(TstZahlformat)
#include "tst_zahlformat.moc"
