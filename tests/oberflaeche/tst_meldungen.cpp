/*
 * Tests the message helpers: the box position computed from a window rectangle, the texts built
 * for info, error and question boxes, and the error guard around handlers. Most tests install
 * ScriptedBoxes, which records each box as a kav::Box and returns a scripted answer, so kind,
 * title, text, buttons, default and position can be compared without any window. The echte tests
 * let real QMessageBoxes open and answer them through BoxBeantworter. The last group throws from
 * slots and timers and checks that one error box appears and the event loop goes on. main runs all
 * tests under a kav::Anwendung.
 */
#include "basis/fehler.h"
#include "oberflaeche/anwendung.h"
#include "oberflaeche/meldungen.h"
#include "testsupport/scriptedboxes.h"
#include "testsupport/testsupport.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <limits>
#include <stdexcept>

using kav::Antwort;
using kav::Meldungsart;

// Registers Meldungsart with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Meldungsart)

namespace {

// int32 extremes for the row whose sums would leave the range.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Waits for the real modal box, lets the test look at it and answer it.
class BoxBeantworter {
public:
    // Polls every 10 ms from inside the event loop of the modal box: the test's call to
    // Meldung_Frage or zeigeFehlerbox blocks until the box closes, so the answer has to come from
    // such a timer.
    explicit BoxBeantworter(std::function<void(QMessageBox*)> antwort) : m_antwort(std::move(antwort))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // Stopped before the callback runs, so the callback is called only once.
                m_timer.stop();
                // Lets the test check afterwards that a real QMessageBox was actually found.
                m_gesehen = true;
                m_antwort(box);
            }
        });
        m_timer.start(10);
    }
    bool gesehen() const { return m_gesehen; }

private:
    QTimer m_timer;
    std::function<void(QMessageBox*)> m_antwort;
    bool m_gesehen = false;
};

QStringList knopfTexte(QMessageBox* box)
{
    QStringList texte;
    for (QAbstractButton* b : box->buttons())
        texte << b->text();
    // Sorted, so comparisons do not depend on the order in which the box lays out its buttons.
    texte.sort();
    return texte;
}

} // namespace

class TstMeldungen : public QObject {
    Q_OBJECT
private slots:
    // Sets the German locale once, before any box is built.
    void initTestCase() { kavtest::useGermanLocale(); }

    void position_data()
    {
        // Every expected corner fits left + width/2 - 150 and top + height/2 - 50, halves cut
        // toward zero: 100 + 200 - 150 = 150 and 80 + 150 - 50 = 180.
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QPoint>("ecke");
        QTest::newRow("window in the middle") << 100 << 80 << 400 << 300 << QPoint(150, 180);
        QTest::newRow("small window at the corner goes off screen") << 0 << 0 << 200 << 60 << QPoint(-50, -20);
        // 301/2 = 150 and 101/2 = 50, giving 0 + 150 - 150 = 0 and 0 + 50 - 50 = 0.
        QTest::newRow("odd sizes halve downwards") << 0 << 0 << 301 << 101 << QPoint(0, 0);
        // -7/2 = -3 and -101/2 = -50: -7 - 3 - 150 = -160 and -9 - 50 - 50 = -109.
        QTest::newRow("negative odd values cut toward zero") << -7 << -9 << -7 << -101 << QPoint(-160, -109);
        QTest::newRow("window on a left monitor") << -1920 << 0 << 800 << 600 << QPoint(-1670, 250);
        // kMax + kMax/2 - 150 would pass the int32 top and kMin - 10 - 50 its bottom; the expected
        // point stays at kMax and kMin.
        QTest::newRow("far out stays within range") << kMax << kMin << kMax << -20 << QPoint(kMax, kMin);
    }
    void position()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QPoint, ecke);
        QCOMPARE(kav::meldung::position(left, top, width, height), ecke);
    }

    void texte_data()
    {
        // Per the rows, the info text is eight blanks, the text and two CRLFs, and the error text
        // is text, two CRLFs and detail; blanks and line breaks inside are kept.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("plain") << "A" << "B" << "        A\r\n\r\n" << "A\r\n\r\nB";
        QTest::newRow("empty") << "" << "" << "        \r\n\r\n" << "\r\n\r\n";
        QTest::newRow("blanks and breaks kept")
            << " Zuerst  Kundendaten speichern! \n" << " Detail "
            << "         Zuerst  Kundendaten speichern! \n\r\n\r\n"
            << " Zuerst  Kundendaten speichern! \n\r\n\r\n Detail ";
        QTest::newRow("start-up error")
            << "Fehler:  Datenbank nicht gefunden!" << "Anwendung kann nicht ausgeführt werden!"
            << "        Fehler:  Datenbank nicht gefunden!\r\n\r\n"
            << "Fehler:  Datenbank nicht gefunden!\r\n\r\nAnwendung kann nicht ausgeführt werden!";
    }
    void texte()
    {
        QFETCH(QString, text);
        QFETCH(QString, detail);
        QFETCH(QString, info);
        QFETCH(QString, fehler);
        QCOMPARE(kav::meldung::infoText(text), info);
        QCOMPARE(kav::meldung::fehlerText(text, detail), fehler);
    }

    void infoBox()
    {
        kavtest::ScriptedBoxes boxen;
        Meldung_Info(100, 80, 400, 300, QStringLiteral("Gespeichert"));
        QCOMPARE(boxen.boxes().size(), 1);
        const kav::Box& box = boxen.last();
        QCOMPARE(box.art, Meldungsart::Information);
        QCOMPARE(box.titel, QStringLiteral("Informationen"));
        QCOMPARE(box.text, QStringLiteral("        Gespeichert\r\n\r\n"));
        QCOMPARE(box.knoepfe, (QList<kav::BoxKnopf>{{Antwort::Ok, QStringLiteral("OK")}}));
        QCOMPARE(box.standard, Antwort::Ok);
        // (150, 180) is the position computed for 100, 80, 400, 300 in the table above.
        QCOMPARE(box.position, std::optional<QPoint>(QPoint(150, 180)));
    }

    void fehlerBox()
    {
        kavtest::ScriptedBoxes boxen;
        Meldung_Fehler(0, 0, 200, 60, QStringLiteral("A"), QStringLiteral("B"));
        const kav::Box& box = boxen.last();
        QCOMPARE(box.art, Meldungsart::Fehler);
        QCOMPARE(box.titel, QStringLiteral("Fehler"));
        QCOMPARE(box.text, QStringLiteral("A\r\n\r\nB"));
        QCOMPARE(box.knoepfe, (QList<kav::BoxKnopf>{{Antwort::Ok, QStringLiteral("OK")}}));
        // (-50, -20) lies off the screen: the computed position is passed on as it is, not moved
        // onto the screen here.
        QCOMPARE(box.position, std::optional<QPoint>(QPoint(-50, -20)));
    }

    void frageBox_data()
    {
        QTest::addColumn<Meldungsart>("art");
        QTest::addColumn<QString>("titel");
        // art goes in; gezeigt is the kind the recorded box carries and titel its title.
        QTest::addColumn<Meldungsart>("gezeigt");
        QTest::newRow("0 warning") << Meldungsart::Warnung << "Warnung" << Meldungsart::Warnung;
        QTest::newRow("1 error") << Meldungsart::Fehler << "Fehler" << Meldungsart::Fehler;
        QTest::newRow("2 information") << Meldungsart::Information << "Informationen" << Meldungsart::Information;
        QTest::newRow("3 confirmation") << Meldungsart::Bestaetigung << "Bestätigen" << Meldungsart::Bestaetigung;
        QTest::newRow("4 own") << Meldungsart::Eigene << "kavelindras" << Meldungsart::Eigene;
        // A value outside the named kinds keeps its number in the box and gets the same title as
        // kind 4.
        QTest::newRow("unknown kind") << Meldungsart(9) << "kavelindras" << Meldungsart(9);
    }
    void frageBox()
    {
        QFETCH(Meldungsart, art);
        QFETCH(QString, titel);
        QFETCH(Meldungsart, gezeigt);
        kavtest::ScriptedBoxes boxen;
        // A scripted Ja makes Meldung_Frage return true; the checks then show that both the
        // default and the cancel answer are Nein.
        boxen.setNextAnswer(Antwort::Ja);
        QVERIFY(Meldung_Frage(100, 80, 400, 300, art, QStringLiteral("Soll der Kunde wirklich gelöscht werden?")));
        const kav::Box box = boxen.last();
        QCOMPARE(box.art, gezeigt);
        QCOMPARE(box.titel, titel);
        QCOMPARE(box.text, QStringLiteral("        Soll der Kunde wirklich gelöscht werden?\r\n\r\n"));
        QCOMPARE(box.knoepfe, (QList<kav::BoxKnopf>{{Antwort::Ja, QStringLiteral("&Ja")},
                                                   {Antwort::Nein, QStringLiteral("&Nein")}}));
        QCOMPARE(box.standard, Antwort::Nein);
        QCOMPARE(box.abbruch, Antwort::Nein);
        QCOMPARE(box.position, std::optional<QPoint>(QPoint(150, 180)));
    }

    void frageAntworten()
    {
        kavtest::ScriptedBoxes boxen;
        boxen.setNextAnswer(Antwort::Nein);
        // Both calls return false and each records a box of its own.
        QVERIFY(!Meldung_Frage(0, 0, 0, 0, Meldungsart::Information, QStringLiteral("?")));
        QVERIFY(!Meldung_Frage(0, 0, 0, 0, Meldungsart::Information, QStringLiteral("?")));  // Enter: No
        QCOMPARE(boxen.boxes().size(), 2);
    }

    // The real boxes, answered from the keyboard as a user would.
    void echteFrage_data()
    {
        QTest::addColumn<int>("taste");  // 0: a click on "&Ja"
        QTest::addColumn<bool>("ergebnis");
        // Escape gives the cancel answer Nein; Enter at once takes the default, which is also
        // Nein.
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
        QTest::newRow("Enter at once") << int(Qt::Key_Return) << false;
        QTest::newRow("click on Yes") << 0 << true;
    }
    void echteFrage()
    {
        QFETCH(int, taste);
        QFETCH(bool, ergebnis);
        QPoint ecke;
        QString titel;
        QString text;
        QStringList knoepfe;
        QMessageBox::Icon symbol = QMessageBox::NoIcon;
        // Copies what the box shows into locals, since the box is gone by the time Meldung_Frage
        // returns.
        BoxBeantworter beantworter([&](QMessageBox* box) {
            ecke = box->pos();
            titel = box->windowTitle();
            text = box->text();
            knoepfe = knopfTexte(box);
            symbol = box->icon();
            if (taste != 0) {
                QTest::keyClick(box, Qt::Key(taste));
                return;
            }
            const QList<QAbstractButton*> knoepfe = box->buttons();
            const auto ja = std::find_if(knoepfe.cbegin(), knoepfe.cend(),
                                         [](QAbstractButton* b) { return b->text() == "&Ja"; });
            // Without a Ja button the box is rejected first, so the modal loop ends and
            // Meldung_Frage can return; QFAIL only leaves the callback.
            if (ja == knoepfe.cend()) {
                box->reject();
                QFAIL("no button \"&Ja\"");
            }
            QTest::mouseClick(*ja, Qt::LeftButton);
        });
        QCOMPARE(Meldung_Frage(100, 80, 400, 300, Meldungsart::Warnung,
                               QStringLiteral("Soll der Auftrag wirklich gelöscht werden?")),
                 ergebnis);
        QVERIFY(beantworter.gesehen());
        // The real box is placed at the same (150, 180) that position computes.
        QCOMPARE(ecke, QPoint(150, 180));
        QCOMPARE(titel, QStringLiteral("Warnung"));
        QCOMPARE(text, QStringLiteral("        Soll der Auftrag wirklich gelöscht werden?\r\n\r\n"));
        QCOMPARE(knoepfe, (QStringList{"&Ja", "&Nein"}));
        QCOMPARE(symbol, QMessageBox::Warning);
    }

    void echteFrageGeschlossen()
    {
        // Closing the box window itself counts as the answer no.
        BoxBeantworter beantworter([](QMessageBox* box) { box->close(); });
        QVERIFY(!Meldung_Frage(0, 0, 800, 600, Meldungsart::Information, QStringLiteral("Speichern?")));
        QVERIFY(beantworter.gesehen());
    }

    void echteFehlerbox()
    {
        QString titel;
        QString text;
        QStringList knoepfe;
        Qt::TextFormat format = Qt::AutoText;
        QMessageBox::Icon symbol = QMessageBox::NoIcon;
        BoxBeantworter beantworter([&](QMessageBox* box) {
            titel = box->windowTitle();
            text = box->text();
            knoepfe = knopfTexte(box);
            format = box->textFormat();
            symbol = box->icon();
            QTest::keyClick(box, Qt::Key_Return);
        });
        kav::zeigeFehlerbox(QStringLiteral("Spalte <b>NAME</b> zu lang"));
        QVERIFY(beantworter.gesehen());
        QCOMPARE(titel, QStringLiteral("kavelindras"));
        // As the checks show, the message gets a full stop and is shown as plain text, so the
        // markup stays literal, with one OK button and the critical icon.
        QCOMPARE(text, QStringLiteral("Spalte <b>NAME</b> zu lang."));
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(knoepfe, QStringList{"OK"});
        QCOMPARE(symbol, QMessageBox::Critical);
    }

    void fehlerboxText_data()
    {
        // The rows fit one rule: a full stop is added when the last character's code is above that
        // of '.', as for '/', ':', '?', digits and letters with umlauts; '-', '.', '!', ')', a
        // blank, a line break and empty text get none.
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("gezeigt");
        QTest::newRow("letter") << "Verbindung verloren" << "Verbindung verloren.";
        QTest::newRow("full stop") << "Ende." << "Ende.";
        QTest::newRow("digit") << "Zeile 5" << "Zeile 5.";
        QTest::newRow("slash (just above)") << "Pfad /" << "Pfad /.";
        QTest::newRow("hyphen (just below)") << "a -" << "a -";
        QTest::newRow("exclamation mark") << "Fehler!" << "Fehler!";
        QTest::newRow("question mark") << "Wo?" << "Wo?.";
        QTest::newRow("closing bracket") << "(x)" << "(x)";
        QTest::newRow("colon") << "Meldung:" << "Meldung:.";
        QTest::newRow("blank") << "Text " << "Text ";
        QTest::newRow("umlaut") << "Größe" << "Größe.";
        QTest::newRow("line break") << "a\n" << "a\n";
        QTest::newRow("empty") << "" << "";
    }
    void fehlerboxText()
    {
        QFETCH(QString, meldung);
        QFETCH(QString, gezeigt);
        QCOMPARE(kav::fehlerboxText(meldung), gezeigt);
    }

    // An error escaping a handler ends in the error box and the program goes on. It ends
    // at the handler's own edge, never unwinding through Qt: the click's other receivers
    // still hear it.
    void fehlerImHandler_data()
    {
        // Each row throws a different kind, a kav::Fehler, a std::runtime_error and a plain int;
        // gezeigt is the box text expected for it.
        QTest::addColumn<std::function<void()>>("werfen");
        QTest::addColumn<QString>("gezeigt");
        QTest::newRow("program error") << std::function<void()>([] { throw kav::Fehler("'x' ist kein gültiger Integerwert"); })
                                       << "'x' ist kein gültiger Integerwert.";
        QTest::newRow("library error") << std::function<void()>([] { throw std::runtime_error("disk full"); })
                                       << "disk full.";
        QTest::newRow("anything else") << std::function<void()>([] { throw 42; }) << "Unbekannter Fehler.";
    }
    void fehlerImHandler()
    {
        QFETCH(std::function<void()>, werfen);
        QFETCH(QString, gezeigt);
        kavtest::ScriptedBoxes boxen;
        QWidget fenster;
        auto* speichern = new QPushButton(QStringLiteral("Speichern"), &fenster);
        auto* weiter = new QPushButton(QStringLiteral("Weiter"), &fenster);
        weiter->move(0, 40);
        // Any warning that an exception unwound through Qt fails the test, so the guard must catch
        // the error inside the slot.
        QTest::failOnWarning(QRegularExpression("unwound through Qt"));
        int weiterGedrueckt = 0;
        int gehoert = 0;
        // Connected before the counting receiver, so the throw comes first; gehoert reaching 1
        // then shows the emission went on past it.
        kav::geschuetztVerbinden(speichern, &QPushButton::clicked, this, [&] { werfen(); });
        connect(speichern, &QPushButton::clicked, this, [&] { ++gehoert; });
        connect(weiter, &QPushButton::clicked, this, [&] { ++weiterGedrueckt; });
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));

        QTest::mouseClick(speichern, Qt::LeftButton);
        QCOMPARE(gehoert, 1);
        QCOMPARE(boxen.boxes().size(), 1);
        QCOMPARE(boxen.last().titel, QStringLiteral("kavelindras"));
        QCOMPARE(boxen.last().art, Meldungsart::Fehler);
        QCOMPARE(boxen.last().text, gezeigt);
        // A box raised by the guard carries no position.
        QCOMPARE(boxen.last().position, std::nullopt);

        QTest::mouseClick(weiter, Qt::LeftButton);
        QCOMPARE(weiterGedrueckt, 1);
        // A second failing click gives a second box, so the guard keeps working after it has
        // caught an error.
        QTest::mouseClick(speichern, Qt::LeftButton);
        QCOMPARE(boxen.boxes().size(), 2);
    }

    // The last resort, for a handler without its own guard: the box all the same, and the
    // log names the escape.
    void fehlerImZeitgeber()
    {
        kavtest::ScriptedBoxes boxen;
        // Here the warning is expected, since the throwing timer lambda has no guard of its own.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unwound through Qt"));
        bool danach = false;
        QTimer::singleShot(0, this, [] { throw kav::Fehler("Zeitüberschreitung"); });
        // Queued after the throwing lambda; it runs only if the event loop carries on past the
        // throw.
        QTimer::singleShot(0, this, [&] { danach = true; });
        QTRY_VERIFY(danach);
        QCOMPARE(boxen.boxes().size(), 1);
        QCOMPARE(boxen.last().text, QStringLiteral("Zeitüberschreitung."));
    }

    // A handler failing again while the error box is open gives no second box on top.
    void fehlerWaehrendFehlerbox()
    {
        // A presenter that makes a second error happen while its box is shown: the timer throws
        // during processEvents inside zeige.
        class Wiederholer : public kav::BoxPresenter {
        public:
            int boxen = 0;
            kav::Antwort zeige(const kav::Box&) override
            {
                ++boxen;
                // Serves only as the context of the single shot; it lives until zeige returns, and
                // processEvents has run the throw by then.
                QTimer zeitgeber;
                QTimer::singleShot(0, &zeitgeber, [] { throw kav::Fehler("noch einmal"); });
                QCoreApplication::processEvents();
                return kav::Antwort::Ok;
            }
        } presenter;
        // setBoxPresenter returns the previous presenter, which is put back after the wait.
        kav::BoxPresenter* vorher = kav::setBoxPresenter(&presenter);
        bool danach = false;
        QTimer::singleShot(0, this, [] { throw kav::Fehler("zuerst"); });
        QTimer::singleShot(0, this, [&] { danach = true; });
        QTRY_VERIFY(danach);
        kav::setBoxPresenter(vorher);
        // The throw during zeige led to no second call of zeige.
        QCOMPARE(presenter.boxen, 1);
    }

    void geschuetzterSchritt()
    {
        kavtest::ScriptedBoxes boxen;
        int schritte = 0;
        // A step that does not throw returns true and shows no box.
        QVERIFY(kav::geschuetzt([&] { ++schritte; }));
        QVERIFY(boxen.boxes().isEmpty());
        QVERIFY(!kav::geschuetzt([&] {
            ++schritte;
            throw kav::Fehler("Datei gesperrt");
            ++schritte;
        }));
        // The increment after the throw never runs, so the count is 2; the caught error makes
        // geschuetzt return false and shows one box.
        QCOMPARE(schritte, 2);
        QCOMPARE(boxen.boxes().size(), 1);
        QCOMPARE(boxen.last().text, QStringLiteral("Datei gesperrt."));
    }
};

int main(int argc, char* argv[])
{
    // Builds a kav::Anwendung rather than the plain application QTEST_MAIN would create, so every
    // test runs under it.
    kav::Anwendung app(argc, argv);
    TstMeldungen test;
    // Sets the source path that QTEST_MAIN would otherwise set.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_meldungen.moc"
