#include "oberflaeche/anwendung.h"
#include "oberflaeche/boxpresenter.h"
#include "settings/appenvironment.h"
#include "settings/mandant.h"
#include "shell/instanceguard.h"
#include "shell/mainform.h"
#include "shell/plattform.h"
#include "shell/programm.h"
#include "shell/signalende.h"

int main(int argc, char* argv[])
{
    kav::shell::plattformWaehlen();
    kav::Anwendung app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kav::kAnwendungstitel));

    // Before any window or file: a second start only brings the first one to the front.
    kav::InstanceGuard guard;
    if (guard.start() == kav::InstanceGuard::Start::Weitere)
        return 0;

    int ergebnis = 0;
    {
        kav::shell::Programm programm;
        kav::shell::Signalende signale([&programm] { programm.beendenOhneFragen(); });
        programm.erstellen();
        // The start-up has loaded the database client library, and with it its handlers.
        signale.uebernehmen();
        guard.setNachVorne([] {
            if (FRM_Main)
                FRM_Main->zeigen();
        });
        ergebnis = programm.ausfuehren();
        guard.setNachVorne(nullptr);
        programm.herunterfahren();
    }
    FreeAppEnvironment();
    FreeMandantObjects();
    guard.freigeben();
    return ergebnis;
}
