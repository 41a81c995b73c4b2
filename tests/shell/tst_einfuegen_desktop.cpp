// On a real X server with a window manager (scripts/desktop-test): the X11 selection,
// pasted by the middle button into the program's one-line fields, comes in as one line,
// as every other paste does. The offscreen platform has no selection.
#include "database/daba.h"
#include "oberflaeche/dbcontrols.h"
#include "oberflaeche/fensterdialog.h"
#include "settings/picklist.h"
#include "shell/helper_shell.h"
#include "testsupport/testdb.h"
#include "testsupport/testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QtTest>

using namespace kavtest;

namespace {

// A click of the X server's own pointer at the middle of the widget, where the X server
// shows it.
void klick(QWidget* w, const char* knopf)
{
    QPoint ecke;
    QTRY_VERIFY_WITH_TIMEOUT(!(ecke = xOrt(w->window())).isNull(), 5000);
    const QPoint p = ecke + w->mapTo(w->window(), w->rect().center());
    xAusgabe(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                                         QStringLiteral("click"), QLatin1String(knopf)});
}

// Counts the middle button's releases a widget gets: the paste has run once it has one.
class Mittelknopf : public QObject {
public:
    int losgelassen = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton)
            ++losgelassen;
        return QObject::eventFilter(o, e);
    }
};

TFensterDialog* dialog(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return qobject_cast<TFensterDialog*>(w);
    return nullptr;
}

} // namespace

class TestEinfuegenDesktop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useGermanLocale();
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(QApplication::clipboard()->supportsSelection());
    }

    // A copied spreadsheet cell's closing break goes, other breaks and tabs are blanks; a
    // bound field stores that line, a pick-list box adds it to its file, and a master-data
    // field keeps its limit: a longer paste is taken back whole.
    void mittelklickNimmtEineZeile_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("auswahl");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("Kundendaten, Name") << "Dlg_KundenEdit" << "DBED_Name" << "Müller\n" << "Müller";
        QTest::newRow("Kundendaten, Vorname") << "Dlg_KundenEdit" << "DBED_Vorname" << "Anna\tB\r\n" << "Anna B";
        QTest::newRow("Auftrag, Brillenart") << "Dlg_AuftragEdit" << "DBCBX_Brillenart" << "Ein\nstärken\n"
                                             << "Ein stärken";
        QTest::newRow("Auftrag, Fassungfarbe") << "Dlg_AuftragEdit" << "DBED_Fassungfarbe" << "havanna\r\n"
                                               << "havanna";
        QTest::newRow("Stammdaten, Ort") << "Dlg_MandantEdit" << "ED_Ort" << "Ham\nburg\r\n" << "Ham burg";
        QTest::newRow("Stammdaten, zu lang") << "Dlg_MandantEdit" << "ED_Firma" << QString(31, u'x') + "\n" << "";
        QTest::newRow("Kundenliste, Suche") << "Dlg_Kundenliste" << "SB_Name" << "Berg\r\n" << "Berg";
    }
    void mittelklickNimmtEineZeile()
    {
        QFETCH(QString, fenster);
        QFETCH(QString, feld);
        QFETCH(QString, auswahl);
        QFETCH(QString, zeile);
        TestHome home;
        QVERIFY(leereDatenbankM1());
        isql(datenbankM1(), "INSERT INTO KUNDENTAB (KNR, NAME, VORNAME) VALUES (1, 'Berg', 'Ida');\n"
                            "INSERT INTO AUFTRAGTAB (ANR, KNR) VALUES (7, 1);\nCOMMIT;\n");
        writeBytes(home.appDataPath() + "M1/BRILLENART.TXT", "Gleitsicht\r\n");
        Programmlauf lauf;
        lauf.erstellen();
        QVERIFY(lauf.zeigen());
        TFensterDialog* dlg = dialog(fenster);
        QVERIFY(dlg);
        dlg->zeigen();
        QTRY_VERIFY_WITH_TIMEOUT(dlg->isActiveWindow(), 5000);
        auto* w = dlg->findChild<QWidget*>(feld);
        QVERIFY(w);
        auto* box = qobject_cast<QComboBox*>(w);
        QLineEdit* edit = box ? box->lineEdit() : qobject_cast<QLineEdit*>(w);
        QVERIFY(edit);
        klick(edit, "1");
        QTRY_VERIFY_WITH_TIMEOUT(w->hasFocus(), 5000);
        // Emptied first, since selecting makes the field's text the selection.
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Delete);
        QApplication::clipboard()->setText(auswahl, QClipboard::Selection);
        Mittelknopf knopf;
        edit->installEventFilter(&knopf);
        klick(edit, "2");
        QTRY_COMPARE_WITH_TIMEOUT(knopf.losgelassen, 1, 5000);
        QCOMPARE(edit->text(), zeile);

        QTest::keyClick(w, Qt::Key_Tab);
        QTRY_VERIFY(!w->hasFocus());
        if (auto* gebunden = dynamic_cast<kav::ui::GebundenesControl*>(w))
            QCOMPARE(gebunden->bindung().feld()->AsString(), zeile);
        if (box)
            QCOMPARE(readBytes(Get_PicklistenPfad("BRILLENART.TXT")), "Gleitsicht\r\n" + zeile.toLatin1() + "\r\n");
    }
};

int main(int argc, char** argv)
{
    if (!desktopDa())
        return 77;
    QApplication app(argc, argv);
    TestEinfuegenDesktop test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_einfuegen_desktop.moc"
