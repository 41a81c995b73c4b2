// The one piece of window placement that speaks X11 itself: asking the window manager,
// before it maps a window, which frame it will put around it; reading where it put the
// frame; asking it to put a mapped window elsewhere. Elsewhere (offscreen, no X server)
// there are no answers and the toolkit places windows alone.
#include "oberflaeche/fensterrahmen.h"
#include "oberflaeche/x11.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QWindow>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace kav {

namespace x11 {

xcb_connection_t* verbindung()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const Antwort<xcb_intern_atom_reply_t> a(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, false, std::uint16_t(std::strlen(name)), name), nullptr));
    return a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool beantwortet(xcb_connection_t* c, xcb_window_t root, xcb_atom_t anfrage)
{
    const Antwort<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, false, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!r || r->format != 32)
        return false;
    const auto* atome = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    const int n = xcb_get_property_value_length(r.get()) / int(sizeof(xcb_atom_t));
    return anfrage != XCB_ATOM_NONE && std::find(atome, atome + n, anfrage) != atome + n;
}

} // namespace x11

namespace {

using x11::Antwort;
using x11::atom;

constexpr int kAntwortMs = 1000;  // a busy window manager still answers well within this

// The window manager that left a request unanswered (fluxbox answers only for windows it
// manages already): it is not asked again.
xcb_window_t stummerFensterManager = XCB_WINDOW_NONE;
// The window manager that has answered for a window it did not manage yet.
xcb_window_t antwortenderFensterManager = XCB_WINDOW_NONE;

// The running window manager, by the window it announces itself with.
xcb_window_t fensterManager(xcb_connection_t* c, xcb_window_t root)
{
    const Antwort<xcb_get_property_reply_t> r(
        xcb_get_property_reply(
            c, xcb_get_property(c, false, root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) != int(sizeof(xcb_window_t)))
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
}

xcb_connection_t* verbindung(const QWidget* fenster)
{
    return fenster->isWindow() && fenster->windowHandle() ? x11::verbindung() : nullptr;
}

std::optional<QMargins> rahmenAusmass(xcb_connection_t* c, xcb_window_t w, xcb_atom_t ausmass)
{
    const Antwort<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, false, w, ausmass, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) != 4 * 4)
        return std::nullopt;
    // left, right, top, bottom
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

void rahmenErfragen(xcb_connection_t* c, xcb_window_t root, xcb_atom_t anfrage, xcb_window_t w)
{
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = anfrage;
    xcb_send_event(c, false, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&e));
}

// Whether the window manager announces frames for windows it does not manage yet (fluxbox
// does not), found out without waiting for an answer that may never come: it is asked once
// for a window of the program's own that is never shown, before the program shows its
// first window. Window managers handle requests in the order they come, so once a window
// shown after that is managed, the answer is there or will not come.
struct Probe {
    xcb_window_t manager = XCB_WINDOW_NONE;
    xcb_window_t fenster = XCB_WINDOW_NONE;
    QList<QPointer<QWindow>> schonGezeigt;  // shown before the question: no witness
};
Probe probe;

// The window manager has given the window a state, and it is on the screen.
bool verwaltet(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_atom_t zustand = atom(c, "WM_STATE");
    const Antwort<xcb_get_property_reply_t> z(
        xcb_get_property_reply(c, xcb_get_property(c, false, w, zustand, zustand, 0, 1), nullptr));
    const Antwort<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    return z && xcb_get_property_value_length(z.get()) >= 4 && a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

// A window of the program, other than `ausser`, shown after the question and managed now.
bool zeugeVerwaltet(xcb_connection_t* c, const QWidget* ausser)
{
    const QList<QWindow*> fenster = QGuiApplication::topLevelWindows();
    return std::any_of(fenster.cbegin(), fenster.cend(), [&](QWindow* f) {
        return f->isVisible() && f->handle() && f != ausser->windowHandle()
            && !probe.schonGezeigt.contains(QPointer<QWindow>(f)) && verwaltet(c, xcb_window_t(f->winId()));
    });
}

// Whether the window manager `manager` announces the frame of a window it does not manage
// yet; none while that is not known.
std::optional<bool> kuendigtAn(xcb_connection_t* c, xcb_window_t manager, xcb_atom_t ausmass, const QWidget* fenster)
{
    if (manager == antwortenderFensterManager)
        return true;
    if (manager == stummerFensterManager)
        return false;
    if (probe.manager != manager || probe.fenster == XCB_WINDOW_NONE)
        return std::nullopt;
    if (rahmenAusmass(c, probe.fenster, ausmass))
        antwortenderFensterManager = manager;
    else if (zeugeVerwaltet(c, fenster))
        stummerFensterManager = manager;
    else
        return std::nullopt;
    xcb_destroy_window(c, probe.fenster);
    probe = Probe();
    return manager == antwortenderFensterManager;
}

} // namespace

bool aufX11()
{
    return x11::verbindung() != nullptr;
}

std::optional<QMargins> angekuendigterRahmen(QWidget* fenster)
{
    xcb_connection_t* c = verbindung(fenster);
    if (!c)
        return std::nullopt;
    const xcb_window_t w = xcb_window_t(fenster->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t anfrage = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t ausmass = atom(c, "_NET_FRAME_EXTENTS");
    const xcb_window_t manager = fensterManager(c, root);
    if (manager == XCB_WINDOW_NONE || anfrage == XCB_ATOM_NONE || ausmass == XCB_ATOM_NONE
        || kuendigtAn(c, manager, ausmass, fenster) == false || !x11::beantwortet(c, root, anfrage))
        return std::nullopt;

    // The answer is the property set anew on the window: what an earlier showing left there
    // goes first.
    xcb_delete_property(c, w, ausmass);
    rahmenErfragen(c, root, anfrage, w);
    xcb_flush(c);

    const QDeadlineTimer frist(kAntwortMs);
    do {
        if (const std::optional<QMargins> rahmen = rahmenAusmass(c, w, ausmass)) {
            antwortenderFensterManager = manager;
            return rahmen;
        }
        QThread::msleep(1);
    } while (!frist.hasExpired());
    stummerFensterManager = manager;
    return std::nullopt;
}

void rahmenAnkuendigungErfragen()
{
    xcb_connection_t* c = x11::verbindung();
    if (!c || probe.fenster != XCB_WINDOW_NONE)
        return;
    const xcb_screen_t* bildschirm = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t manager = fensterManager(c, bildschirm->root);
    const xcb_atom_t anfrage = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (manager == XCB_WINDOW_NONE || manager == antwortenderFensterManager || manager == stummerFensterManager
        || !x11::beantwortet(c, bildschirm->root, anfrage))
        return;
    probe.manager = manager;
    probe.fenster = xcb_generate_id(c);
    for (QWindow* f : QGuiApplication::topLevelWindows())
        if (f->isVisible())
            probe.schonGezeigt << f;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe.fenster, bildschirm->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, bildschirm->root_visual, 0, nullptr);
    rahmenErfragen(c, bildschirm->root, anfrage, probe.fenster);
    xcb_flush(c);
}

std::optional<Gerahmt> gerahmt(QWidget* fenster, bool warten)
{
    xcb_connection_t* c = verbindung(fenster);
    if (!c)
        return std::nullopt;
    const xcb_window_t w = xcb_window_t(fenster->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (fensterManager(c, root) == XCB_WINDOW_NONE)
        return std::nullopt;
    const xcb_atom_t ausmass = atom(c, "_NET_FRAME_EXTENTS");
    const QDeadlineTimer frist(warten ? kAntwortMs : 0);
    do {
        // Managed, framed and on the screen. A borderless window may get no frame extents at
        // all (icewm).
        const std::optional<QMargins> rahmen = fenster->windowFlags().testFlag(Qt::FramelessWindowHint)
            ? rahmenAusmass(c, w, ausmass).value_or(QMargins())
            : rahmenAusmass(c, w, ausmass);
        if (rahmen && verwaltet(c, w)) {
            const Antwort<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
            const Antwort<xcb_translate_coordinates_reply_t> p(
                xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr));
            if (!g || !p)
                return std::nullopt;
            return Gerahmt{QRect(p->dst_x, p->dst_y, g->width, g->height), *rahmen};
        }
        if (warten)
            QThread::msleep(1);
    } while (!frist.hasExpired());
    return std::nullopt;
}

std::optional<QRect> xInnen(QWidget* fenster)
{
    xcb_connection_t* c = verbindung(fenster);
    if (!c)
        return std::nullopt;
    const xcb_window_t w = xcb_window_t(fenster->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const Antwort<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    const Antwort<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    const Antwort<xcb_translate_coordinates_reply_t> p(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr));
    if (!g || !p)
        return std::nullopt;
    return QRect(p->dst_x, p->dst_y, g->width, g->height);
}

void innenSetzen(QWidget* fenster, const QRect& innen)
{
    xcb_connection_t* c = verbindung(fenster);
    if (!c)
        return;
    const std::uint32_t werte[] = {std::uint32_t(innen.x()), std::uint32_t(innen.y()), std::uint32_t(innen.width()),
                                   std::uint32_t(innen.height())};
    xcb_configure_window(c, xcb_window_t(fenster->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         werte);
    xcb_flush(c);
}

} // namespace kav
