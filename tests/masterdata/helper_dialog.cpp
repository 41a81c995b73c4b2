/*
 * Gives the dialog tests a tenant home of their own and widget helpers that act as the user would.
 * DialogUmgebung frees the global environment and tenant objects before setting the tenant number
 * and creating its folder, and frees pick lists, tenant objects and environment again on
 * destruction, so the next test starts empty. The widget helpers find children by object name.
 */
#include "helper_dialog.h"

#include "settings/appenvironment.h"
#include "settings/mandant.h"
#include "settings/picklist.h"
#include "settings/textcodec.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

namespace kavtest {

DialogUmgebung::DialogUmgebung(int mandant) : m_mandant(mandant)
{
    FreeAppEnvironment();
    FreeMandantObjects();
    // The number is narrowed to one byte here, while the folder paths below use the int as given.
    GetMandant()->MandantData.MandantNummer = static_cast<std::uint8_t>(mandant);
    QDir().mkpath(mandantordner());
}

DialogUmgebung::~DialogUmgebung()
{
    Freigeben_Picklisten();
    FreeMandantObjects();
    FreeAppEnvironment();
}

QString DialogUmgebung::mandantordner() const
{
    return home.appDataPath() + QStringLiteral("M%1/").arg(m_mandant);
}

QString DialogUmgebung::datenbankordner() const
{
    return home.documentsPath() + QStringLiteral("M%1/").arg(m_mandant);
}

QString DialogUmgebung::mainIni() const { return home.appDataPath() + QStringLiteral("SELVARIN.INI"); }

void klicke(QWidget* dialog, const char* knopf)
{
    auto* b = dialog->findChild<QAbstractButton*>(QLatin1String(knopf));
    // On failure QVERIFY2 returns only from this helper, with the button name as message, so a
    // caller goes on unless it checks QTest::currentTestFailed().
    QVERIFY2(b, knopf);
    // A hidden button fails too, since a user could not click it.
    QVERIFY2(b->isVisible(), knopf);
    QTest::mouseClick(b, Qt::LeftButton);
}

void tippe(QWidget* dialog, const char* feld, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(feld));
    QVERIFY2(edit, feld);
    edit->clear();
    // QTest types ASCII only; other characters come in as the input method would.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, c.toLatin1());
        else
            edit->insert(c);
    }
}

QString feldtext(QWidget* dialog, const char* feld)
{
    auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(feld));
    // A missing field gives a marker text naming the field instead of failing, so the caller's
    // QCOMPARE shows which name was wrong.
    return edit ? edit->text() : QStringLiteral("(kein Feld %1)").arg(QLatin1String(feld));
}

QString dateitext(const QString& pfad)
{
    return kav::text::fromWindows1252(readBytes(pfad));
}

} // namespace kavtest
