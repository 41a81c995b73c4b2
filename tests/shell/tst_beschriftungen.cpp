#include "customers/auftragedit.h"
#include "customers/kundenedit.h"
#include "helper_shell.h"
#include "oberflaeche/aussehen.h"
#include "oberflaeche/dbcontrols.h"
#include "settings/appenvironment.h"
#include "shell/mainform.h"
#include "testsupport/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QMap>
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
#include <tuple>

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
    // A caption broken into lines must fit its area in height as well.
    const auto umbrochen = [&melden](const QWidget* w, const QString& text, const QRect& flaeche) {
        const QRect braucht = w->fontMetrics().boundingRect(QRect(flaeche.topLeft(), QSize(flaeche.width(), 10000)),
                                                            Qt::AlignHCenter | Qt::TextWordWrap, text);
        if (braucht.width() > flaeche.width())
            melden(w, text, braucht.width(), flaeche.width());
        if (braucht.height() > flaeche.height())
            melden(w, text + QStringLiteral(" (Höhe)"), braucht.height(), flaeche.height());
    };
    for (QLabel* l : fenster->findChildren<QLabel*>()) {
        if (l->text().isEmpty() || !l->pixmap().isNull() || l->textFormat() == Qt::RichText)
            continue;
        const int rand = 2 * l->margin() + std::max(l->indent(), 0);
        if (l->wordWrap()) {
            umbrochen(l, l->text(), l->contentsRect().adjusted(0, 0, -rand, -2 * l->margin()));
            continue;
        }
        const int hat = l->contentsRect().width() - rand;
        const int braucht = textbreite(l, l->text());
        if (braucht > hat)
            melden(l, l->text(), braucht, hat);
    }
    for (QAbstractButton* b : fenster->findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty() || !b->icon().isNull())
            continue;
        if (auto* flach = qobject_cast<kav::ui::FlacherKnopf*>(b)) {
            umbrochen(b, b->text(), flach->beschriftungsflaeche());
            continue;
        }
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

// A control's caption: a label's text, a button's caption, a group's title.
QString beschriftung(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->pixmap().isNull() ? l->text() : QString();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return {};
}

// Captions drawn smaller than their window's font, and command buttons side by side whose
// captions differ in size.
QStringList verkleinert(QWidget* fenster)
{
    QStringList aus;
    const int normal = QFontInfo(fenster->font()).pixelSize();
    QMap<std::tuple<const QWidget*, QString, bool>, QList<const QAbstractButton*>> reihen;
    for (const QWidget* w : fenster->findChildren<QWidget*>()) {
        const QString text = beschriftung(w);
        if (text.isEmpty())
            continue;
        const int groesse = QFontInfo(w->font()).pixelSize();
        if (groesse < normal)
            aus << QStringLiteral("%1 \"%2\": %3 px < %4 px").arg(w->objectName(), text).arg(groesse).arg(normal);
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
            auto* p = qobject_cast<const QPushButton*>(b);
            reihen[{b->parentWidget(), QString::fromLatin1(b->metaObject()->className()), p && p->isFlat()}] << b;
        }
    }
    for (const auto& reihe : std::as_const(reihen)) {
        const int erste = QFontInfo(reihe.first()->font()).pixelSize();
        for (const QAbstractButton* b : reihe)
            if (QFontInfo(b->font()).pixelSize() != erste)
                aus << QStringLiteral("%1 \"%2\": %3 px, %4 \"%5\": %6 px")
                           .arg(reihe.first()->objectName(), reihe.first()->text())
                           .arg(erste)
                           .arg(b->objectName(), b->text())
                           .arg(QFontInfo(b->font()).pixelSize());
    }
    return aus;
}

// Where a button's picture shows its caption: the box around every pixel that differs
// clearly from the button's face.
QRect tinte(QWidget* knopf)
{
    const QImage bild = knopf->grab().toImage();
    const QColor grund = bild.pixelColor(0, 0);
    QRect umriss;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QColor c = bild.pixelColor(x, y);
            if (std::abs(c.red() - grund.red()) + std::abs(c.green() - grund.green()) + std::abs(c.blue() - grund.blue()) > 90)
                umriss |= QRect(x, y, 1, 1);
        }
    return umriss;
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

    // Every caption is drawn at its window's font or larger; buttons side by side alike.
    void normaleSchrift_data() { nichtsAbgeschnitten_data(); }
    void normaleSchrift()
    {
        QFETCH(QString, name);
        Programmlauf lauf;
        QVERIFY(QFile::exists(kavtest::datenbankM1()) || kavtest::leereDatenbankM1());
        lauf.erstellen();
        QWidget* w = fenster(name);
        QVERIFY(w);
        auslegen(w);
        const QStringList kleiner = verkleinert(w);
        QVERIFY2(kleiner.isEmpty(), qPrintable(kleiner.join(QStringLiteral("; "))));
    }

    // A caption too long for one line is drawn on two, whole, where the button is tall enough.
    void zweizeiligGezeichnet_data()
    {
        QTest::addColumn<QString>("knopf");
        QTest::newRow("QR-Code für Brillenpass") << QStringLiteral("BTN_QRCode");
        QTest::newRow("Glaswerte übernehmen") << QStringLiteral("BTN_GlaswerteUebernehmen");
    }
    void zweizeiligGezeichnet()
    {
        QFETCH(QString, knopf);
        Programmlauf lauf;
        QVERIFY(QFile::exists(kavtest::datenbankM1()) || kavtest::leereDatenbankM1());
        lauf.erstellen();
        auto* b = Dlg_AuftragEdit->findChild<QPushButton*>(knopf);
        QVERIFY(b);
        const QRect umriss = tinte(b);
        const QString wo = QStringLiteral("%1, %2, %3 x %4 in %5 x %6")
                               .arg(umriss.x()).arg(umriss.y()).arg(umriss.width()).arg(umriss.height())
                               .arg(b->width()).arg(b->height());
        // Two lines are taller than one line's ascent and descent.
        QVERIFY2(umriss.height() > b->fontMetrics().height(), qPrintable(wo));
        // Nothing runs into an edge, where the button would cut it.
        QVERIFY2(umriss.left() > 0 && umriss.right() < b->width() - 1, qPrintable(wo));
        QVERIFY2(umriss.top() > 0 && umriss.bottom() < b->height() - 1, qPrintable(wo));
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
        auto* datum = Dlg_AuftragEdit->findChild<kav::ui::DBDateEdit*>("DBED_Auftragdatum");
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
