/*
 * Acts as the source of an XDND drag from its own unmapped window. drop() takes XdndSelection at a
 * server timestamp, sends XdndEnter and XdndPosition and waits for XdndStatus. It then sends
 * XdndDrop and waits for XdndFinished. During both waits awaitMessage answers the target's
 * selection requests and records every target asked for. X errors are ignored by a handler set for
 * the whole process, so an X error does not end the process; a failure shows instead as a false
 * return or a passed deadline.
 */
#include "XdndSource.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#include <poll.h>

namespace {

// The newest protocol version; it sends the action with every position and the result with XdndFinished.
constexpr long kXdndVersion = 5;

int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

XdndSource::XdndSource(const QString& display) {
    XSetErrorHandler(ignoreXErrors);
    m_display = XOpenDisplay(display.toLocal8Bit().constData());
    if (!m_display) {
        m_error = QStringLiteral("cannot connect to X display %1").arg(display);
        return;
    }
    // Never mapped: a drag source needs a window only to own the selection and to be answered at.
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    // serverTime depends on this mask to receive the PropertyNotify caused by its own property
    // change.
    XSelectInput(m_display, m_window, PropertyChangeMask);
    XSync(m_display, False);
}

XdndSource::~XdndSource() {
    if (!m_display) return;
    if (m_window) XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
}

unsigned long XdndSource::atom(const char* name) {
    return XInternAtom(m_display, name, False);
}

QByteArray XdndSource::atomName(unsigned long atom) {
    if (atom == None) return QByteArrayLiteral("None");
    char* name = XGetAtomName(m_display, atom);
    // If the name cannot be fetched, the atom's decimal number is used so the log still names it.
    if (!name) return QByteArray::number(qulonglong(atom));
    const QByteArray text(name);
    XFree(name);
    return text;
}

int XdndSource::awareVersion(WindowId window) {
    if (!m_display) return 0;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, rest = 0;
    unsigned char* data = nullptr;
    int version = 0;
    // Only a single 32-bit item is accepted. Xlib returns format-32 data as longs, which is why it
    // is read as unsigned long.
    if (XGetWindowProperty(m_display, window, atom("XdndAware"), 0, 1, False, XA_ATOM, &type, &format, &items,
                           &rest, &data) == Success &&
        data && format == 32 && items == 1)
        version = int(*reinterpret_cast<unsigned long*>(data));
    // The reply buffer is freed even when the call failed or the shape was wrong.
    if (data) XFree(data);
    return version;
}

// Selection ownership and the drop's times must be real server times: targets stamp their conversions with
// the drop's time, and an owner turns down a conversion stamped before it took the selection.
unsigned long XdndSource::serverTime() {
    // Appending zero bytes leaves the property unchanged but still produces a PropertyNotify that
    // carries the server's time.
    const Atom stamp = atom("SELVORA_TEST_TIMESTAMP");
    XChangeProperty(m_display, m_window, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XFlush(m_display);
    XEvent event;
    // Blocks until that event arrives, with no deadline.
    XWindowEvent(m_display, m_window, PropertyChangeMask, &event);
    return event.xproperty.time;
}

bool XdndSource::sendMessage(WindowId target, const char* type, const long (&data)[5]) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = atom(type);
    event.xclient.format = 32;
    for (int i = 0; i < 5; ++i)
        event.xclient.data.l[i] = data[i];
    // A nonzero status only means the event could be sent, not that the target received it.
    const Status sent = XSendEvent(m_display, target, False, NoEventMask, &event);
    XFlush(m_display);
    if (!sent)
        m_error = QStringLiteral("XSendEvent of %1 to window 0x%2 failed").arg(type).arg(target, 0, 16);
    return sent != 0;
}

void XdndSource::answerSelectionRequest(const void* requestEvent) {
    const XSelectionRequestEvent& request = *static_cast<const XSelectionRequestEvent*>(requestEvent);
    m_requested.append(atomName(request.target));
    // Old clients name no property; the answer then goes to the property named like the target.
    Atom property = request.property != None ? request.property : request.target;
    const Atom uriList = atom("text/uri-list");
    // Requests for any other selection, and below for any other target, are refused by answering
    // with property None.
    if (request.selection != atom("XdndSelection")) {
        property = None;
    } else if (request.target == uriList) {
        XChangeProperty(m_display, request.requestor, property, uriList, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(m_data.constData()), int(m_data.size()));
    } else if (request.target == atom("TARGETS")) {
        // TARGETS is answered with this source's two targets, TARGETS itself and text/uri-list.
        const Atom targets[] = {atom("TARGETS"), uriList};
        XChangeProperty(m_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), 2);
    } else {
        property = None;
    }
    // Every request, refused or not, gets a SelectionNotify, so the requestor is never left
    // waiting.
    XEvent notify;
    std::memset(&notify, 0, sizeof notify);
    notify.xselection.type = SelectionNotify;
    notify.xselection.requestor = request.requestor;
    notify.xselection.selection = request.selection;
    notify.xselection.target = request.target;
    notify.xselection.property = property;
    notify.xselection.time = request.time;
    XSendEvent(m_display, request.requestor, False, NoEventMask, &notify);
    XFlush(m_display);
}

bool XdndSource::awaitMessage(const char* type, WindowId target, const QDeadlineTimer& deadline,
                              long (&data)[5]) {
    const Atom wanted = atom(type);
    for (;;) {
        // Events Xlib has already queued are drained first, because poll only reports data still
        // unread on the socket.
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            // Selection requests are answered whatever is awaited. Other events are dropped,
            // including messages of another type or from another window (l[0] is the sender).
            if (event.type == SelectionRequest) {
                answerSelectionRequest(&event.xselectionrequest);
            } else if (event.type == ClientMessage && event.xclient.message_type == wanted &&
                       WindowId(event.xclient.data.l[0]) == target) {
                for (int i = 0; i < 5; ++i)
                    data[i] = event.xclient.data.l[i];
                return true;
            }
        }
        // Between drains the loop polls the connection for the remaining time, capped at 50 ms and
        // never less than 1 ms; e.g. 30 ms left polls 30 ms, 2 s left polls 50 ms.
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("window 0x%1 sent no %2 in time; it asked the selection for: %3")
                          .arg(target, 0, 16)
                          .arg(QLatin1String(type))
                          .arg(m_requested.isEmpty() ? QStringLiteral("nothing")
                                                     : QString::fromLatin1(m_requested.join(", ")));
            return false;
        }
        pollfd p{ConnectionNumber(m_display), POLLIN, 0};
        ::poll(&p, 1, int(qBound(qint64(1), deadline.remainingTime(), qint64(50))));
    }
}

XdndSource::Outcome XdndSource::drop(WindowId target, const QPoint& onScreen, const QByteArray& uriList,
                                     int timeoutMs) {
    if (!isOpen()) return Outcome::Failed;
    // The state is reset so that targetPerformed and requestedTargets describe this drop only.
    m_data = uriList;
    m_requested.clear();
    m_performed = false;
    // Both waits share one deadline, so timeoutMs bounds the whole exchange.
    const QDeadlineTimer deadline(timeoutMs);

    const long time = long(serverTime());
    const Atom selection = atom("XdndSelection");
    XSetSelectionOwner(m_display, selection, m_window, Time(time));
    // XSetSelectionOwner reports nothing, so ownership is checked by reading the owner back.
    if (XGetSelectionOwner(m_display, selection) != m_window) {
        m_error = QStringLiteral("could not take the XdndSelection");
        return Outcome::Failed;
    }

    // In XdndEnter, l[1] holds the version in its top byte and l[2] the only offered type.
    const long source = long(m_window);
    // Three types or fewer travel in the message itself; no XdndTypeList is needed.
    if (!sendMessage(target, "XdndEnter", {source, kXdndVersion << 24, long(atom("text/uri-list")), 0, 0}))
        return Outcome::Failed;
    const long copy = long(atom("XdndActionCopy"));
    // The position packs x into the high 16 bits and y into the low; e.g. (300, 200) gives 300 <<
    // 16 | 200 = 19661000.
    if (!sendMessage(target, "XdndPosition",
                     {source, 0, (long(onScreen.x()) << 16) | (onScreen.y() & 0xffff), time, copy}))
        return Outcome::Failed;
    long status[5] = {};
    if (!awaitMessage("XdndStatus", target, deadline, status)) return Outcome::Failed;
    // Bit 0 of the status's l[1] means the target accepts. On refusal XdndLeave tells the target
    // to drop its drag state, and its result is ignored.
    if (!(status[1] & 1)) {
        sendMessage(target, "XdndLeave", {source, 0, 0, 0, 0});
        return Outcome::Refused;
    }

    // The drop carries the same server time at which the selection was taken, so conversions
    // stamped with it are not older than the ownership.
    if (!sendMessage(target, "XdndDrop", {source, 0, time, 0, 0})) return Outcome::Failed;
    long finished[5] = {};
    if (!awaitMessage("XdndFinished", target, deadline, finished)) return Outcome::Failed;
    // In XdndFinished, bit 0 of l[1] tells whether the target performed the drop.
    m_performed = (finished[1] & 1) != 0;
    return Outcome::Finished;
}
