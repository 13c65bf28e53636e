/*
 * Acts on the display as another program would, through its own Xlib connection and a tiny mapped
 * window: it sets the input focus, grabs a key on the root window, requests the PRIMARY selection
 * into a property of its window, and looks up keysyms. Failures go into m_error, and the method
 * returns false or an empty string. A process-wide X error handler swallows errors and records
 * BadAccess in a flag, which grabKey clears before its request and reads after it.
 */
#include "ForeignWindow.h"

#include <QDeadlineTimer>
#include <QThread>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr int kPollMs = 10;

// Global because an Xlib error handler gets no pointer back to an object; every ForeignWindow in
// the process shares it.
bool grabRefused = false;

// Selvora's windows come and go while the test runs; an error must not end the test process.
int ignoreXErrors(Display*, XErrorEvent* error) {
    // BadAccess is the server's answer when another client already holds the grab. Returning 0
    // lets Xlib carry on.
    if (error->error_code == BadAccess) grabRefused = true;
    return 0;
}

} // namespace

ForeignWindow::ForeignWindow(const QString& display) {
    // Installed before connecting and even if the connection fails; it replaces Xlib's default
    // handler, which exits the process.
    XSetErrorHandler(ignoreXErrors);
    m_display = XOpenDisplay(display.toLocal8Bit().constData());
    if (!m_display) {
        m_error = QStringLiteral("cannot connect to X display %1").arg(display);
        return;
    }
    // Out of the way of the program's window, which the tests click.
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 8, 8, 0, 0, 0);
    XMapWindow(m_display, m_window);
    // The sync makes the server create and map the window before any caller uses it.
    XSync(m_display, False);
}

ForeignWindow::~ForeignWindow() {
    if (!m_display) return;
    if (m_window) XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
}

bool ForeignWindow::takeFocus() {
    if (!isOpen()) return false;
    XSetInputFocus(m_display, m_window, RevertToPointerRoot, CurrentTime);
    // After the sync, the focus read back is the server's current answer, not a value Xlib kept
    // locally.
    XSync(m_display, False);
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focused, &revert);
    if (focused != m_window) {
        m_error = QStringLiteral("the foreign window did not take the keyboard focus");
        return false;
    }
    return true;
}

bool ForeignWindow::grabKey(const QString& keysymName) {
    if (!m_display) return false;
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keysymName.toLatin1().constData()));
    // 0 means no key of the current keyboard map gives that keysym.
    if (code == 0) {
        m_error = QStringLiteral("no key of the X keyboard gives %1").arg(keysymName);
        return false;
    }
    // The flag is cleared before the grab, and XSync makes the server process the grab and deliver
    // any error to the handler before the flag is read.
    grabRefused = false;
    XGrabKey(m_display, code, 0, DefaultRootWindow(m_display), False, GrabModeAsync, GrabModeAsync);
    XSync(m_display, False);
    if (grabRefused) m_error = QStringLiteral("another client holds %1").arg(keysymName);
    return !grabRefused;
}

QString ForeignWindow::primarySelection(int timeoutMs) {
    if (!isOpen()) return {};
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    const Atom target = XInternAtom(m_display, "SELVORA_TEST_PASTE", False);
    // Asks the owner to store the text as UTF8_STRING in the target property of this window; the
    // answer arrives as a SelectionNotify event.
    XConvertSelection(m_display, XA_PRIMARY, utf8, target, m_window, CurrentTime);
    XFlush(m_display);
    QDeadlineTimer deadline(timeoutMs);
    XEvent event;
    // Polls without blocking every 10 ms, taking only a SelectionNotify for this window off the
    // queue.
    while (!XCheckTypedWindowEvent(m_display, m_window, SelectionNotify, &event)) {
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("nobody answered for the primary selection within %1 ms").arg(timeoutMs);
            return {};
        }
        QThread::msleep(kPollMs);
    }
    // A property of None means the owner declined the conversion.
    if (event.xselection.property == 0) {
        m_error = QStringLiteral("the primary selection's owner gave no UTF-8 text");
        return {};
    }
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, rest = 0;
    unsigned char* data = nullptr;
    QString text;
    // The length is counted in 32-bit units, so at most 1<<20 × 4 = 4 MiB is read. Passing True
    // deletes the property once it has been read.
    if (XGetWindowProperty(m_display, m_window, target, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                           &items, &rest, &data) == Success &&
        data && format == 8)
        text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(items));
    else
        m_error = QStringLiteral("the primary selection came in a form the test does not read");
    // Freed on both paths, since data can be set even when the format is wrong.
    if (data) XFree(data);
    return text;
}

QString ForeignWindow::keysymName(int keycode) {
    if (!m_display) return {};
    // Group 0, level 0 is the keysym the key gives without modifiers. The key code is narrowed to
    // KeyCode before the lookup.
    const KeySym sym = XkbKeycodeToKeysym(m_display, KeyCode(keycode), 0, 0);
    const char* name = sym == NoSymbol ? nullptr : XKeysymToString(sym);
    return name ? QString::fromLatin1(name) : QString();
}
