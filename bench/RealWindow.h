#pragma once

#include "core/browser/Browser.h"
#include "gui/mainwindow/MainWindow.h"
#include "platform/files/LinuxSystem.h"
#include "platform/window/FontConfigWarmUp.h"

#include <QByteArray>

#include <memory>

class QTemporaryDir;

// The real main window over the real browser and the Linux system, as the program puts them together.
struct RealWindow {
    explicit RealWindow(const StartupEnvironment& environment);

    FontConfigWarmUp fontConfig;
    LinuxSystem system;
    Browser browser;
    MainWindow window;
};

// The real main window started from the given settings text, ready to be shown as the program shows it. Its
// settings file lives in home, so that what the window reads is never the user's; home must outlive the
// window. Null when the settings file cannot be written.
std::unique_ptr<RealWindow> startRealWindow(const QTemporaryDir& home, const QByteArray& settings);
