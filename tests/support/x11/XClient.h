#pragma once

#include <QImage>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

struct _XDisplay;

// The test's own connection to an X display, doing what a person and a window manager would do there: find a
// program's windows, type on the real X keyboard (XTest) and ask a window to close with WM_DELETE_WINDOW.
// Xlib stays inside the .cpp file; its macros (None, Bool, KeyPress...) clash with Qt's names.
class XClient {
  public:
    using WindowId = unsigned long;

    explicit XClient(const QString& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool isOpen() const { return m_display != nullptr; }
    QSize screenSize() const;

    // Mapped top-level windows whose _NET_WM_PID is pid: children of the root window, or, where a window
    // manager has put them into frames, children of those frames.
    QList<WindowId> shownWindowsOf(qint64 pid);
    bool isShown(WindowId window);
    QString title(WindowId window);
    // Outer rectangle in screen coordinates; null when the window is gone.
    QRect geometry(WindowId window);
    // What the window manager drew around the window (_NET_FRAME_EXTENTS); empty margins without one.
    QMargins frameExtents(WindowId window);
    // A window manager that follows the desktop conventions is running on the display.
    bool windowManagerRuns();
    // The window manager answers a frame request (_NET_REQUEST_FRAME_EXTENTS) for a window not yet shown, as
    // the program asks it at start; one that has only just claimed the display may not do so yet.
    bool windowManagerAnswersFrameRequests(int timeoutMs);

    // The window the window manager names active (the root window's _NET_ACTIVE_WINDOW): 0 while it names
    // none, as XWayland's does while a Wayland window has the focus; nothing without the property.
    std::optional<WindowId> activeWindow();

    // Gives the window the keyboard focus, as a window manager would on a click; true once the server says
    // so.
    bool focus(WindowId window);
    // Whether the keyboard focus is on the window or inside it.
    bool hasFocus(WindowId window);
    // Presses and releases one key on the X keyboard, like xdotool's "key": a keysym name such as "Down",
    // "Next" or "numbersign", optionally with modifiers ("ctrl+Left", "shift+Tab"). Shift is added by itself
    // where the keysym sits on the shifted level of its key.
    bool key(const QString& combo);
    // Moves the pointer to a point of the window (relative to its top left corner), clicks the first mouse
    // button there and puts the pointer back, so that no hover (a tooltip, say) outlasts the click.
    bool click(WindowId window, const QPoint& at);
    // The same click sent to the window as events of its own, where the server's pointer does not reach it
    // (XWayland on a compositor without a pointer device); returns once the server has sent them.
    bool sendClick(WindowId window, const QPoint& at);

    // A round trip through the program's event loop (_NET_WM_PING): true once it has answered, and so has
    // read every event sent to it before, keys included.
    bool ping(WindowId window, int timeoutMs);

    // What a window manager sends when the user clicks the close box. False when the window does not take
    // WM_DELETE_WINDOW (a window manager would then kill the client) or is gone.
    bool requestClose(WindowId window);

    // A part of the screen as it is shown now; the area is cut to the screen.
    QImage grab(const QRect& area);

    QString lastError() const { return m_error; }

  private:
    // A window manager's frame may hold the client a few windows down.
    static constexpr int kFrameDepth = 3;
    void collectShownWindowsOf(qint64 pid, WindowId under, int depth, QList<WindowId>& found);
    unsigned long atom(const char* name);
    std::optional<QMargins> frameProperty(WindowId window);
    // A property of one window id on the window; nothing when it is missing or of another kind.
    std::optional<WindowId> windowProperty(WindowId on, const char* name);
    int keycodeFor(const QString& keysymName, bool* needsShift);
    bool offersProtocol(WindowId window, const char* protocol);
    bool waitUntilPointerFree();

    _XDisplay* m_display = nullptr;
    QString m_error;
    long m_pingSerial = 0;
};
