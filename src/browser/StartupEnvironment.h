#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// What start-up learns from the machine before it fills the state.
struct StartupEnvironment {
    QSize screen;               // the primary display, in pixels
    QSize clientSize;           // the main window's client area, in pixels
    QSize frame{0, 0};          // what the window system adds around the client area; zero until known
    QString exePath;            // full path of the running executable
    QStringList defaultFolders; // the ten default slot paths, slot 1 first
    bool anotherCopyRunning = false;
};
