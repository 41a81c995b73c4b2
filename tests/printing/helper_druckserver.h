#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <thread>

namespace kavtest {

// Stands between the program and the private CUPS server on a port of its own: passes
// everything on, or takes connections and never answers, or is gone (connections refused),
// as a print server in a shop can be. Runs in a thread of its own, so it answers while the
// program waits in its one thread.
class Druckserver {
public:
    enum Art { Weiterleiten, Schweigen, Aus };

    explicit Druckserver(const QString& ziel);  // "host:port"
    ~Druckserver();
    Druckserver(const Druckserver&) = delete;
    Druckserver& operator=(const Druckserver&) = delete;

    QString adresse() const;
    // Returns once the new way holds, for the connections already open too.
    void setArt(Art art);

private:
    void lauf();

    int m_zielPort = 0;
    int m_port = 0;
    std::atomic<int> m_gewuenscht{Weiterleiten};
    std::atomic<int> m_gilt{Weiterleiten};
    std::atomic<bool> m_ende{false};
    std::thread m_faden;
};

struct Druckjob {
    int id = 0;
    QString drucker, titel;
};

// Waits until no job of the server is pending, then returns its finished jobs.
QList<Druckjob> fertigeJobs(const QString& server);

// Answers the next modal window of class `klasse` (e.g. "QPrintDialog") once it shows: runs
// `tun` with it. Returns at once; the answer waits for the window.
void antworte(const char* klasse, std::function<void(QWidget*)> tun);
// Whether an answer is still waiting for its window; drops it.
bool antwortOffen();

// As a user does it in the toolkit's printer dialogs: picks an entry of a choice box by
// typing its start, clicks a button or radio button by its object name.
void waehle(QWidget* dialog, const char* box, const QString& eintrag);
void klicke(QWidget* dialog, const char* knopf);
// Presses the dialog's OK button ("Drucken" in the print dialog).
void bestaetige(QWidget* dialog);

// Page size in points and rotation, as pdfinfo gives them.
struct PdfSeite {
    int breite = 0, hoehe = 0, drehung = 0, seiten = 0;
};
PdfSeite pdfSeite(const QString& pdf);

} // namespace kavtest
