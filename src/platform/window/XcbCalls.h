#pragma once

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <xcb/xcb.h>

// The few xcb round trips the window code makes, each answered or empty.
namespace XcbCalls {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

inline xcb_atom_t atom(xcb_connection_t* x, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(qstrlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

inline QList<uint32_t> cardinals(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property,
                                 xcb_atom_t type) {
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, property, type, 0, 1024), nullptr),
        &std::free);
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return QList<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// A window manager is running, not just its leftover property, and it takes the request named by protocol.
inline bool managerSupports(xcb_connection_t* x, xcb_window_t root, const char* protocol) {
    const xcb_atom_t check = atom(x, "_NET_SUPPORTING_WM_CHECK");
    const QList<uint32_t> manager = cardinals(x, root, check, XCB_ATOM_WINDOW);
    if (manager.isEmpty() || cardinals(x, manager.first(), check, XCB_ATOM_WINDOW) != manager) return false;
    return cardinals(x, root, atom(x, "_NET_SUPPORTED"), XCB_ATOM_ATOM).contains(atom(x, protocol));
}

// The screen the connection was opened on; none when the server does not have it.
inline const xcb_screen_t* screenOf(xcb_connection_t* x, int screenNumber) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    return screens.rem ? screens.data : nullptr;
}

// A request about window to the window manager, sent as the window manager standards ask: to the root window,
// for whoever redirects its children's structure.
inline void askManager(xcb_connection_t* x, xcb_window_t root, xcb_window_t window, const char* type,
                       std::initializer_list<uint32_t> data = {}) {
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = atom(x, type);
    std::copy(data.begin(), data.end(), request.data.data32);
    xcb_send_event(x, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
}

} // namespace XcbCalls
