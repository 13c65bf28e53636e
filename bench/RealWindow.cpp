#include "RealWindow.h"

#include "platform/files/UserFolders.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

namespace {

// As the program does it: the browser starts, and its first listing answers or is shown waiting, and the font
// configuration is read, before the window that draws it is made.
Browser& started(Browser& browser, const StartupEnvironment& environment, FontConfigWarmUp& fontConfig) {
    browser.start(environment);
    browser.awaitListing();
    fontConfig.finish();
    return browser;
}

} // namespace

RealWindow::RealWindow(const StartupEnvironment& environment)
    : browser(system.folders, system.opener, system.remover, system.settingsFile),
      window(started(browser, environment, fontConfig)) {}

std::unique_ptr<RealWindow> startRealWindow(const QTemporaryDir& home, const QByteArray& settings) {
    QFile ini(home.filePath(QStringLiteral("selvora.ini")));
    if (!ini.open(QIODevice::WriteOnly) || ini.write(settings) != settings.size()) return nullptr;
    ini.close();
    StartupEnvironment environment;
    environment.screen = QGuiApplication::primaryScreen()->geometry();
    environment.clientSize = MainWindow::kClientSize;
    environment.exePath = home.filePath(QStringLiteral("selvora"));
    environment.settingsPath = ini.fileName();
    environment.defaultFolders = UserFolders::defaultSlots();
    return std::make_unique<RealWindow>(environment);
}
