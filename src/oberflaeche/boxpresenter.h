#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

// Every modal box of the program is described here and handed to one presenter. The
// program shows real message boxes; tests install a presenter that records and answers.

namespace kav {

// The message kinds with the numbers the question box takes as its kind.
enum class Meldungsart : int {
    Warnung = 0,
    Fehler = 1,
    Information = 2,
    Bestaetigung = 3,
    Eigene = 4,  // no icon, the application title
};

enum class Antwort { Ok, Ja, Nein };

struct BoxKnopf {
    Antwort antwort;
    QString text;
    bool operator==(const BoxKnopf&) const = default;
};

struct Box {
    Meldungsart art = Meldungsart::Eigene;
    QString titel;
    QString text;
    QList<BoxKnopf> knoepfe;
    Antwort standard = Antwort::Ok;  // Enter
    Antwort abbruch = Antwort::Ok;   // Escape and the title bar's close button
    std::optional<QPoint> position;  // the frame's top-left corner; none lets the toolkit place it
    QRect ueber;                     // the window the box belongs to, as its caller gave it
};

class BoxPresenter {
public:
    virtual ~BoxPresenter() = default;
    // Shows the box modally and returns the user's answer.
    virtual Antwort zeige(const Box& box) = 0;
};

// The title every box of kind Eigene and the application's error box carry.
inline constexpr char kAnwendungstitel[] = "kavelindras";

// A button with its German caption: "OK", "&Ja", "&Nein".
BoxKnopf knopf(Antwort antwort);

// Installs a presenter (nullptr: the real message boxes again) and returns the one before.
// The presenter is not owned.
BoxPresenter* setBoxPresenter(BoxPresenter* presenter);

// Shows a box through the installed presenter.
Antwort zeigeBox(const Box& box);

} // namespace kav
