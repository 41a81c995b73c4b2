#include "printing/druckerdialoge.h"

#include "basis/fehler.h"
#include "printing/drucksystem.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace kav::druck {
namespace {

QPrinter* g_drucker = nullptr;
Druckerdialoge g_echt;
Druckerdialoge* g_aktuell = &g_echt;

// The toolkit's printer dialogs fill their paper choice with the queue's default paper and
// hand that back on OK, whatever paper the printer had. While a dialog runs, its paper choice
// shows the printer's paper; after OK the printer keeps that paper unless the user picked
// another. The print dialog's page choice is hidden where there is nothing to choose: the
// toolkit would offer the print system's own page selection in its place.
class PapierHalten : public QObject {
public:
    PapierHalten(QDialog& dlg, const QPrinter& drucker, bool seitenwahl)
        : m_dlg(dlg), m_papier(drucker.pageLayout().pageSize()), m_seitenwahl(seitenwahl)
    {
        qApp->installEventFilter(this);
    }
    ~PapierHalten() override { qApp->removeEventFilter(this); }
    PapierHalten(const PapierHalten&) = delete;
    PapierHalten& operator=(const PapierHalten&) = delete;

    void anwenden(QPrinter& drucker) const
    {
        if (m_papier.isValid() && !drucker.pageLayout().pageSize().isEquivalentTo(m_papier))
            drucker.setPageSize(m_papier);
    }

protected:
    bool eventFilter(QObject* objekt, QEvent* e) override
    {
        if (e->type() != QEvent::Show)
            return false;
        if (objekt == &m_dlg && !m_seitenwahl) {
            if (auto* bereich = m_dlg.findChild<QWidget*>(QStringLiteral("gbPrintRange")))
                bereich->hide();
        }
        auto* wahl = qobject_cast<QComboBox*>(objekt);
        if (wahl && wahl->objectName() == QLatin1String("pageSizeCombo") && gehoertZu(wahl))
            zeigen(wahl);
        return false;
    }

private:
    // Also in a window of its own, as the print dialog's properties.
    bool gehoertZu(const QObject* objekt) const
    {
        for (; objekt; objekt = objekt->parent())
            if (objekt == &m_dlg)
                return true;
        return false;
    }

    void zeigen(QComboBox* wahl)
    {
        if (m_papier.isValid()) {
            for (int i = 0; i < wahl->count(); ++i) {
                if (wahl->itemData(i).value<QPageSize>().isEquivalentTo(m_papier)) {
                    wahl->setCurrentIndex(i);
                    break;
                }
            }
        }
        // Only a pick by the user counts; the dialog's own settings come without it.
        connect(wahl, &QComboBox::activated, this, [this, wahl](int i) { m_papier = wahl->itemData(i).value<QPageSize>(); });
    }

    QDialog& m_dlg;
    QPageSize m_papier;
    bool m_seitenwahl;
};

// OK in the toolkit's dialogs looks the printer up again, waiting a minute at a time on a
// print server that has stopped answering since the dialog opened: the server is asked
// first, with short waits, and when it does not answer the dialog closes and says so.
template <class Dialog>
class Geprueft : public Dialog {
public:
    using Dialog::Dialog;

    void accept() override
    {
        try {
            drucksystemPruefen();
        } catch (const Fehler& f) {
            m_fehler = f.text();
            Dialog::reject();
            return;
        }
        Dialog::accept();
    }

    // Whether OK was pressed; throws when the print system did not answer it.
    bool bestaetigt()
    {
        const bool ok = Dialog::exec() == QDialog::Accepted;
        if (!m_fehler.isEmpty())
            throw Fehler(m_fehler);
        return ok;
    }

private:
    QString m_fehler;
};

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
    Geprueft<QPrintDialog> dlg(&drucker, eltern);
    dlg.setMinMax(erste, letzte);
    dlg.setFromTo(erste, letzte);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, bereich);
    PapierHalten papier(dlg, drucker, bereich);
    if (!dlg.bestaetigt())
        return false;
    papier.anwenden(drucker);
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
    Geprueft<QPageSetupDialog> dlg(&drucker, eltern);
    PapierHalten papier(dlg, drucker, false);
    if (!dlg.bestaetigt())
        return false;
    papier.anwenden(drucker);
    return true;
}

Druckerdialoge& druckerdialoge() { return *g_aktuell; }

Druckerdialoge* setzeDruckerdialoge(Druckerdialoge* neu)
{
    Druckerdialoge* vorher = g_aktuell == &g_echt ? nullptr : g_aktuell;
    g_aktuell = neu ? neu : &g_echt;
    return vorher;
}

} // namespace kav::druck
