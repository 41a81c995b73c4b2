#include "shell/programm.h"

#include "customers/auftragedit.h"
#include "customers/kundenedit.h"
#include "customers/kundenliste.h"
#include "customers/kundensuche.h"
#include "database/daba.h"
#include "database/fbclient.h"
#include "masterdata/brillenart.h"
#include "masterdata/dabaserveredit.h"
#include "masterdata/fassunghersteller.h"
#include "masterdata/fassunglinie.h"
#include "masterdata/fassungmodell.h"
#include "masterdata/glasbezeichnung.h"
#include "masterdata/glashersteller.h"
#include "masterdata/glasverguetung.h"
#include "masterdata/mandantedit.h"
#include "masterdata/nummernkreisedit.h"
#include "masterdata/personalisierung.h"
#include "oberflaeche/anwendung.h"
#include "oberflaeche/boxpresenter.h"
#include "oberflaeche/wartecursor.h"
#include "printing/druckvorschaudialog.h"
#include "printing/qrcode.h"
#include "shell/imagemodul.h"
#include "shell/infoform.h"
#include "shell/mainform.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QSet>
#include <QThread>
#include <QTimer>

namespace kav::shell {
namespace {

Q_LOGGING_CATEGORY(lcUnbeaufsichtigt, "kavelindras.signal")

// Nobody is there to answer: each box takes the answer of Escape and is only logged.
class UnbeaufsichtigteBoxen : public kav::BoxPresenter {
public:
    kav::Antwort zeige(const kav::Box& box) override
    {
        qCWarning(lcUnbeaufsichtigt).noquote() << box.titel << ":" << box.text.simplified();
        return box.abbruch;
    }
};

UnbeaufsichtigteBoxen g_unbeaufsichtigt;

// The hourglass while the database works.
kav::ui::DatenbankWartecursor g_wartecursor;

// Closes an open menu or else the topmost modal window: its own closing first (a dialog's
// close work, a box's Escape answer); a dialog that refuses is hidden as the shutdown hides
// the others. False when there was neither.
bool obersteSchliessen()
{
    if (QWidget* menue = QApplication::activePopupWidget()) {
        menue->close();
        return true;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    modal->close();
    if (modal->isVisible()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->hide();
    }
    return true;
}

} // namespace

Programm::Programm() : m_vorherigeWarteanzeige(kav::fb::setWarteanzeige(&g_wartecursor)) {}

Programm::~Programm()
{
    herunterfahren();
    kav::fb::setWarteanzeige(m_vorherigeWarteanzeige);
}

template <typename T>
T* Programm::anlegen(const char* name, T*& globale)
{
    auto objekt = std::make_unique<T>();
    // The global is in place before the creation handler runs: handlers reach one another
    // through the globals.
    globale = objekt.get();
    T* roh = objekt.get();
    m_protokoll.append(QLatin1Char('+') + QString::fromLatin1(name));
    m_objekte.push_back({QString::fromLatin1(name), std::move(objekt), [&globale, roh] {
                             if (globale == roh)
                                 globale = nullptr;
                         }});
    return roh;
}

template <typename T>
void Programm::dialog(const char* name, T*& globale)
{
    T* d = anlegen(name, globale);
    kav::geschuetzt([d] { d->FormCreate(); });
}

void Programm::erstellen()
{
    anlegen("Daba", Daba);
    anlegen("ImageModule", ImageModule);
    TFRM_Main* haupt = anlegen("FRM_Main", FRM_Main);
    kav::geschuetzt([haupt] { haupt->FormCreate(); });
    dialog("Dlg_MandantEdit", Dlg_MandantEdit);
    dialog("Dlg_NummernkreisEdit", Dlg_NummernkreisEdit);
    dialog("Dlg_Kundenliste", Dlg_Kundenliste);
    dialog("Dlg_KundenEdit", Dlg_KundenEdit);
    dialog("Dlg_KundenSuche", Dlg_KundenSuche);
    dialog("Dlg_DabaServerEdit", Dlg_DabaServerEdit);
    dialog("Dlg_Info", Dlg_Info);
    dialog("Dlg_AuftragEdit", Dlg_AuftragEdit);
    dialog("Dlg_FassungHersteller", Dlg_FassungHersteller);
    dialog("Dlg_GlasHersteller", Dlg_GlasHersteller);
    dialog("Dlg_Brillenart", Dlg_Brillenart);
    dialog("Dlg_Druckvorschau", Dlg_Druckvorschau);
    dialog("Dlg_QRCode", Dlg_QRCode);
    dialog("Dlg_GlasBezeichnung", Dlg_GlasBezeichnung);
    dialog("Dlg_GlasVerguetung", Dlg_GlasVerguetung);
    dialog("Dlg_FassungLinie", Dlg_FassungLinie);
    dialog("Dlg_FassungModell", Dlg_FassungModell);
    dialog("Dlg_Personalisierung", Dlg_Personalisierung);
}

int Programm::ausfuehren()
{
    if (!FRM_Main)
        return 1;
    // The main window alone ends the program, also while non-modal dialogs are open.
    QApplication::setQuitOnLastWindowClosed(false);
    QEventLoop schleife;
    QObject::connect(FRM_Main, &TFRM_Main::geschlossen, &schleife, &QEventLoop::quit);
    m_schleifenEbene = QThread::currentThread()->loopLevel() + 1;
    m_laeuft = true;
    FRM_Main->zeigen();
    if (m_endeVerlangt)
        QTimer::singleShot(0, FRM_Main, [this] { beendenOhneFragen(); });
    return schleife.exec();
}

void Programm::beendenOhneFragen()
{
    kav::setBoxPresenter(&g_unbeaufsichtigt);
    if (!FRM_Main)
        return;
    // Still starting: a box of the start-up closes now, the main window once the run begins.
    if (!m_laeuft) {
        m_endeVerlangt = true;
        obersteSchliessen();
        return;
    }
    // Closed already (the user's closing went on once its question box was gone).
    if (!FRM_Main->isVisible())
        return;
    // The main window closes from the program's own loop only: closing it from inside a
    // modal window's loop would pull the database from under that window's caller.
    if (!obersteSchliessen() && QThread::currentThread()->loopLevel() <= m_schleifenEbene) {
        FRM_Main->close();
        return;
    }
    QTimer::singleShot(10, FRM_Main, [this] { beendenOhneFragen(); });
}

void Programm::herunterfahren()
{
    // Most window sections share a few files: on a full or read-only disk each of them fails
    // with the same message, which is shown once.
    QSet<QString> gemeldet;
    while (!m_objekte.empty()) {
        Objekt o = std::move(m_objekte.back());
        m_objekte.pop_back();
        if (auto* fenster = qobject_cast<QWidget*>(o.objekt.get())) {
            // Hidden, not closed: a dialog that is open keeps its open status for the next start.
            fenster->hide();
            if (auto* d = qobject_cast<TFensterDialog*>(fenster)) {
                try {
                    d->FormDestroy();
                } catch (...) {
                    const QString meldung = kav::aktuelleFehlermeldung();
                    if (gemeldet.contains(meldung))
                        qWarning("%s", qPrintable(meldung));
                    else
                        kav::zeigeFehlermeldung(meldung);
                    gemeldet.insert(meldung);
                }
            }
        }
        o.objekt.reset();
        o.globaleLoeschen();
        m_protokoll.append(QLatin1Char('-') + o.name);
    }
}

} // namespace kav::shell
