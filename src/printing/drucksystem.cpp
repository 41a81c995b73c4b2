#include "printing/drucksystem.h"

#include "basis/fehler.h"

#include <QElapsedTimer>
#include <QPrintEngine>
#include <QPrinter>

#include <cups/cups.h>

namespace kav::druck {
namespace {

constexpr int VerbindenMs = 2000;
// Each wait for the server; libcups rounds it up to whole seconds.
constexpr double AntwortSekunden = 1.5;

// The toolkit keeps the print dialog's job options under this engine key.
constexpr auto CupsOptionen = QPrintEngine::PrintEnginePropertyKey(0xfe00);

int nichtWeiterWarten(http_t*, void*) { return 0; }

class Verbindung {
public:
    Verbindung()
    {
        QElapsedTimer uhr;
        uhr.start();
        int abbrechen = 0;
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, VerbindenMs, &abbrechen);
        m_zeitUm = !m_http && uhr.elapsed() >= VerbindenMs - 100;
        if (m_http)
            httpSetTimeout(m_http, AntwortSekunden, nichtWeiterWarten, nullptr);
    }
    ~Verbindung()
    {
        if (m_http)
            httpClose(m_http);
    }
    Verbindung(const Verbindung&) = delete;
    Verbindung& operator=(const Verbindung&) = delete;

    http_t* http() const { return m_http; }
    // The connection neither came nor was refused in time.
    bool zeitUm() const { return m_zeitUm; }

private:
    http_t* m_http = nullptr;
    bool m_zeitUm = false;
};

QString keineAntwort() { return QStringLiteral("Das Drucksystem (%1) antwortet nicht.").arg(druckserver()); }

} // namespace

QString druckserver()
{
    const QString server = QString::fromUtf8(cupsServer());
    if (server.startsWith(QLatin1Char('/')))
        return server;
    return QStringLiteral("%1:%2").arg(server).arg(ippPort());
}

void drucksystemPruefen()
{
    const Verbindung v;
    if (v.zeitUm())
        throw Fehler(keineAntwort());
    if (!v.http())
        return;
    ipp_t* antwort = cupsDoRequest(v.http(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    if (antwort) {
        ippDelete(antwort);
        return;
    }
    // An HTTP answer, even a refusal, is an answer.
    if (httpGetStatus(v.http()) == HTTP_STATUS_ERROR)
        throw Fehler(keineAntwort());
}

int auftragSenden(const Druckauftrag& auftrag)
{
    // A queue's instance ("Buero/Entwurf") is a set of options on the client, not a queue.
    const QByteArray warteschlange = auftrag.drucker.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray name = auftrag.name.toUtf8();
    const auto abgelehnt = [&](const QString& grund) {
        return Fehler(QStringLiteral("Der Drucker „%1“ hat den Druckauftrag nicht angenommen: %2").arg(auftrag.drucker, grund));
    };
    // The print system's own words; a wait given up leaves none worth showing.
    const auto grund = [] {
        const QString text = QString::fromUtf8(cupsLastErrorString());
        return cupsLastError() == IPP_STATUS_ERROR_INTERNAL || text.isEmpty() ? keineAntwort() : text;
    };

    const Verbindung v;
    if (!v.http())
        throw abgelehnt(v.zeitUm() ? keineAntwort() : QStringLiteral("Das Drucksystem (%1) ist nicht erreichbar.").arg(druckserver()));

    cups_option_t* optionen = nullptr;
    int anzahl = cupsAddOption("media", auftrag.papier.key().toUtf8().constData(), 0, &optionen);
    if (auftrag.kopien > 1)
        anzahl = cupsAddIntegerOption("copies", auftrag.kopien, anzahl, &optionen);
    for (qsizetype i = 0; i + 1 < auftrag.optionen.size(); i += 2)
        anzahl = cupsAddOption(auftrag.optionen[i].toUtf8().constData(), auftrag.optionen[i + 1].toUtf8().constData(), anzahl, &optionen);
    const int id = cupsCreateJob(v.http(), warteschlange.constData(), name.constData(), anzahl, optionen);
    cupsFreeOptions(anzahl, optionen);
    if (id == 0)
        throw abgelehnt(grund());

    const bool gesendet = cupsStartDocument(v.http(), warteschlange.constData(), id, name.constData(), CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE
                          && cupsWriteRequestData(v.http(), auftrag.pdf.constData(), size_t(auftrag.pdf.size())) == HTTP_STATUS_CONTINUE
                          && cupsFinishDocument(v.http(), warteschlange.constData()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (!gesendet) {
        const QString warum = grund();
        // What the server holds of it would print unfinished.
        cupsCancelJob2(v.http(), warteschlange.constData(), id, 0);
        throw abgelehnt(warum);
    }
    return id;
}

QStringList auftragsOptionen(const QPrinter& drucker)
{
    const QStringList alle = drucker.printEngine()->property(CupsOptionen).toStringList();
    QStringList optionen;
    for (qsizetype i = 0; i + 1 < alle.size(); i += 2) {
        // One page, on the paper the job names.
        static const QStringList ohne{QStringLiteral("page-ranges"), QStringLiteral("page-set"), QStringLiteral("media"),
                                      QStringLiteral("PageSize"), QStringLiteral("PageRegion")};
        if (ohne.contains(alle[i]))
            continue;
        optionen << alle[i] << alle[i + 1];
    }
    return optionen;
}

} // namespace kav::druck
