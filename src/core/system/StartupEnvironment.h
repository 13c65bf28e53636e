#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// What start-up learns from the machine before it fills the state.
struct StartupEnvironment {
    QRect screen;               // the primary display's place on the desktop, in pixels
    QSize clientSize;           // the main window's client area, in pixels
    QSize frame{0, 0};          // what the window system adds around the client area; zero until known
    QString exePath;            // full path of the running executable
    QString settingsPath;       // where the settings file lives, chosen by the platform
    QStringList defaultFolders; // the ten default slot paths, slot 1 first
    bool anotherCopyRunning = false;
    // A Wayland compositor places every window itself: a position asked for is not taken.
    bool compositorPlacesWindow = false;
};
