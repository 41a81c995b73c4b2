#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// The program's own questions to the X server, beside the toolkit's, on the toolkit's
// connection.
namespace kav::x11 {

// None off the xcb platform: the offscreen one may offer an X11 interface of its own too,
// but only windows on the xcb platform are the X server's.
xcb_connection_t* verbindung();

// xcb's replies are malloc'ed.
struct Freigeben {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Antwort = std::unique_ptr<T, Freigeben>;

// XCB_ATOM_NONE where the name is unknown.
xcb_atom_t atom(xcb_connection_t* c, const char* name);

// The running window manager lists `anfrage` among what it answers (_NET_SUPPORTED).
bool beantwortet(xcb_connection_t* c, xcb_window_t root, xcb_atom_t anfrage);

} // namespace kav::x11
