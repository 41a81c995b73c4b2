/*
 * Checks the kav::format helpers that turn numbers and dates into German text and read them back.
 * initTestCase sets the German locale, on which every expected comma depends. zahl has a pattern
 * form and a form with decimal places, significant digits, a plus flag and a tie rule; tableForms
 * checks that both forms give the same digits below 100. einfach gives the shortest text for a
 * float, and datum, datumLesen and zahlLesen cover dates and reading numbers back.
 */
#include "database/zahlformat.h"
#include "testsupport/testsupport.h"

#include <QtTest>

#include <cmath>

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
        // No thousands grouping: 12345.5 shows as 12345,50, not 12.345,50.
        QTest::newRow("no group separator") << 12345.5 << "#0.00" << "12345,50";
        // Rounding to 0,00 drops the minus sign.
        QTest::newRow("minus zero is zero") << -0.001 << "#0.00" << "0,00";
        QTest::newRow("one place") << 22.24 << "#0.0" << "22,2";
        // The float nearest 1.1 lies slightly above 1.1 as a double, yet it still prints as 1,10.
        QTest::newRow("single 1.1") << double(1.1f) << "#0.00" << "1,10";
    }
    void formattedNumbers()
    {
        QFETCH(double, wert);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(zahl(wert, format.toLatin1().constData()), text);
    }

    // The forms of the screen, the eyeglass pass and the printed table: one rounding of
    // the stored value, a half away from zero unless said otherwise.
    void tableForms_data()
    {
        QTest::addColumn<double>("wert");
        QTest::addColumn<int>("stellen");
        QTest::addColumn<int>("nachkomma");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<QString>("text");
        QTest::newRow("sphere with plus") << 1.25 << 4 << 2 << true << "+1,25";
        QTest::newRow("zero has no sign") << 0.0 << 4 << 2 << true << "0,00";
        QTest::newRow("negative cylinder") << -0.75 << 4 << 2 << true << "-0,75";
        QTest::newRow("addition without plus") << 2.0 << 4 << 2 << false << "2,00";
        QTest::newRow("axis") << 90.0 << 3 << 0 << false << "90";
        QTest::newRow("height one decimal") << 22.0 << 3 << 1 << false << "22,0";
        // Rounding to four significant digits first: 123.456 becomes 123.5, then shown with two
        // decimals as 123,50.
        QTest::newRow("four significant digits first") << 123.456 << 4 << 2 << false << "123,50";
        QTest::newRow("tie away from zero") << 0.125 << 4 << 2 << false << "0,13";
        QTest::newRow("negative tie") << -0.125 << 4 << 2 << true << "-0,13";
        QTest::newRow("tiny negative loses its sign") << -0.001 << 4 << 2 << true << "0,00";
        QTest::newRow("tiny positive keeps its plus") << 0.001 << 4 << 2 << true << "+0,00";
        QTest::newRow("carry into a new digit") << 99.996 << 4 << 2 << false << "100,00";
        QTest::newRow("axis three digits") << 179.5 << 3 << 0 << false << "180";
        // With four digits, 12345 becomes 12350 before the decimals are added.
        QTest::newRow("beyond the digits") << 12345.0 << 4 << 2 << false << "12350,00";
        // Rounded twice (digits first, then decimals) these gave 1,26 / 2,3 / 100,0.
        QTest::newRow("stored 1.2549") << double(1.2549f) << 4 << 2 << true << "+1,25";
        QTest::newRow("stored 2.249") << double(2.249f) << 3 << 1 << false << "2,2";
        QTest::newRow("stored 99.95, one decimal") << double(99.95f) << 3 << 1 << false << "99,9";
        QTest::newRow("stored 99.95, two decimals") << double(99.95f) << 4 << 2 << false << "99,95";
        // The float nearest 1.005 is a little below 1.005, so a single rounding gives 1,00 and not
        // 1,01.
        QTest::newRow("stored 1.005 lies below the tie") << double(1.005f) << 4 << 2 << false << "1,00";
        QTest::newRow("stored 0.135 lies above the tie") << double(0.135f) << 4 << 2 << false << "0,14";
        // Infinity prints as 0,00 and gets no plus even though plus is set.
        QTest::newRow("not finite") << qInf() << 4 << 2 << true << "0,00";
    }
    void tableForms()
    {
        QFETCH(double, wert);
        QFETCH(int, stellen);
        QFETCH(int, nachkomma);
        QFETCH(bool, plus);
        QFETCH(QString, text);
        QCOMPARE(zahl(wert, nachkomma, stellen, plus), text);
        // Below the digit limit the screen's display format shows the same digits.
        if (std::fabs(wert) < 100.0 && std::isfinite(wert)) {
            const char* muster = nachkomma == 2 ? "#0.00" : nachkomma == 1 ? "#0.0" : "#0";
            QString ohnePlus = text;
            // The pattern form never prints a plus, so it is taken off before comparing.
            if (ohnePlus.startsWith('+'))
                ohnePlus.remove(0, 1);
            QCOMPARE(zahl(wert, muster), ohnePlus);
        }
    }

    void wholeDegreesTieToEven_data()
    {
        QTest::addColumn<double>("wert");
        QTest::addColumn<QString>("text");
        // With Halb::ZurGeraden an exact half goes to the even neighbour: 0.5 gives 0, 1.5 gives
        // 2, 2.5 gives 2.
        QTest::newRow("0.5") << 0.5 << "0";
        QTest::newRow("1.5") << 1.5 << "2";
        QTest::newRow("2.5") << 2.5 << "2";
        QTest::newRow("179.5") << 179.5 << "180";
        QTest::newRow("-2.5") << -2.5 << "-2";
        QTest::newRow("-0.5 has no sign") << -0.5 << "0";
        // The float nearest 90.49 stays below the half, so it rounds to 90.
        QTest::newRow("stored 90.49") << double(90.49f) << "90";
    }
    void wholeDegreesTieToEven()
    {
        QFETCH(double, wert);
        QFETCH(QString, text);
        QCOMPARE(zahl(wert, 0, 0, false, Halb::ZurGeraden), text);
    }

    void shortestSingleForm_data()
    {
        QTest::addColumn<float>("wert");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 90.0f << "90";
        QTest::newRow("half") << 92.5f << "92,5";
        // einfach prints the shortest text that identifies the float, so 1.1f shows as 1,1 and not
        // as its longer double digits.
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
        // An invalid date gives an empty string.
        QCOMPARE(datum(QDate()), QString());
        QCOMPARE(datumLesen("05.03.2024"), QDate(2024, 3, 5));
        // Day and month without leading zeros are read as well.
        QCOMPARE(datumLesen("5.3.2024"), QDate(2024, 3, 5));
        // A day that does not exist in that month gives an invalid date instead of being moved
        // into March.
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
        // Nothing that is not finite counts as a number.
        for (const char* kein : {"nan", "inf", "-inf", "1e999"}) {
            zahlLesen(QString::fromLatin1(kein), &ok);
            QVERIFY2(!ok, kein);
        }
    }
};

QTEST_GUILESS_MAIN(TstZahlformat)
#include "tst_zahlformat.moc"
