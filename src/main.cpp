#include "settings/anwendung.h"
#include "settings/boxpresenter.h"
#include "settings/instanceguard.h"

#include <QWidget>

int main(int argc, char* argv[])
{
    kav::Anwendung app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kav::kAnwendungstitel));

    kav::InstanceGuard guard;
    if (guard.start() == kav::InstanceGuard::Start::Weitere)
        return 0;

    int ergebnis = 0;
    {
        QWidget hauptfenster;
        hauptfenster.setWindowTitle(QString::fromLatin1(kav::kAnwendungstitel));
        guard.setNachVorne([&hauptfenster] {
            hauptfenster.showNormal();
            hauptfenster.raise();
            hauptfenster.activateWindow();
        });
        hauptfenster.show();
        ergebnis = app.exec();
        guard.setNachVorne(nullptr);
    }
    guard.freigeben();
    return ergebnis;
}
