#include "shell/zeiger_x11.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace kav::shell {

namespace {

xcb_connection_t* verbindung()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// xcb's replies are malloc'ed.
struct Freigeben {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Antwort = std::unique_ptr<T, Freigeben>;

constexpr std::uint32_t kZugAbbrechen = 11;  // _NET_WM_MOVERESIZE_CANCEL
constexpr std::uint32_t kQuelleProgramm = 1;

} // namespace

std::optional<bool> linkeTasteGehalten()
{
    xcb_connection_t* c = verbindung();
    if (!c)
        return std::nullopt;
    const xcb_screen_t* schirm = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const Antwort<xcb_query_pointer_reply_t> zeiger(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, schirm->root), nullptr));
    if (!zeiger)
        return std::nullopt;
    return (zeiger->mask & XCB_BUTTON_MASK_1) != 0;
}

void fensterZugAbbrechen(const QWindow* fenster)
{
    xcb_connection_t* c = verbindung();
    if (!c || !fenster)
        return;
    const auto id = static_cast<xcb_window_t>(fenster->winId());
    static constexpr char name[] = "_NET_WM_MOVERESIZE";
    const Antwort<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr));
    const Antwort<xcb_get_geometry_reply_t> lage(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE || !lage)
        return;
    xcb_client_message_event_t nachricht{};
    nachricht.response_type = XCB_CLIENT_MESSAGE;
    nachricht.format = 32;
    nachricht.window = id;
    nachricht.type = atom->atom;
    nachricht.data.data32[2] = kZugAbbrechen;
    nachricht.data.data32[3] = XCB_BUTTON_INDEX_1;
    nachricht.data.data32[4] = kQuelleProgramm;
    xcb_send_event(c, 0, lage->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&nachricht));
    xcb_flush(c);
}

} // namespace kav::shell
