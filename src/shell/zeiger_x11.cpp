#include "shell/zeiger_x11.h"

#include "oberflaeche/x11.h"

#include <QWindow>

namespace kav::shell {

namespace {

constexpr std::uint32_t kZiehen = 8;         // _NET_WM_MOVERESIZE_MOVE
constexpr std::uint32_t kZugAbbrechen = 11;  // _NET_WM_MOVERESIZE_CANCEL
constexpr std::uint32_t kQuelleProgramm = 1;

} // namespace

namespace {

bool tasteGehalten(xcb_connection_t* c)
{
    const xcb_screen_t* schirm = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const x11::Antwort<xcb_query_pointer_reply_t> zeiger(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, schirm->root), nullptr));
    return zeiger && (zeiger->mask & XCB_BUTTON_MASK_1) != 0;
}

// The request for the window manager's move of `fenster`: `art` starts or drops it, from
// the pointer at `anker`; none where the window manager does not offer it.
std::optional<xcb_client_message_event_t> zugAnfrage(xcb_connection_t* c, const QWindow* fenster, std::uint32_t art,
                                                     QPoint anker)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t zug = x11::atom(c, "_NET_WM_MOVERESIZE");
    if (!fenster || !x11::beantwortet(c, root, zug))
        return std::nullopt;
    xcb_client_message_event_t nachricht{};
    nachricht.response_type = XCB_CLIENT_MESSAGE;
    nachricht.format = 32;
    nachricht.window = static_cast<xcb_window_t>(fenster->winId());
    nachricht.type = zug;
    nachricht.data.data32[0] = std::uint32_t(anker.x());
    nachricht.data.data32[1] = std::uint32_t(anker.y());
    nachricht.data.data32[2] = art;
    nachricht.data.data32[3] = XCB_BUTTON_INDEX_1;
    nachricht.data.data32[4] = kQuelleProgramm;
    return nachricht;
}

void senden(xcb_connection_t* c, const xcb_client_message_event_t& nachricht)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&nachricht));
    xcb_flush(c);
}

} // namespace

std::optional<bool> linkeTasteGehalten()
{
    xcb_connection_t* c = x11::verbindung();
    if (!c)
        return std::nullopt;
    return tasteGehalten(c);
}

Zugbeginn fensterZugBeginnen(const QWindow* fenster, QPoint anker)
{
    xcb_connection_t* c = x11::verbindung();
    if (!c)
        return Zugbeginn::Unmoeglich;
    const std::optional<xcb_client_message_event_t> anfrage = zugAnfrage(c, fenster, kZiehen, anker);
    if (!anfrage)
        return Zugbeginn::Unmoeglich;
    // Asked last, right before the request, so that a release has the least time to slip in
    // between.
    if (!tasteGehalten(c))
        return Zugbeginn::Losgelassen;
    // The window manager takes the pointer over: the program lets go of it first.
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    senden(c, *anfrage);
    return Zugbeginn::Begonnen;
}

void fensterZugAbbrechen(const QWindow* fenster)
{
    xcb_connection_t* c = x11::verbindung();
    if (!c)
        return;
    if (const std::optional<xcb_client_message_event_t> anfrage = zugAnfrage(c, fenster, kZugAbbrechen, QPoint()))
        senden(c, *anfrage);
}

} // namespace kav::shell
