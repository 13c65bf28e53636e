#include "platform/window/ForwardWindow.h"

#include "platform/window/XcbCalls.h"

#include <QSocketNotifier>

#include <xkbcommon/xkbcommon.h>

namespace {

using XcbCalls::Reply;

// What _NET_ACTIVE_WINDOW calls a request from a pager: one the person made, which a window manager that
// prevents focus stealing lets through.
constexpr uint32_t kSourcePager = 2;

struct KeyboardMap {
    xcb_keycode_t first = 0;
    int perCode = 0;
    QList<xcb_keysym_t> keysyms;

    bool gives(xcb_keycode_t code, xcb_keysym_t keysym) const {
        const qsizetype at = qsizetype(code - first) * perCode;
        for (int column = 0; column < perCode && at + column < keysyms.size(); ++column)
            if (keysyms.at(at + column) == keysym) return true;
        return false;
    }
};

KeyboardMap keyboardMap(xcb_connection_t* x) {
    const xcb_setup_t* setup = xcb_get_setup(x);
    KeyboardMap map;
    map.first = setup->min_keycode;
    const Reply<xcb_get_keyboard_mapping_reply_t> reply(
        xcb_get_keyboard_mapping_reply(
            x, xcb_get_keyboard_mapping(x, map.first, uint8_t(setup->max_keycode - map.first + 1)), nullptr),
        &std::free);
    if (!reply) return map;
    map.perCode = reply->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
    map.keysyms =
        QList<xcb_keysym_t>(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(reply.get()));
    return map;
}

// The modifier that the key giving keysym sets (Num Lock's, Scroll Lock's); 0 for none.
uint16_t modifierOf(const xcb_get_modifier_mapping_reply_t& modifiers, const KeyboardMap& map,
                    xcb_keysym_t keysym) {
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(&modifiers);
    uint16_t mask = 0;
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int i = 0; i < modifiers.keycodes_per_modifier; ++i) {
            const xcb_keycode_t code = codes[modifier * modifiers.keycodes_per_modifier + i];
            if (code != 0 && map.gives(code, keysym)) mask |= uint16_t(1u << modifier);
        }
    return mask;
}

// A passive grab matches its modifiers exactly, so the key is grabbed once for each state the lock keys can
// be in: with Caps Lock, Num Lock or Scroll Lock on it must still come to us.
QList<uint16_t> lockStates(xcb_connection_t* x, const KeyboardMap& map) {
    QList<uint16_t> locks{XCB_MOD_MASK_LOCK};
    const Reply<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(x, xcb_get_modifier_mapping(x), nullptr), &std::free);
    if (modifiers)
        for (const xcb_keysym_t lockKey : {xcb_keysym_t(XKB_KEY_Num_Lock), xcb_keysym_t(XKB_KEY_Scroll_Lock)})
            if (const uint16_t mask = modifierOf(*modifiers, map, lockKey); mask && !locks.contains(mask))
                locks.append(mask);
    QList<uint16_t> states;
    for (uint32_t subset = 0; subset < (1u << locks.size()); ++subset) {
        uint16_t state = 0;
        for (qsizetype i = 0; i < locks.size(); ++i)
            if (subset & (1u << i)) state |= locks.at(i);
        if (!states.contains(state)) states.append(state);
    }
    return states;
}

} // namespace

ForwardWindow::ForwardWindow(uintptr_t window, const QString& homeKey,
                             const std::function<void(const QString& line)>& report, QObject* parent)
    : QObject(parent), m_window(uint32_t(window)) {
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    xcb_connection_t* x = m_connection;
    const xcb_screen_t* screen = xcb_connection_has_error(x) ? nullptr : XcbCalls::screenOf(x, screenNumber);
    m_root = screen ? screen->root : 0;
    if (m_root == 0) {
        xcb_disconnect(x);
        m_connection = nullptr;
        return;
    }
    m_clock = xcb_generate_id(x);
    const uint32_t clockEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(x, 0, m_clock, m_root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_EVENT_MASK, &clockEvents);
    m_clockAtom = XcbCalls::atom(x, "SELVORA_SERVER_TIME");
    if (!homeKey.isEmpty() && !grabHomeKey(homeKey)) report(QStringLiteral("Home key taken : ") + homeKey);
    xcb_flush(x);

    m_events = new QSocketNotifier(xcb_get_file_descriptor(x), QSocketNotifier::Read, this);
    connect(m_events, &QSocketNotifier::activated, this, &ForwardWindow::handleEvents);
    // The replies waited for above may have brought events along, which the notifier will not announce.
    handleEvents();
}

ForwardWindow::~ForwardWindow() {
    delete m_events;
    if (m_connection) xcb_disconnect(m_connection);
}

// False when another client holds the key in any lock state: then none of ours stay, so that the key never
// goes to one client with Num Lock on and to the other with it off.
bool ForwardWindow::grabHomeKey(const QString& name) {
    xcb_connection_t* x = m_connection;
    const xkb_keysym_t keysym = xkb_keysym_from_name(name.toUtf8().constData(), XKB_KEYSYM_NO_FLAGS);
    if (keysym == XKB_KEY_NoSymbol) return true;
    const KeyboardMap map = keyboardMap(x);
    QList<uint8_t> codes;
    for (int code = map.first; code <= xcb_get_setup(x)->max_keycode; ++code)
        if (map.gives(xcb_keycode_t(code), keysym)) codes.append(uint8_t(code));
    const QList<uint16_t> states = lockStates(x, map);

    QList<xcb_void_cookie_t> grabs;
    for (const uint8_t code : codes)
        for (const uint16_t state : states)
            grabs.append(
                xcb_grab_key_checked(x, 0, m_root, state, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool taken = false;
    for (const xcb_void_cookie_t grab : grabs)
        if (const Reply<xcb_generic_error_t> error(xcb_request_check(x, grab), &std::free); error)
            taken = taken || error->error_code == XCB_ACCESS;
    if (taken) {
        for (const uint8_t code : codes)
            for (const uint16_t state : states)
                xcb_ungrab_key(x, code, m_root, state);
        return false;
    }
    m_homeKeyCodes = codes;
    return true;
}

void ForwardWindow::bringForward() {
    if (!m_connection) return;
    activate(serverTime());
    handleEvents();
}

// A window manager that prevents focus stealing weighs a request by its time, and the focus itself ignores
// one older than its last change: the time must be the X server's own, now. An empty change of a property
// makes the server tell it.
uint32_t ForwardWindow::serverTime() {
    xcb_connection_t* x = m_connection;
    xcb_change_property(x, XCB_PROP_MODE_APPEND, m_clock, m_clockAtom, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(x);
    while (xcb_generic_event_t* event = xcb_wait_for_event(x)) {
        const Reply<xcb_generic_event_t> held(event, &std::free);
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->window == m_clock)
            return change->time;
        handleEvent(event);
    }
    return XCB_CURRENT_TIME;
}

void ForwardWindow::activate(uint32_t time) {
    xcb_connection_t* x = m_connection;
    if (XcbCalls::managerSupports(x, m_root, "_NET_ACTIVE_WINDOW")) {
        XcbCalls::askManager(x, m_root, m_window, "_NET_ACTIVE_WINDOW", {kSourcePager, time});
    } else {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(x, m_window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(x, XCB_INPUT_FOCUS_PARENT, m_window, time);
    }
    xcb_flush(x);
    emit asked();
}

void ForwardWindow::handleEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        handleEvent(event);
        std::free(event);
    }
}

// The grab hands the key to us alone, also while our own window has the focus: it never reaches the window's
// key handling, and the press's own time is the person's.
void ForwardWindow::handleEvent(const void* event) {
    if ((static_cast<const xcb_generic_event_t*>(event)->response_type & 0x7f) != XCB_KEY_PRESS) return;
    const auto* press = static_cast<const xcb_key_press_event_t*>(event);
    if (m_homeKeyCodes.contains(press->detail)) activate(press->time);
}
