#include "platform/window/WindowFrame.h"

#include "platform/window/XcbCalls.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>

#include <cstdlib>
#include <poll.h>
#include <xcb/xcb.h>

namespace {

using XcbCalls::atom;
using XcbCalls::cardinals;

// A window manager that answers within this time, counted from the request, has answered; one that does not,
// never will.
constexpr int kAnswerTimeoutMs = 500;

// The window described as ours will be: a normal window that cannot be resized, which some window managers
// draw without the grip and the maximise button.
xcb_window_t createLikeMainWindow(xcb_connection_t* x, const xcb_screen_t* screen, QSize size) {
    const xcb_window_t window = xcb_generate_id(x);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(x, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, uint16_t(size.width()),
                      uint16_t(size.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_EVENT_MASK, &events);
    constexpr uint32_t kMinSize = 16, kMaxSize = 32;
    uint32_t hints[18] = {kMinSize | kMaxSize};
    hints[5] = hints[7] = uint32_t(size.width());
    hints[6] = hints[8] = uint32_t(size.height());
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                        32, 18, hints);
    const xcb_atom_t normal = atom(x, "_NET_WM_WINDOW_TYPE_NORMAL");
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, window, atom(x, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                        1, &normal);
    return window;
}

bool waitForProperty(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property, QDeadlineTimer deadline) {
    pollfd watch{xcb_get_file_descriptor(x), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            const bool answered = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                                  change->window == window && change->atom == property;
            std::free(event);
            if (answered) return true;
        }
        if (xcb_connection_has_error(x) || deadline.hasExpired()) return false;
        ::poll(&watch, 1, int(deadline.remainingTime()));
    }
}

} // namespace

WindowFrame::WindowFrame(QSize clientSize) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return;
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    xcb_connection_t* x = m_connection;
    if (xcb_connection_has_error(x)) {
        close();
        return;
    }
    const xcb_screen_t* screen = XcbCalls::screenOf(x, screenNumber);
    if (!screen || !XcbCalls::managerSupports(x, screen->root, "_NET_REQUEST_FRAME_EXTENTS")) {
        close();
        return;
    }

    m_probe = createLikeMainWindow(x, screen, clientSize);
    m_extentsAtom = atom(x, "_NET_FRAME_EXTENTS");
    XcbCalls::askManager(x, screen->root, m_probe, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_flush(x);
    m_deadline.setRemainingTime(kAnswerTimeoutMs);
}

WindowFrame::~WindowFrame() {
    close();
}

QSize WindowFrame::frame() {
    if (m_probe == 0) return m_frame;
    xcb_connection_t* x = m_connection;
    // The answer may have come before we listened for it; then the property is there already.
    QList<uint32_t> extents = cardinals(x, m_probe, m_extentsAtom, XCB_ATOM_CARDINAL);
    if (extents.size() != 4 && waitForProperty(x, m_probe, m_extentsAtom, m_deadline))
        extents = cardinals(x, m_probe, m_extentsAtom, XCB_ATOM_CARDINAL);
    // Left, right, top, bottom.
    if (extents.size() == 4) m_frame = QSize(int(extents[0] + extents[1]), int(extents[2] + extents[3]));
    close();
    return m_frame;
}

// The X server drops the probe window with the connection.
void WindowFrame::close() {
    if (!m_connection) return;
    xcb_disconnect(m_connection);
    m_connection = nullptr;
    m_probe = 0;
}
