#pragma once

namespace kav::shell {

// Before the application object exists: where the user has not chosen a platform
// (QT_QPA_PLATFORM unset) and an X display answers, the program runs on X11, Xwayland on a
// Wayland desktop included. Only there can it read and set where its windows lie; Qt would
// pick its native Wayland platform by itself.
void plattformWaehlen();

} // namespace kav::shell
