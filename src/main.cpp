#include "settings/anwendung.h"
#include "settings/appenvironment.h"
#include "settings/boxpresenter.h"
#include "settings/instanceguard.h"
#include "settings/mandant.h"
#include "shell/mainform.h"
#include "shell/programm.h"

int main(int argc, char* argv[])
{
    kav::Anwendung app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kav::kAnwendungstitel));

    // Before any window or file: a second start only brings the first one to the front.
    kav::InstanceGuard guard;
    if (guard.start() == kav::InstanceGuard::Start::Weitere)
        return 0;

    int ergebnis = 0;
    {
        kav::shell::Programm programm;
        programm.erstellen();
        guard.setNachVorne([] {
            if (FRM_Main) {
                FRM_Main->showNormal();
                FRM_Main->raise();
                FRM_Main->activateWindow();
            }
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
