/*
 * Tests the order-logic helpers with Qt Test's data-driven rows. The helpers covered are whether a
 * typed text counts as a negative value, the cylinder transposition of both eyes, the shortening
 * of a remark, the cleaning of a QR field and the bytes of a QR payload. Each _data slot builds a
 * table of inputs and expected results, and the slot of the same name fetches one row and
 * compares. initTestCase sets a German locale first, and the input texts are written with decimal
 * commas. A thrown kav::Fehler is turned into its text and compared like any other result.
 */
#include "basis/fehler.h"
#include "customers/auftragslogik.h"
#include "printing/qrencoder.h"
#include "testsupport/testsupport.h"

#include <QtTest>

using namespace kav::auftrag;

namespace {

// Runs f and returns the text of a kav::Fehler it throws, or "(kein Fehler)" when f returns
// normally. Other exception types pass through uncaught. This lets a single QCOMPARE check an
// expected error message.
QString fehlerVon(const std::function<void()>& f)
{
    try {
        f();
    } catch (const kav::Fehler& e) {
        return e.text();
    }
    return QStringLiteral("(kein Fehler)");
}

// Renders an optional float for comparison: "leer" when empty, otherwise QString::number, which
// ignores the locale and uses a dot. For example, 0.5f gives "0.5" and 135.5f gives "135.5".
QString wert(const std::optional<float>& w) { return w ? QString::number(double(*w)) : QStringLiteral("leer"); }

} // namespace

class TstAuftragLogik : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kavtest::useGermanLocale(); }

    void negativeTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ergebnis");  // "rot", "schwarz" or the error text
        // The tail shared by every error text. Each failing row puts the quoted input in front, so
        // "," expects "'," followed by this tail.
        const QString kein = QStringLiteral("' ist kein gültiger Gleitkommawert für Typ Single");
        // Typing -0,75 one character after another.
        QTest::newRow("-") << "-" << "schwarz";
        // Unfinished inputs such as "-", "-0" and "-0," are expected as black, not as errors. They
        // are what the field holds while -0,75 is being typed.
        QTest::newRow("-0") << "-0" << "schwarz";
        QTest::newRow("-0,") << "-0," << "schwarz";
        QTest::newRow("-0,7") << "-0,7" << "rot";
        QTest::newRow("-0,75") << "-0,75" << "rot";
        // A minus sign in front of zero is not negative, so the text stays black.
        QTest::newRow("-0,00") << "-0,00" << "schwarz";
        QTest::newRow("0,25") << "0,25" << "schwarz";
        QTest::newRow("-0,25") << "-0,25" << "rot";
        QTest::newRow("leer") << "" << "schwarz";
        QTest::newRow("+") << "+" << "schwarz";
        // Malformed texts like "1,2,3" and "--1" are expected as plain black. Only the rows below
        // expect the error text.
        QTest::newRow("two commas") << "1,2,3" << "schwarz";
        QTest::newRow("two minus") << "--1" << "schwarz";
        QTest::newRow("exponent") << "-1e2" << "rot";
        QTest::newRow("lone comma") << "," << "'," + kein;
        QTest::newRow("open exponent") << "1e" << "'1e" + kein;
        QTest::newRow("sign after digit") << "1-" << "'1-" + kein;
        QTest::newRow("plus and minus") << "+-1" << "'+-1" + kein;
        // The value -1e39 lies beyond the range of a single-precision float, so it fails like a
        // malformed text.
        QTest::newRow("beyond single") << "-1e39" << "'-1e39" + kein;
    }
    void negativeTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, ergebnis);
        QString ist;
        try {
            // Maps the three possible outcomes to one string column: true gives "rot", false gives
            // "schwarz", and a thrown error gives its text.
            ist = Check_NegativerWert(text) ? QStringLiteral("rot") : QStringLiteral("schwarz");
        } catch (const kav::Fehler& e) {
            ist = e.text();
        }
        QCOMPARE(ist, ergebnis);
    }

    void transposition_data()
    {
        QTest::addColumn<QStringList>("texte");   // SPHR CYLR ACHSER SPHL CYLL ACHSEL
        QTest::addColumn<QStringList>("werte");   // the six new values, "leer" for untouched
        // Worked example: the new sphere is sphere plus cylinder, 1,25 + (-0,75) = 0.5. The
        // cylinder's sign flips to 0.75, and the axis 10 gains 90 to become 100. The next row
        // transposes that result straight back.
        QTest::newRow("right eye") << QStringList{"1,25", "-0,75", "10", "", "", ""}
                                   << QStringList{"0.5", "0.75", "100", "leer", "leer", "leer"};
        QTest::newRow("and back") << QStringList{"0,50", "0,75", "100", "", "", ""}
                                  << QStringList{"1.25", "-0.75", "10", "leer", "leer", "leer"};
        QTest::newRow("axis 90") << QStringList{"", "", "90", "", "", "180"}
                                 << QStringList{"leer", "leer", "180", "leer", "leer", "90"};
        // The axis rows show the wrap-around: 90 becomes 180, 180 becomes 90, 0 becomes 90, 91
        // becomes 1, and 200 loses 90 to become 110. A fractional axis such as 45,5 keeps its
        // fraction and becomes 135.5.
        QTest::newRow("axis 0 and 91") << QStringList{"", "", "0", "", "", "91"}
                                       << QStringList{"leer", "leer", "90", "leer", "leer", "1"};
        QTest::newRow("axis 45,5 and 200") << QStringList{"", "", "45,5", "", "", "200"}
                                           << QStringList{"leer", "leer", "135.5", "leer", "leer", "110"};
        // An empty sphere stays empty while the cylinder (-1,00 becomes 1) and the axis (20
        // becomes 110) are still transposed.
        QTest::newRow("empty sphere") << QStringList{"", "-1,00", "20", "", "", ""}
                                      << QStringList{"leer", "1", "110", "leer", "leer", "leer"};
        // An empty right axis stays empty. The left eye gives 1,00 + 0,25 = 1.25, cylinder -0.25,
        // and axis 170 - 90 = 80.
        QTest::newRow("both eyes") << QStringList{"-2,00", "-0,50", "", "1,00", "0,25", "170"}
                                   << QStringList{"-2.5", "0.5", "leer", "1.25", "-0.25", "80"};
    }
    void transposition()
    {
        QFETCH(QStringList, texte);
        QFETCH(QStringList, werte);
        // The six texts go in as one brace-initialised record in the column order listed above.
        const Zylinderwerte w = zylinderTransponieren({texte[0], texte[1], texte[2], texte[3], texte[4], texte[5]});
        // All six results are compared as one list, so a failing row shows every value at once.
        QCOMPARE((QStringList{wert(w.SPHR), wert(w.CYLR), wert(w.ACHSER), wert(w.SPHL), wert(w.CYLL), wert(w.ACHSEL)}),
                 werte);
    }

    void transpositionFailsAsAWhole_data()
    {
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<QString>("meldung");
        // The left sphere and axis are filled but the left cylinder is empty. The whole call fails
        // with the empty text quoted, even though the right eye alone would transpose.
        QTest::newRow("left cylinder empty") << QStringList{"1,25", "-0,75", "10", "1,00", "", "5"}
                                             << "'' ist kein gültiger Gleitkommawert";
        // The quoted text '-+0,75' shows that the cylinder text is negated by putting a minus sign
        // in front before parsing. An explicit plus sign therefore becomes invalid.
        QTest::newRow("plus cylinder") << QStringList{"", "+0,75", "10", "", "", ""}
                                       << "'-+0,75' ist kein gültiger Gleitkommawert";
        QTest::newRow("bad axis") << QStringList{"1,00", "-0,50", "1e", "", "", ""}
                                  << "'1e' ist kein gültiger Gleitkommawert";
    }
    void transpositionFailsAsAWhole()
    {
        // Nothing is returned at all, so the record cannot be half transposed.
        QFETCH(QStringList, texte);
        QFETCH(QString, meldung);
        QCOMPARE(fehlerVon([&] { zylinderTransponieren({texte[0], texte[1], texte[2], texte[3], texte[4], texte[5]}); }),
                 meldung);
    }

    void remarkShortening_data()
    {
        QTest::addColumn<QString>("bemerkung");
        QTest::addColumn<QString>("kurz");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one line") << "Gleitsicht, Etui blau" << "Gleitsicht, Etui blau";
        // The expected values fit the remark being cut at every run of \r and \n characters, with
        // the first two pieces joined without a separator. Here "Gleitsicht" and "Etui; blau" are
        // kept and the third line is dropped.
        QTest::newRow("three lines") << "Gleitsicht\r\nEtui; blau\r\nbis Freitag" << "GleitsichtEtui; blau";
        // With a leading break, the first piece is empty, so only "A" remains of the first two
        // pieces. The rows below follow the same cut: "A", "B", "C" gives "AB", and blanks inside
        // the pieces are kept.
        QTest::newRow("starts with an empty line") << "\r\nA\r\nB" << "A";
        QTest::newRow("several empty lines") << "A\r\n\r\n\n\r\rB\nC" << "AB";
        QTest::newRow("blanks stay") << "  A \n B  " << "  A  B  ";
        QTest::newRow("only line breaks") << "\r\n\r\n" << "";
    }
    void remarkShortening()
    {
        QFETCH(QString, bemerkung);
        QFETCH(QString, kurz);
        // Get_BemerkungKurz changes its argument in place, so the same variable is compared
        // afterwards.
        Get_BemerkungKurz(bemerkung);
        QCOMPARE(bemerkung, kurz);
    }

    void fieldCleaning()
    {
        QString leer;
        // An empty field is expected to become a single blank.
        Check_QRCodeFeld(leer);
        QCOMPARE(leer, QString(" "));
        QString semikolon = "a;b;;  c ";
        // Semicolons, which separate the payload fields in the texts below, are expected to become
        // commas. Blanks and every other character are kept as they are.
        Check_QRCodeFeld(semikolon);
        QCOMPARE(semikolon, QString("a,b,,  c "));
    }

    void payloadBytes()
    {
        // Umlauts alone stay one byte each; one character beyond Latin-1 makes it UTF-8.
        const QString latin = "xxxxx;Jörg Müller;";
        QCOMPARE(kav::qr::nutzbytes(latin), QByteArray("xxxxx;J\xF6rg M\xFCller;"));
        const QString euro = QString::fromUtf8("xxxxx;Jörg;10 €;");
        QCOMPARE(kav::qr::nutzbytes(euro), QByteArray("\xEF\xBB\xBFxxxxx;J\xC3\xB6rg;10 \xE2\x82\xAC;"));
    }
};

// Starts the tests without a GUI application object, since none of these tests needs widgets.
QTEST_GUILESS_MAIN(TstAuftragLogik)
#include "tst_auftraglogik.moc"
