#pragma once

#include <QByteArray>
#include <QString>

// On a Wayland session a client cannot place its own window, so Selvora runs through XWayland (Qt's xcb
// platform), where it opens where it should; when no X server answers there, it runs on Wayland itself rather
// than not at all. A platform the user chose with QT_QPA_PLATFORM stands.
namespace SessionPlatform {

// The Qt platforms to ask for, in order, from the session's variables; empty to leave Qt's own choice.
QByteArray toForce(const QByteArray& qtPlatform, const QByteArray& waylandDisplay,
                   const QByteArray& sessionType, const QByteArray& x11Display);

// Whether Qt, given qtPlatform (as it stands once toForce has had its say), goes to an X server before
// anything else: only then may the program talk to X before Qt has chosen, and a native Wayland run never
// does.
bool triesX11First(const QByteArray& qtPlatform, const QByteArray& waylandDisplay,
                   const QByteArray& sessionType, const QByteArray& x11Display);

// Sets QT_QPA_PLATFORM for this process where toForce asks for it, before the application object exists;
// answers triesX11First for the result.
bool preferX11OnWayland();

// The window system as the log names it: the desktop, where the session says which (XDG_CURRENT_DESKTOP, or
// sway by its IPC socket), and how Selvora reaches it, from the Qt platform it runs on ("sway, Wayland
// through XWayland"; "X11").
QString windowSystemName(const QByteArray& qtPlatformName, const QByteArray& waylandDisplay,
                         const QByteArray& sessionType, const QByteArray& currentDesktop,
                         const QByteArray& swaySocket);

// The same for this process, from its environment.
QString windowSystemName(const QByteArray& qtPlatformName);

// Whether this process runs in a Wayland session, natively or through XWayland: there an X grab hears no key
// pressed over a Wayland window.
bool onWaylandSession();

// True when the session Selvora runs in binds the Home key itself (the TV session says so through
// SELVORA_SESSION_HOLDS_HOME_KEY): then there is nothing to grab, and nothing to report about the key.
bool sessionHoldsHomeKey();

} // namespace SessionPlatform
