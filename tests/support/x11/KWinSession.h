#pragma once

#include "CompositorSession.h"

#include <QSize>

// KDE Plasma's compositor: KWin on its virtual backend, drawing with QPainter, XWayland on, on a session bus
// of its own. Programs on it see a KDE session.
class KWinSession : public CompositorSession {
  public:
    explicit KWinSession(QSize screen = QSize(1920, 1080));
};
