#include "shell/zeiger_x11.h"

#include "oberflaeche/x11.h"

#include <QWindow>

namespace kav::shell {

namespace {

constexpr std::uint32_t kZugAbbrechen = 11;  // _NET_WM_MOVERESIZE_CANCEL
constexpr std::uint32_t kQuelleProgramm = 1;

} // namespace

std::optional<bool> linkeTasteGehalten()
{
    xcb_connection_t* c = x11::verbindung();
    if (!c)
        return std::nullopt;
    const xcb_screen_t* schirm = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const x11::Antwort<xcb_query_pointer_reply_t> zeiger(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, schirm->root), nullptr));
    if (!zeiger)
        return std::nullopt;
    return (zeiger->mask & XCB_BUTTON_MASK_1) != 0;
}

void fensterZugAbbrechen(const QWindow* fenster)
{
    xcb_connection_t* c = x11::verbindung();
    if (!c || !fenster)
        return;
    const auto id = static_cast<xcb_window_t>(fenster->winId());
    const xcb_atom_t zug = x11::atom(c, "_NET_WM_MOVERESIZE");
    const x11::Antwort<xcb_get_geometry_reply_t> lage(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (zug == XCB_ATOM_NONE || !lage)
        return;
    xcb_client_message_event_t nachricht{};
    nachricht.response_type = XCB_CLIENT_MESSAGE;
    nachricht.format = 32;
    nachricht.window = id;
    nachricht.type = zug;
    nachricht.data.data32[2] = kZugAbbrechen;
    nachricht.data.data32[3] = XCB_BUTTON_INDEX_1;
    nachricht.data.data32[4] = kQuelleProgramm;
    xcb_send_event(c, 0, lage->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&nachricht));
    xcb_flush(c);
}

} // namespace kav::shell
