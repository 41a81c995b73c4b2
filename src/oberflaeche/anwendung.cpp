#include "oberflaeche/anwendung.h"

#include "basis/fehler.h"
#include "oberflaeche/boxpresenter.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

#include <memory>

namespace kav {
namespace {
Q_LOGGING_CATEGORY(lcFehler, "kavelindras.error")
}

QString fehlerboxText(const QString& meldung)
{
    if (!meldung.isEmpty() && meldung.back() > QLatin1Char('.'))
        return meldung + QLatin1Char('.');
    return meldung;
}

void zeigeFehlerbox(const QString& meldung)
{
    Box box;
    box.art = Meldungsart::Fehler;
    box.titel = QString::fromLatin1(kAnwendungstitel);
    box.text = fehlerboxText(meldung);
    box.knoepfe = {knopf(Antwort::Ok)};
    box.standard = Antwort::Ok;
    box.abbruch = Antwort::Ok;
    zeigeBox(box);
}

QString aktuelleFehlermeldung()
{
    try {
        throw;
    } catch (const Fehler& f) {
        return f.text();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

void zeigeAktuellenFehler() { zeigeFehlermeldung(aktuelleFehlermeldung()); }

void zeigeFehlermeldung(const QString& meldung)
{
    qCWarning(lcFehler).noquote() << meldung;
    // A handler that fails again while the box is open (a paint, a timer) must not pile
    // box upon box; that error stays in the log.
    static bool boxOffen = false;
    if (boxOffen)
        return;
    boxOffen = true;
    try {
        zeigeFehlerbox(meldung);
    } catch (...) {
        // Nothing is left to report a failing error box with; the message is in the log.
        qCCritical(lcFehler) << "the error box itself failed";
    }
    boxOffen = false;
}

bool qtUebersetzungLaden()
{
    auto uebersetzung = std::make_unique<QTranslator>();
    if (!uebersetzung->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(uebersetzung.get()))
        return false;
    uebersetzung.release()->setParent(qApp);  // lives as long as the application
    return true;
}

Anwendung::Anwendung(int& argc, char** argv) : QApplication(argc, argv) { qtUebersetzungLaden(); }

bool Anwendung::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Named apart in the log: the handler this came from needs its own guard.
        qCWarning(lcFehler) << "an error escaped its handler and unwound through Qt's event delivery, event type"
                            << int(event->type());
        zeigeAktuellenFehler();
        return true;
    }
}

} // namespace kav
