#include "platform/window/SessionPlatform.h"

#include <QtGlobal>

namespace SessionPlatform {

QByteArray toForce(const QByteArray& qtPlatform, const QByteArray& waylandDisplay,
                   const QByteArray& sessionType, const QByteArray& x11Display) {
    if (!qtPlatform.isEmpty()) return {};
    const bool wayland = !waylandDisplay.isEmpty() || sessionType == "wayland";
    // Without XWayland there is no X server to go to, and Qt's Wayland platform is better than none.
    if (!wayland || x11Display.isEmpty()) return {};
    return QByteArrayLiteral("xcb");
}

void preferX11OnWayland() {
    const QByteArray platform = toForce(qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"),
                                        qgetenv("XDG_SESSION_TYPE"), qgetenv("DISPLAY"));
    if (!platform.isEmpty()) qputenv("QT_QPA_PLATFORM", platform);
}

bool sessionHoldsHomeKey() {
    return qEnvironmentVariableIsSet("SELVORA_SESSION_HOLDS_HOME_KEY");
}

} // namespace SessionPlatform
