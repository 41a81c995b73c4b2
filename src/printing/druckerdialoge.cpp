#include "printing/druckerdialoge.h"

#include <QCoreApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace kav::druck {
namespace {

QPrinter* g_drucker = nullptr;
Druckerdialoge g_echt;
Druckerdialoge* g_aktuell = &g_echt;

} // namespace

QPrinter& Drucker()
{
    if (!g_drucker) {
        g_drucker = new QPrinter(QPrinter::HighResolution);
        // A QPrinter must not outlive the application's print support.
        qAddPostRoutine([] {
            delete g_drucker;
            g_drucker = nullptr;
        });
    }
    return *g_drucker;
}

bool Druckerdialoge::drucken(QPrinter& drucker, QWidget* eltern, int erste, int letzte, bool bereich, int& von, int& bis)
{
    QPrintDialog dlg(&drucker, eltern);
    dlg.setMinMax(erste, letzte);
    dlg.setFromTo(erste, letzte);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, bereich);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    von = erste;
    bis = letzte;
    if (bereich && dlg.printRange() == QAbstractPrintDialog::PageRange) {
        von = dlg.fromPage();
        bis = dlg.toPage();
    }
    return true;
}

bool Druckerdialoge::einrichten(QPrinter& drucker, QWidget* eltern)
{
    QPageSetupDialog dlg(&drucker, eltern);
    return dlg.exec() == QDialog::Accepted;
}

Druckerdialoge& druckerdialoge() { return *g_aktuell; }

Druckerdialoge* setzeDruckerdialoge(Druckerdialoge* neu)
{
    Druckerdialoge* vorher = g_aktuell == &g_echt ? nullptr : g_aktuell;
    g_aktuell = neu ? neu : &g_echt;
    return vorher;
}

} // namespace kav::druck
