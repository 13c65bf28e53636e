#pragma once

#include "CompositorSession.h"

#include <QSize>

// GNOME's compositor: mutter on its headless backend with one virtual monitor, XWayland on, on a session bus
// of its own. Programs on it see a GNOME session.
class MutterSession : public CompositorSession {
  public:
    explicit MutterSession(QSize screen = QSize(1920, 1080));
};
