#include "MutterSession.h"

#include <QProcessEnvironment>

MutterSession::MutterSession(QSize screen)
    : CompositorSession({.name = QStringLiteral("mutter"),
                         .packages = QStringLiteral("mutter and xwayland"),
                         .desktop = QStringLiteral("GNOME"),
                         .screen = screen,
                         .sessionBus = true}) {
    QProcessEnvironment environment;
    // The desktop's settings as their defaults, without a settings daemon to ask.
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    // mutter ends with the program it starts.
    start(QStringList{QStringLiteral("mutter"), QStringLiteral("--headless"), QStringLiteral("--wayland"),
                      QStringLiteral("--virtual-monitor"),
                      QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()), QStringLiteral("--"),
                      sessionScript()} +
              kStayForTheSession,
          environment);
}
