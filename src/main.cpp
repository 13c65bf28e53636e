// The one place that puts Selvora together: the Linux answers to what the browser asks of the system, the
// browser itself, and the window and desktop connections that drive it.
#include "browser/DesktopMediaKeys.h"
#include "mainwindow/MainWindow.h"
#include "platform/ExecutablePath.h"
#include "platform/InstanceLock.h"
#include "platform/LinuxSystem.h"
#include "platform/SessionBusMediaKeys.h"
#include "platform/TerminationSignals.h"
#include "platform/UserFolders.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const InstanceLock lock;

    StartupEnvironment environment;
    environment.screen = QGuiApplication::primaryScreen()->geometry().size();
    environment.exePath = executablePath();
    environment.defaultFolders = UserFolders::defaultSlots();
    environment.anotherCopyRunning = lock.anotherCopyRunning();

    LinuxSystem system;
    Browser browser(system.folders, system.opener, system.remover, system.settingsFile);
    browser.setOpenedMarksFile(&system.openedMarksFile);
    MainWindow window(browser, environment);
    if (window.mustEnd())
        return 0; // the first copy keeps running; this one has done its start-up and saves on the way out

    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &window, &QWidget::close);
    DesktopMediaKeys mediaKeys(browser);
    QObject::connect(&window, &MainWindow::activeChanged, &mediaKeys, &DesktopMediaKeys::setWindowActive);
    const SessionBusMediaKeys sessionBus(mediaKeys);
    window.show();
    return application.exec();
}
