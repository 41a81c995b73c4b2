#pragma once

#include <QPoint>

#include <optional>

class QWindow;

// The pointer as the X server sees it now, not as the queued events tell it: a window
// manager's move waits for a release, which may have happened before the program asked.
namespace kav::shell {

// Whether the left button is held; empty where there is no X server to ask.
std::optional<bool> linkeTasteGehalten();
// Asks the window manager to move `fenster` with the pointer, from `anker` on: the point the
// left button pressed, wherever the pointer has gone since. Only while the button is still
// held at the X server: a quick flick is released before its moves reach the program, and a
// window manager's move would then wait for a release long gone.
enum class Zugbeginn { Begonnen, Losgelassen, Unmoeglich };
Zugbeginn fensterZugBeginnen(const QWindow* fenster, QPoint anker);
// Asks the window manager to drop a move of `fenster` it may still be running; a window
// manager that already ended it with the release ignores this. Nothing without an X server.
void fensterZugAbbrechen(const QWindow* fenster);

} // namespace kav::shell
