// The one place that puts Selvora together: the Linux answers to what the browser asks of the system, the
// browser itself, and the window and desktop connections that drive it.
#include "browser/DesktopMediaKeys.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PadDelivery.h"
#include "platform/ExecutablePath.h"
#include "platform/InstanceLock.h"
#include "platform/LinuxSystem.h"
#include "platform/SdlGameControllers.h"
#include "platform/SessionBusMediaKeys.h"
#include "platform/TerminationSignals.h"
#include "platform/UserFolders.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

namespace {

// A call stuck in a file system that does not answer cannot be ended from here, and waiting for it could
// take for ever. The settings are written and the process ends around it: its end takes the stuck thread
// along (network and FUSE file systems let a dying process go). Nothing is torn down that the thread might
// still reach should its call return meanwhile.
int finish(Browser& browser, int code) {
    if (!browser.waitsOnFileSystem()) return code;
    browser.saveOnExit();
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace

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
    MainWindow window(browser, environment);
    if (window.mustEnd())
        return finish(browser, 0); // the first copy keeps running; this one has done its start-up and saves

    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &window, &QWidget::close);
    DesktopMediaKeys mediaKeys(browser);
    QObject::connect(&window, &MainWindow::activeChanged, &mediaKeys, &DesktopMediaKeys::setWindowActive);
    const SessionBusMediaKeys sessionBus(mediaKeys);
    PadDelivery padDelivery(window);
    SdlGameControllers gameControllers(browser.log());
    QObject::connect(&gameControllers, &SdlGameControllers::buttonChanged, &padDelivery,
                     &PadDelivery::buttonChanged);
    QObject::connect(&padDelivery, &PadDelivery::selvoraWindowActiveChanged, &gameControllers,
                     &SdlGameControllers::setListening);
    window.show();
    return finish(browser, application.exec());
}
