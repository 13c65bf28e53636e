#include "platform/window/SessionPlatform.h"

#include <QtGlobal>

namespace SessionPlatform {

namespace {

bool isWaylandSession(const QByteArray& waylandDisplay, const QByteArray& sessionType) {
    return !waylandDisplay.isEmpty() || sessionType == "wayland";
}

} // namespace

QByteArray toForce(const QByteArray& qtPlatform, const QByteArray& waylandDisplay,
                   const QByteArray& sessionType, const QByteArray& x11Display) {
    if (!qtPlatform.isEmpty()) return {};
    // Without XWayland there is no X server to go to, and Qt's Wayland platform is better than none.
    if (!isWaylandSession(waylandDisplay, sessionType) || x11Display.isEmpty()) return {};
    // An X server that is gone or refuses us leaves Wayland, which Qt tries next instead of giving up.
    return QByteArrayLiteral("xcb;wayland");
}

bool triesX11First(const QByteArray& qtPlatform, const QByteArray& waylandDisplay,
                   const QByteArray& sessionType, const QByteArray& x11Display) {
    if (x11Display.isEmpty()) return false;
    // Qt's own choice puts Wayland first on a Wayland session and X first elsewhere; a list is tried in
    // order, and a platform may carry options after a colon ("xcb:foo").
    if (qtPlatform.isEmpty()) return !isWaylandSession(waylandDisplay, sessionType);
    const QByteArray first = qtPlatform.split(';').constFirst();
    return first.split(':').constFirst() == "xcb";
}

bool preferX11OnWayland() {
    const QByteArray waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    const QByteArray sessionType = qgetenv("XDG_SESSION_TYPE");
    const QByteArray x11Display = qgetenv("DISPLAY");
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (const QByteArray forced = toForce(platform, waylandDisplay, sessionType, x11Display);
        !forced.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", forced);
        platform = forced;
    }
    return triesX11First(platform, waylandDisplay, sessionType, x11Display);
}

QString windowSystemName(const QByteArray& qtPlatformName, const QByteArray& waylandDisplay,
                         const QByteArray& sessionType, const QByteArray& currentDesktop,
                         const QByteArray& swaySocket) {
    QString kind = QString::fromUtf8(qtPlatformName);
    if (qtPlatformName == "xcb")
        kind = isWaylandSession(waylandDisplay, sessionType) ? QStringLiteral("Wayland through XWayland")
                                                             : QStringLiteral("X11");
    else if (qtPlatformName.startsWith("wayland"))
        kind = QStringLiteral("Wayland");
    // The desktop's own name comes first in the list the variable holds ("ubuntu:GNOME" names Ubuntu's).
    QString desktop = QString::fromUtf8(currentDesktop.split(':').constFirst());
    if (desktop.isEmpty() && !swaySocket.isEmpty()) desktop = QStringLiteral("sway");
    return desktop.isEmpty() ? kind : desktop + QStringLiteral(", ") + kind;
}

QString windowSystemName(const QByteArray& qtPlatformName) {
    return windowSystemName(qtPlatformName, qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"),
                            qgetenv("XDG_CURRENT_DESKTOP"), qgetenv("SWAYSOCK"));
}

bool onWaylandSession() {
    return isWaylandSession(qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"));
}

bool sessionHoldsHomeKey() {
    return qEnvironmentVariableIsSet("SELVORA_SESSION_HOLDS_HOME_KEY");
}

} // namespace SessionPlatform
