/*
 * Wraps one Xlib connection for tests. It finds a process's shown windows by _NET_WM_PID and reads
 * titles, geometry, frame extents and focus. It fakes keys and clicks through XTEST, sends pings
 * and close requests, and grabs screen pixels. All calls go through the connection opened in the
 * constructor, and most return empty or false when it failed, leaving a reason in m_error.
 * Property reads share one pattern: ask for a fixed number of 32-bit items, accept only that
 * shape, and free what Xlib returned.
 */
#include "XClient.h"

#include <QDeadlineTimer>
#include <QThread>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstring>
#include <poll.h>

namespace {

// Windows come and go under our feet (that is what the tests watch for); Xlib's default handler would end the
// test process on the first BadWindow. Calls report failure through their return values instead.
int ignoreXErrors(Display*, XErrorEvent*) {
    // Returning 0 lets the failing request's caller go on; the error itself is dropped.
    return 0;
}

// Qt takes a key release followed by a press of the same key with the same server time for auto-repeat. Keys
// typed a few milliseconds apart get distinct times, as a person's would.
constexpr int kKeyGapMs = 5;

// How long a window manager may keep a click to itself before it hands it on.
constexpr int kPointerFreeTimeoutMs = 10000;

// Window managers send this as the time of the close request; Qt does not look at it.
constexpr long kCurrentTime = CurrentTime;

} // namespace

XClient::XClient(const QString& display) {
    // Installed before connecting, and for the whole process, not just this connection.
    XSetErrorHandler(ignoreXErrors);
    m_display = XOpenDisplay(display.toLocal8Bit().constData());
    if (!m_display) {
        m_error = QStringLiteral("cannot connect to X display %1").arg(display);
        return;
    }
    // Answers to _NET_WM_PING go to the root window: Qt sends them to whoever listens for the root's
    // structure events (a window manager would catch them through its substructure redirect).
    XSelectInput(m_display, DefaultRootWindow(m_display), StructureNotifyMask);
    int event = 0, error = 0, major = 0, minor = 0;
    // Without XTEST the connection stays open but m_error is set, since key and click fake their
    // events through it.
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor))
        m_error = QStringLiteral("the X server on %1 lacks the XTEST extension").arg(display);
}

XClient::~XClient() {
    if (m_display) XCloseDisplay(m_display);
}

unsigned long XClient::atom(const char* name) {
    // With False the server creates the atom if it does not have it yet.
    return XInternAtom(m_display, name, False);
}

QSize XClient::screenSize() const {
    // Size of the default screen in pixels; an empty size when not connected.
    if (!m_display) return {};
    return QSize(DisplayWidth(m_display, DefaultScreen(m_display)),
                 DisplayHeight(m_display, DefaultScreen(m_display)));
}

QList<XClient::WindowId> XClient::shownWindowsOf(qint64 pid) {
    QList<WindowId> found;
    // Starts at the root and goes at most kFrameDepth levels down, so a client inside a window
    // manager's frame can still be reached.
    if (m_display) collectShownWindowsOf(pid, DefaultRootWindow(m_display), kFrameDepth, found);
    return found;
}

// A shown child whose _NET_WM_PID equals pid is collected and not searched further. Any other
// shown child is searched while depth is above 1. Unmapped children and everything under them are
// skipped.
void XClient::collectShownWindowsOf(qint64 pid, WindowId under, int depth, QList<WindowId>& found) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window that vanished since it was listed ends this branch quietly, because X errors are
    // ignored.
    if (!XQueryTree(m_display, under, &root, &parent, &children, &count)) return;
    // Interned once per level, not once per child.
    const Atom pidAtom = atom("_NET_WM_PID");
    for (unsigned int i = 0; i < count; ++i) {
        if (!isShown(children[i])) continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, rest = 0;
        unsigned char* data = nullptr;
        bool owned = false;
        // Reads one CARDINAL; a missing or wrong-typed property leaves owned false.
        if (XGetWindowProperty(m_display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &rest, &data) == Success &&
            data && format == 32 && items == 1) {
            // Format 32 properties come back as longs, whatever the platform's width.
            owned = qint64(*reinterpret_cast<unsigned long*>(data)) == pid;
        }
        // Xlib allocates data for any returned property, so it is freed whether it matched or not.
        if (data) XFree(data);
        if (owned)
            found.append(children[i]);
        else if (depth > 1)
            collectShownWindowsOf(pid, children[i], depth - 1, found);
    }
    if (children) XFree(children);
}

std::optional<QMargins> XClient::frameProperty(WindowId window) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, rest = 0;
    unsigned char* data = nullptr;
    std::optional<QMargins> extents;
    // Stays nullopt unless all four values came back, which tells a missing property from one
    // holding zeros.
    if (m_display &&
        XGetWindowProperty(m_display, window, atom("_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL, &type,
                           &format, &items, &rest, &data) == Success &&
        data && format == 32 && items == 4) {
        const auto* values = reinterpret_cast<unsigned long*>(data);
        // _NET_FRAME_EXTENTS holds left, right, top, bottom, while QMargins takes left, top,
        // right, bottom, hence indices 0, 2, 1, 3. For example, 1, 1, 22, 4 becomes QMargins(1,
        // 22, 1, 4).
        extents = QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
    }
    if (data) XFree(data);
    return extents;
}

QMargins XClient::frameExtents(WindowId window) {
    // A window without the property reads as zero margins, the same as a frameless one.
    return frameProperty(window).value_or(QMargins());
}

// Reads one WINDOW-typed value, and any other shape gives nullopt. It does not check the
// connection, so its callers do that first.
std::optional<XClient::WindowId> XClient::windowProperty(WindowId on, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, rest = 0;
    unsigned char* data = nullptr;
    std::optional<WindowId> found;
    if (XGetWindowProperty(m_display, on, atom(name), 0, 1, False, XA_WINDOW, &type, &format, &items, &rest,
                           &data) == Success &&
        data && format == 32 && items == 1)
        found = WindowId(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return found;
}

bool XClient::windowManagerRuns() {
    if (!m_display) return false;
    const std::optional<WindowId> manager =
        windowProperty(DefaultRootWindow(m_display), "_NET_SUPPORTING_WM_CHECK");
    // The manager check: the root names a window, and that window names itself in the same
    // property. A property left behind by a manager that has exited therefore does not count.
    return manager && *manager && windowProperty(*manager, "_NET_SUPPORTING_WM_CHECK") == manager;
}

bool XClient::windowManagerAnswersFrameRequests(int timeoutMs) {
    if (!m_display) return false;
    const Window root = DefaultRootWindow(m_display);
    // An unmapped probe window. The manager's answer is _NET_FRAME_EXTENTS set on it.
    const Window probe = XCreateSimpleWindow(m_display, root, 0, 0, 100, 100, 0, 0, 0);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = atom("_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    // A request that reaches openbox while it still sets itself up is dropped, so it is sent again until
    // one is answered.
    bool answered = false;
    const QDeadlineTimer deadline(timeoutMs);
    // Checks every 10 ms and sends on every tenth round, the first included, so roughly every 100
    // ms. A 5000 ms budget allows about 50 requests.
    for (int poll = 0; !(answered = frameProperty(probe).has_value()) && !deadline.hasExpired(); ++poll) {
        if (poll % 10 == 0) {
            // Sent to the root with the substructure masks, so the window manager, which redirects
            // the root's substructure, receives it.
            XSendEvent(m_display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
            XFlush(m_display);
        }
        QThread::msleep(10);
    }
    // The probe is destroyed whether or not an answer came.
    XDestroyWindow(m_display, probe);
    XFlush(m_display);
    return answered;
}

bool XClient::isShown(WindowId window) {
    XWindowAttributes attributes;
    if (!m_display || !XGetWindowAttributes(m_display, window, &attributes)) return false;
    // Viewable means mapped with every ancestor mapped, so a mapped window inside an unmapped
    // frame is not shown.
    return attributes.map_state == IsViewable;
}

QString XClient::title(WindowId window) {
    if (!m_display) return {};
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, rest = 0;
    unsigned char* data = nullptr;
    QString text;
    // Asks for up to 1024 32-bit units, so at most 4096 bytes, of _NET_WM_NAME as UTF-8. Otherwise
    // it falls back to WM_NAME read as Latin-1.
    if (XGetWindowProperty(m_display, window, atom("_NET_WM_NAME"), 0, 1024, False, atom("UTF8_STRING"),
                           &type, &format, &items, &rest, &data) == Success &&
        data && format == 8) {
        text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(items));
    } else {
        char* name = nullptr;
        if (XFetchName(m_display, window, &name) && name) {
            text = QString::fromLatin1(name);
            XFree(name);
        }
    }
    if (data) XFree(data);
    return text;
}

QRect XClient::geometry(WindowId window) {
    XWindowAttributes attributes;
    if (!m_display || !XGetWindowAttributes(m_display, window, &attributes)) return {};
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child))
        return {};
    const int border = attributes.border_width;
    // The translated origin lies inside the border, so the border is taken off it and added twice
    // to the size. For example, a 100x50 window at (10,20) with a border of 2 gives
    // QRect(8,18,104,54).
    return QRect(x - border, y - border, attributes.width + 2 * border, attributes.height + 2 * border);
}

std::optional<XClient::WindowId> XClient::activeWindow() {
    if (!m_display) return std::nullopt;
    // nullopt only when the root has no such property of the right shape. A property holding 0
    // comes back as 0.
    return windowProperty(DefaultRootWindow(m_display), "_NET_ACTIVE_WINDOW");
}

bool XClient::focus(WindowId window) {
    if (!m_display) return false;
    XSetInputFocus(m_display, window, RevertToPointerRoot, CurrentTime);
    // The sync makes the server handle the focus request before it is read back, so the check sees
    // its result.
    XSync(m_display, False);
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focused, &revert);
    if (focused != window) {
        m_error = QStringLiteral("window 0x%1 did not take the keyboard focus").arg(window, 0, 16);
        return false;
    }
    return true;
}

bool XClient::hasFocus(WindowId window) {
    if (!m_display) return false;
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focused, &revert);
    // The focus may sit on a child the toolkit made; the root window's parent is none.
    while (focused != 0 && focused != PointerRoot && focused != window) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        // A window gone during the climb ends it as not focused.
        if (!XQueryTree(m_display, focused, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        focused = parent;
    }
    // Window 0 never counts as focused, even though the climb also stops at 0.
    return focused == window && window != 0;
}

int XClient::keycodeFor(const QString& keysymName, bool* needsShift) {
    *needsShift = false;
    // Takes keysym names such as "Return" or "a"; an unknown name gives NoSymbol.
    const KeySym sym = XStringToKeysym(keysymName.toLatin1().constData());
    if (sym == NoSymbol) {
        m_error = QStringLiteral("no keysym is named %1").arg(keysymName);
        return 0;
    }
    const KeyCode code = XKeysymToKeycode(m_display, sym);
    if (code == 0) {
        m_error = QStringLiteral("no key of the X keyboard gives %1").arg(keysymName);
        return 0;
    }
    *needsShift =
        XkbKeycodeToKeysym(m_display, code, 0, 0) != sym && XkbKeycodeToKeysym(m_display, code, 0, 1) == sym;
    return code;
}

// Parts are split on "+". Every part but the last is a modifier: ctrl, shift, alt and super map to
// their left keys, and any other name is taken as a keysym. The last part is the key. For example,
// "ctrl+A" holds Control_L and, since A needs shift, Shift_L around one press of that key.
bool XClient::key(const QString& combo) {
    if (!m_display) return false;
    static const QList<std::pair<QString, QString>> modifierNames = {
        {QStringLiteral("ctrl"), QStringLiteral("Control_L")},
        {QStringLiteral("shift"), QStringLiteral("Shift_L")},
        {QStringLiteral("alt"), QStringLiteral("Alt_L")},
        {QStringLiteral("super"), QStringLiteral("Super_L")},
    };
    const QStringList parts = combo.split(QLatin1Char('+'));
    QList<int> modifiers;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        QString name = parts[i];
        for (const auto& [alias, keysym] : modifierNames) {
            if (name.compare(alias, Qt::CaseInsensitive) == 0) name = keysym;
        }
        bool unused = false;
        const int code = keycodeFor(name, &unused);
        if (!code) return false;
        modifiers.append(code);
    }
    bool needsShift = false;
    const int code = keycodeFor(parts.last(), &needsShift);
    if (!code) return false;
    if (needsShift) {
        bool unused = false;
        const int shift = keycodeFor(QStringLiteral("Shift_L"), &unused);
        if (!shift) return false;
        // Shift is not pressed twice when the combo already names it.
        if (!modifiers.contains(shift)) modifiers.append(shift);
    }

    // Modifiers go down in order and come up in reverse, around one press and release of the key.
    for (const int m : modifiers)
        XTestFakeKeyEvent(m_display, unsigned(m), True, CurrentTime);
    XTestFakeKeyEvent(m_display, unsigned(code), True, CurrentTime);
    XTestFakeKeyEvent(m_display, unsigned(code), False, CurrentTime);
    for (auto m = modifiers.crbegin(); m != modifiers.crend(); ++m)
        XTestFakeKeyEvent(m_display, unsigned(*m), False, CurrentTime);
    XSync(m_display, False);
    // The gap comes after the sync, so it falls between this combo reaching the server and the
    // next one.
    QThread::msleep(kKeyGapMs);
    return true;
}

// Moves the real pointer to the point in root coordinates and clicks button 1 there. Whatever is
// on top at that point receives the click, which may be a window manager's frame.
bool XClient::click(WindowId window, const QPoint& at) {
    if (!m_display) return false;
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), at.x(), at.y(), &x, &y,
                               &child)) {
        m_error = QStringLiteral("window 0x%1 is gone").arg(window, 0, 16);
        return false;
    }
    Window root = 0, under = 0;
    int homeX = 0, homeY = 0, inX = 0, inY = 0;
    unsigned int buttons = 0;
    const bool known = XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &under, &homeX, &homeY,
                                     &inX, &inY, &buttons);
    const int screen = DefaultScreen(m_display);
    XTestFakeMotionEvent(m_display, screen, x, y, CurrentTime);
    XTestFakeButtonEvent(m_display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, Button1, False, CurrentTime);
    XSync(m_display, False);
    // A window manager holds a press on a client (the pointer frozen under its grab) until it has focused and
    // raised the client, and then replays it where the pointer is by then: the pointer stays until nobody
    // holds it, which also means the client has had the press and the release.
    const bool delivered = waitUntilPointerFree();
    // The pointer goes back to where it was before, when that could be read.
    if (known) XTestFakeMotionEvent(m_display, screen, homeX, homeY, CurrentTime);
    XSync(m_display, False);
    return delivered;
}

// Unlike click, this sends a synthetic press and release straight to the window with XSendEvent,
// so no window manager sees them. The pointer is only warped there.
bool XClient::sendClick(WindowId window, const QPoint& at) {
    if (!m_display) return false;
    XWarpPointer(m_display, None, window, 0, 0, 0, 0, at.x(), at.y());
    for (const int type : {ButtonPress, ButtonRelease}) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(m_display);
        event.xbutton.subwindow = None;
        event.xbutton.time = CurrentTime;
        event.xbutton.x = at.x();
        event.xbutton.y = at.y();
        event.xbutton.same_screen = True;
        event.xbutton.button = Button1;
        // The release carries Button1Mask, since a real event's state is the one from before the
        // event.
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        if (!XSendEvent(m_display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
                        &event)) {
            m_error = QStringLiteral("cannot send a click to window 0x%1").arg(window, 0, 16);
            return false;
        }
    }
    XSync(m_display, False);
    return true;
}

// Our own grab on the root succeeds only when no other client holds the pointer, and it is let go
// at once. Retries every 5 ms for up to 10 s.
bool XClient::waitUntilPointerFree() {
    QDeadlineTimer deadline(kPointerFreeTimeoutMs);
    for (;;) {
        const int result = XGrabPointer(m_display, DefaultRootWindow(m_display), False, 0, GrabModeAsync,
                                        GrabModeAsync, None, None, CurrentTime);
        if (result == GrabSuccess) {
            XUngrabPointer(m_display, CurrentTime);
            XSync(m_display, False);
            return true;
        }
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("another client still held the pointer %1 ms after a click")
                          .arg(kPointerFreeTimeoutMs);
            return false;
        }
        QThread::msleep(kKeyGapMs);
    }
}

bool XClient::offersProtocol(WindowId window, const char* protocol) {
    const Atom wanted = atom(protocol);
    Atom* offered = nullptr;
    int count = 0;
    bool found = false;
    // A window without WM_PROTOCOLS counts as not offering the protocol. Callers check the
    // connection first.
    if (XGetWMProtocols(m_display, window, &offered, &count)) {
        for (int i = 0; i < count; ++i)
            found = found || offered[i] == wanted;
        XFree(offered);
    }
    if (!found)
        m_error = QStringLiteral("window 0x%1 does not list %2 in WM_PROTOCOLS")
                      .arg(window, 0, 16)
                      .arg(QLatin1String(protocol));
    return found;
}

bool XClient::ping(WindowId window, int timeoutMs) {
    if (!m_display || !offersProtocol(window, "_NET_WM_PING")) return false;
    const Atom protocols = atom("WM_PROTOCOLS");
    const Atom pingAtom = atom("_NET_WM_PING");
    // The answer carries our request back unchanged; the serial tells it from an earlier, late one.
    const long serial = ++m_pingSerial;
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    // Layout of _NET_WM_PING: l[0] the ping atom, l[1] a time, l[2] the window. l[3] is otherwise
    // unused and carries the serial here.
    event.xclient.data.l[0] = long(pingAtom);
    event.xclient.data.l[1] = kCurrentTime; // the program may take this for the server's time
    event.xclient.data.l[2] = long(window);
    event.xclient.data.l[3] = serial;
    // With an empty event mask the event goes to the client that created the window.
    if (!XSendEvent(m_display, window, False, NoEventMask, &event)) {
        m_error = QStringLiteral("XSendEvent to window 0x%1 failed").arg(window, 0, 16);
        return false;
    }
    XFlush(m_display);

    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Drains every queued event and drops the rest. The answer reaches this connection through
        // the StructureNotifyMask on the root set in the constructor.
        while (XPending(m_display)) {
            XEvent answer;
            XNextEvent(m_display, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                answer.xclient.data.l[0] == long(pingAtom) && answer.xclient.data.l[3] == serial)
                return true;
        }
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("window 0x%1 did not answer _NET_WM_PING within %2 ms")
                          .arg(window, 0, 16)
                          .arg(timeoutMs);
            return false;
        }
        // Waits on the connection's socket for at least 1 ms and at most 50 ms, so the loop
        // neither spins nor sleeps far past the deadline.
        pollfd p{ConnectionNumber(m_display), POLLIN, 0};
        ::poll(&p, 1, int(qBound(qint64(1), deadline.remainingTime(), qint64(50))));
    }
}

bool XClient::requestClose(WindowId window) {
    if (!m_display || !offersProtocol(window, "WM_DELETE_WINDOW")) return false;
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(atom("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = kCurrentTime;
    // Success means the event was sent, not that the window closed. The sync pushes it out before
    // returning.
    const Status sent = XSendEvent(m_display, window, False, NoEventMask, &event);
    XSync(m_display, False);
    if (!sent) m_error = QStringLiteral("XSendEvent to window 0x%1 failed").arg(window, 0, 16);
    return sent != 0;
}

QImage XClient::grab(const QRect& area) {
    if (!m_display) return {};
    // Clips to the screen first, since XGetImage fails on an area outside the root. An area wholly
    // off screen gives a null image.
    const QRect cut = area.intersected(QRect(QPoint(0, 0), screenSize()));
    if (cut.isEmpty()) return {};
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), cut.x(), cut.y(),
                              unsigned(cut.width()), unsigned(cut.height()), AllPlanes, ZPixmap);
    if (!image) return {};
    QImage result(cut.size(), QImage::Format_RGB32);
    // Shifts the mask down to its lowest set bit and scales that field to 0..255. For example, red
    // mask 0xF800 with field 31 gives 255, and with field 16 gives 131.
    const auto channel = [](unsigned long pixel, unsigned long mask) -> int {
        if (!mask) return 0;
        while (!(mask & 1)) {
            mask >>= 1;
            pixel >>= 1;
        }
        return int((pixel & mask) * 255 / mask);
    };
    for (int y = 0; y < cut.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < cut.width(); ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            line[x] = qRgb(channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                           channel(pixel, image->blue_mask));
        }
    }
    // XDestroyImage frees the pixel data as well; result has its own copy.
    XDestroyImage(image);
    return result;
}
