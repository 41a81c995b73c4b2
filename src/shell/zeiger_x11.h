#pragma once

#include <optional>

class QWindow;

// The pointer as the X server sees it now, not as the queued events tell it: a window
// manager's move waits for a release, which may have happened before the program asked.
namespace kav::shell {

// Whether the left button is held; empty where there is no X server to ask.
std::optional<bool> linkeTasteGehalten();
// Asks the window manager to drop a move of `fenster` it may still be running; a window
// manager that already ended it with the release ignores this. Nothing without an X server.
void fensterZugAbbrechen(const QWindow* fenster);

} // namespace kav::shell
