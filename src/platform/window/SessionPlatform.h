#pragma once

#include <QByteArray>

// On a Wayland session a client cannot place its own window, so Selvora runs through XWayland (Qt's xcb
// platform), where it opens where it should; a platform the user chose with QT_QPA_PLATFORM stands.
namespace SessionPlatform {

// The Qt platform to force, from the session's variables; empty to leave Qt's own choice.
QByteArray toForce(const QByteArray& qtPlatform, const QByteArray& waylandDisplay,
                   const QByteArray& sessionType, const QByteArray& x11Display);

// Sets QT_QPA_PLATFORM for this process where toForce asks for it; before the application object exists.
void preferX11OnWayland();

// True when the session Selvora runs in binds the Home key itself (the TV session says so through
// SELVORA_SESSION_HOLDS_HOME_KEY): then there is nothing to grab, and nothing to report about the key.
bool sessionHoldsHomeKey();

} // namespace SessionPlatform
