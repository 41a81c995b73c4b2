/*
 * Builds and shows the program's message boxes. The widget helpers read a window's outer frame and
 * pass its left, top, width and height to the Meldung_ functions. Each of those fills a Box with
 * title, text, buttons, default and cancel answers, the corner from position and the asking window
 * from fenster, then hands it to zeigeBox, which waits for the answer.
 */
#include "oberflaeche/meldungen.h"

#include <QWidget>

#include <algorithm>
#include <limits>

namespace kav::meldung {
namespace {

// Far-off windows must not overflow; the value still goes to the box unclamped to the screen.
std::int32_t mitte(std::int32_t anfang, std::int32_t groesse, std::int32_t abzug)
{
    // The sum is taken in 64 bits and clamped to the 32-bit range, so a window near the edge of
    // that range gives the extreme value instead of wrapping; e.g. anfang 100, groesse 401, abzug
    // 150 gives 100 + 200 - 150 = 150.
    const std::int64_t wert = std::int64_t(anfang) + groesse / 2 - abzug;
    return std::int32_t(std::clamp<std::int64_t>(wert, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

const QString kZeilenumbruch = QStringLiteral("\r\n");

// The asking window, for finding the screen it lies on; none where its far edge is past
// what a screen position can be.
QRect fenster(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    // Width or height must be positive and the far edge must not pass the 32-bit maximum; e.g.
    // left 2147483000 with width 1000 fails, and the box then gets an empty rectangle.
    const auto passt = [](std::int64_t anfang, std::int64_t groesse) {
        return groesse > 0 && anfang + groesse <= std::numeric_limits<std::int32_t>::max();
    };
    return passt(left, width) && passt(top, height) ? QRect(left, top, width, height) : QRect();
}

Box okBox(Meldungsart art, const QRect& ueber, const QPoint& pos, const QString& text)
{
    Box box;
    box.art = art;
    box.titel = titel(art);
    box.text = text;
    box.knoepfe = {knopf(Antwort::Ok)};
    // With Ok the only button, it is also the default and the cancel answer, so Enter, Escape and
    // the close button all end the box with Ok.
    box.standard = Antwort::Ok;
    box.abbruch = Antwort::Ok;
    box.position = pos;
    box.ueber = ueber;
    return box;
}

} // namespace

void info(const QWidget* fenster, const QString& text)
{
    const QRect r = fenster->frameGeometry();
    Meldung_Info(r.x(), r.y(), r.width(), r.height(), text);
}

bool frage(const QWidget* fenster, Meldungsart art, const QString& text)
{
    const QRect r = fenster->frameGeometry();
    return Meldung_Frage(r.x(), r.y(), r.width(), r.height(), art, text);
}

QPoint position(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    // E.g. a window at 0, 0 of 800 by 600 gives the corner 250, 250.
    return {mitte(left, width, 150), mitte(top, height, 50)};
}

QString infoText(const QString& text)
{
    return QString(8, QLatin1Char(' ')) + text + kZeilenumbruch + kZeilenumbruch;
}

QString fehlerText(const QString& text, const QString& detail)
{
    return text + kZeilenumbruch + kZeilenumbruch + detail;
}

QString titel(Meldungsart art)
{
    switch (art) {
    case Meldungsart::Warnung: return QStringLiteral("Warnung");
    case Meldungsart::Fehler: return QStringLiteral("Fehler");
    case Meldungsart::Information: return QStringLiteral("Informationen");
    case Meldungsart::Bestaetigung: return QStringLiteral("Bestätigen");
    case Meldungsart::Eigene: break;
    }
    // A kind outside the five is shown as one of the program's own: no icon, its title.
    return QString::fromLatin1(kAnwendungstitel);
}

} // namespace kav::meldung

using namespace kav;

void Meldung_Info(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height,
                  const QString& Text)
{
    zeigeBox(meldung::okBox(Meldungsart::Information, meldung::fenster(Left, Top, Width, Height),
                            meldung::position(Left, Top, Width, Height), meldung::infoText(Text)));
}

void Meldung_Fehler(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height,
                    const QString& Text, const QString& Detail)
{
    zeigeBox(meldung::okBox(Meldungsart::Fehler, meldung::fenster(Left, Top, Width, Height),
                            meldung::position(Left, Top, Width, Height), meldung::fehlerText(Text, Detail)));
}

bool Meldung_Frage(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height,
                   Meldungsart DlgType, const QString& Text)
{
    Box box;
    box.art = DlgType;
    box.titel = meldung::titel(DlgType);
    box.text = meldung::infoText(Text);
    box.knoepfe = {knopf(Antwort::Ja), knopf(Antwort::Nein)};
    // No as both default and cancel answer keeps Enter, Escape and the close button from
    // confirming.
    box.standard = Antwort::Nein;
    box.abbruch = Antwort::Nein;
    box.position = meldung::position(Left, Top, Width, Height);
    box.ueber = meldung::fenster(Left, Top, Width, Height);
    return zeigeBox(box) == Antwort::Ja;
}
