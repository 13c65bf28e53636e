#pragma once

#include <QSize>

namespace WindowFrame {

// What the window manager will add around a fixed-size top-level window of that client size (title bar and
// borders), asked before our window is shown so that the start position counts it from the first frame on.
// A window manager that follows the desktop's window-manager conventions answers a frame request for a window
// that is not yet mapped; without one (a bare X server, a session without X) the frame is zero, which is also
// what the window gets there.
QSize aroundFixedWindow(QSize clientSize);

} // namespace WindowFrame
