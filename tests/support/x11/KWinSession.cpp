#include "KWinSession.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>

KWinSession::KWinSession(QSize screen)
    : CompositorSession({.name = QStringLiteral("KWin"),
                         .packages = QStringLiteral("kwin-wayland and xwayland"),
                         .desktop = QStringLiteral("KDE"),
                         .screen = screen,
                         .sessionBus = true}) {
    // The installed kwin_wayland carries a file capability, which a container's bounding set may not hold:
    // then nobody, root included, may run it. A plain copy carries none, and KWin runs without it.
    const QString installed = QStandardPaths::findExecutable(QStringLiteral("kwin_wayland"));
    const QString copy = filePath(QStringLiteral("kwin_wayland"));
    if (installed.isEmpty() || !QFile::copy(installed, copy)) {
        fail(QStringLiteral("cannot copy kwin_wayland (is kwin-wayland installed?)"));
        return;
    }
    QProcessEnvironment environment;
    // Without a GPU, KWin's OpenGL is a software renderer, which costs far more processor time than QPainter.
    environment.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("Q"));
    // KWin ends with its session program.
    start({copy, QStringLiteral("--virtual"), QStringLiteral("--xwayland"), QStringLiteral("--socket"),
           QStringLiteral("wayland-0"), QStringLiteral("--width"), QString::number(screen.width()),
           QStringLiteral("--height"), QString::number(screen.height()),
           QStringLiteral("--exit-with-session"),
           (QStringList{sessionScript()} + kStayForTheSession).join(u' ')},
          environment);
}
