#pragma once

#include <functional>

class QWidget;

// Runs what the first frame does not need once the window has painted it, so that the person sees the window
// as early as it can be shown. The call comes from the event loop, after the frame has been handed to the
// display; a window that never paints never makes it.
void afterFirstFrame(QWidget& window, std::function<void()> then);
