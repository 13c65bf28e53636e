#pragma once

#include <QDeadlineTimer>
#include <QSize>

#include <cstdint>

struct xcb_connection_t;

// What the window manager will add around a fixed-size top-level window of that client size (title bar and
// borders), asked before our window is shown so that the start position counts it from the first frame on.
// A window manager that follows the desktop's window-manager conventions answers a frame request for a window
// that is not yet mapped; without one (a bare X server, a session without X) the frame is zero, which is also
// what the window gets there. The request goes out before the application object is made, so that the window
// manager answers while the program starts instead of while it waits.
class WindowFrame {
  public:
    // Sends the request, if a window manager that takes frame requests runs.
    explicit WindowFrame(QSize clientSize);
    ~WindowFrame();
    WindowFrame(const WindowFrame&) = delete;
    WindowFrame& operator=(const WindowFrame&) = delete;

    // The window manager's answer; waits for it only as long as is left of the time it may take, counted
    // from the request.
    QSize frame();

  private:
    void close();

    xcb_connection_t* m_connection = nullptr;
    uint32_t m_probe = 0;
    uint32_t m_extentsAtom = 0;
    QDeadlineTimer m_deadline;
    QSize m_frame{0, 0};
};
