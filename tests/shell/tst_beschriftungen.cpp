#include "customers/auftragedit.h"
#include "customers/kundenedit.h"
#include "database/dbcontrols.h"
#include "helper_shell.h"
#include "settings/appenvironment.h"
#include "shell/mainform.h"
#include "testsupport/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QtTest>

#include <optional>

using kavtest::Programmlauf;

namespace {

// The widest line of a text in the widget's font.
int textbreite(const QWidget* w, const QString& text)
{
    int breit = 0;
    for (const QString& zeile : text.split(QLatin1Char('\n')))
        breit = std::max(breit, w->fontMetrics().horizontalAdvance(QString(zeile).remove(QLatin1Char('&')).trimmed()));
    return breit;
}

// Lays the window out as when it is shown, without showing it.
void auslegen(QWidget* fenster)
{
    for (int runde = 0; runde < 2; ++runde) {
        if (fenster->layout())
            fenster->layout()->activate();
        for (QWidget* w : fenster->findChildren<QWidget*>())
            if (w->layout())
                w->layout()->activate();
    }
}

// Every caption, label and column title of a window that its space cuts off.
QStringList abgeschnitten(QWidget* fenster)
{
    auslegen(fenster);
    QStringList aus;
    const auto melden = [&aus](const QWidget* w, const QString& text, int braucht, int hat) {
        aus << QStringLiteral("%1 \"%2\": %3 > %4").arg(w->objectName(), text).arg(braucht).arg(hat);
    };
    for (QLabel* l : fenster->findChildren<QLabel*>()) {
        if (l->text().isEmpty() || l->wordWrap() || !l->pixmap().isNull() || l->textFormat() == Qt::RichText)
            continue;
        const int hat = l->contentsRect().width() - 2 * l->margin() - std::max(l->indent(), 0);
        const int braucht = textbreite(l, l->text());
        if (braucht > hat)
            melden(l, l->text(), braucht, hat);
    }
    for (QAbstractButton* b : fenster->findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty() || !b->icon().isNull())
            continue;
        int braucht = textbreite(b, b->text());
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            braucht = b->sizeHint().width();
        else if (qobject_cast<QPushButton*>(b))
            braucht += 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) / 2;
        if (braucht > b->width())
            melden(b, b->text(), braucht, b->width());
    }
    for (QTableView* t : fenster->findChildren<QTableView*>()) {
        QHeaderView* kopf = t->horizontalHeader();
        if (!t->model())
            continue;
        const int rand = 2 * kopf->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, kopf);
        for (int i = 0; i < t->model()->columnCount(); ++i) {
            if (kopf->isSectionHidden(i))
                continue;
            const QString titel = t->model()->headerData(i, Qt::Horizontal).toString();
            const int braucht = kopf->fontMetrics().horizontalAdvance(titel) + rand;
            if (braucht > kopf->sectionSize(i))
                melden(kopf, titel, braucht, kopf->sectionSize(i));
        }
    }
    return aus;
}

// The program's windows, as the program start creates them.
const char* const kFenster[] = {
    "FRM_Main", "Dlg_MandantEdit", "Dlg_NummernkreisEdit", "Dlg_Kundenliste", "Dlg_KundenEdit",
    "Dlg_KundenSuche", "Dlg_DabaServerEdit", "Dlg_Info", "Dlg_AuftragEdit", "Dlg_FassungHersteller",
    "Dlg_GlasHersteller", "Dlg_Brillenart", "Dlg_Druckvorschau", "Dlg_QRCode", "Dlg_GlasBezeichnung",
    "Dlg_GlasVerguetung", "Dlg_FassungLinie", "Dlg_FassungModell", "Dlg_Personalisierung",
};

QWidget* fenster(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

} // namespace

class TstBeschriftungen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        kavtest::useGermanLocale();
        m_home.emplace();
        QVERIFY(kavtest::leereDatenbankM1());
        FreeAppEnvironment();
    }

    // Buttons, labels and column titles show their whole text in this system's fonts.
    void nichtsAbgeschnitten_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : kFenster)
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void nichtsAbgeschnitten()
    {
        QFETCH(QString, name);
        Programmlauf lauf;
        lauf.erstellen();
        QWidget* w = fenster(name);
        QVERIFY(w);
        const QStringList zuKurz = abgeschnitten(w);
        QVERIFY2(zuKurz.isEmpty(), qPrintable(zuKurz.join(QStringLiteral("; "))));
    }

    // The order grid's date column shows the year too.
    void auftragsdatumGanzSichtbar()
    {
        Programmlauf lauf;
        lauf.erstellen();
        auto* grid = Dlg_KundenEdit->findChild<QTableView*>("DB_AuftragGrid");
        QVERIFY(grid);
        const int rand = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        const int braucht = grid->fontMetrics().horizontalAdvance(QStringLiteral("28.12.2024")) + rand;
        QVERIFY2(grid->columnWidth(2) >= braucht, qPrintable(QString::number(grid->columnWidth(2))));
        // And the three columns still share the grid as before.
        QCOMPARE(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2), 57 + 147 + 71);
    }

    // The order date's calendar shows all six weeks and its buttons below them.
    void kalenderGanzSichtbar()
    {
        Programmlauf lauf;
        lauf.erstellen();
        auto* datum = Dlg_AuftragEdit->findChild<kav::db::DBDateEdit*>("DBED_Auftragdatum");
        QVERIFY(datum);
        QWidget* popup = datum->kalenderFenster();
        popup->adjustSize();
        auslegen(popup);
        QCalendarWidget* kalender = datum->calendarWidget();
        QVERIFY(kalender->height() >= kalender->sizeHint().height());
        QVERIFY(kalender->width() >= kalender->sizeHint().width());
        for (QPushButton* b : popup->findChildren<QPushButton*>()) {
            QVERIFY2(b->geometry().top() > kalender->geometry().bottom(), qPrintable(b->text()));
            QVERIFY(b->width() >= b->fontMetrics().horizontalAdvance(b->text()));
        }
    }

private:
    // One home of its own and one empty database for every window looked at: a database
    // for each would cost a second apiece.
    std::optional<kavtest::TestHome> m_home;
};

QTEST_MAIN(TstBeschriftungen)
#include "tst_beschriftungen.moc"
