#pragma once

#include "oberflaeche/boxpresenter.h"

#include <QPoint>
#include <QString>
#include <cstdint>

class QWidget;

// The three message boxes of the program's own messages. Each is placed over the
// window that asks (its left, top, width and height), moved just far enough onto the free
// area of that window's screen where it would not lie wholly on the free area, so that its
// buttons can be reached, and waits for the user.

void Meldung_Info(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height,
                  const QString& Text);
void Meldung_Fehler(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height,
                    const QString& Text, const QString& Detail);
// True only when the user answers Yes; No, Escape, the close button and Enter give false.
bool Meldung_Frage(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height,
                   kav::Meldungsart DlgType, const QString& Text);

namespace kav::meldung {

// The program's boxes over the given window (its outer left, top, width and height).
void info(const QWidget* fenster, const QString& text);
bool frage(const QWidget* fenster, Meldungsart art, const QString& text);

// Top-left corner of a box over the given window: its centre less 150 across and 50 down,
// the halves cut toward zero. The corner as the rule gives it; a box that would not lie
// wholly on the free area is moved when it is shown, not here.
QPoint position(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

// Eight blanks, the text and two CR LF line breaks (information and question boxes).
QString infoText(const QString& text);

// The text, two CR LF line breaks and the detail (error box).
QString fehlerText(const QString& text, const QString& detail);

// The title of a box of the given kind.
QString titel(Meldungsart art);

} // namespace kav::meldung
