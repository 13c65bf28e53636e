// The one place that puts Selvora together: the Linux answers to what the browser asks of the system, the
// browser itself, and the window and desktop connections that drive it.
#include "core/input/DesktopMediaKeys.h"
#include "core/speech/SpokenSelection.h"
#include "gui/mainwindow/ActiveWindowWatch.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/widgets/FirstFrame.h"
#include "platform/devices/SdlGameControllers.h"
#include "platform/files/LinuxSystem.h"
#include "platform/files/SettingsLocation.h"
#include "platform/files/UserFolders.h"
#include "platform/process/CommandLine.h"
#include "platform/process/ExecutablePath.h"
#include "platform/process/InstanceLock.h"
#include "platform/process/SecondStartRequests.h"
#include "platform/process/TerminationSignals.h"
#include "platform/sessionbus/PortalHomeKey.h"
#include "platform/sessionbus/SessionBusConnection.h"
#include "platform/sessionbus/SessionBusMediaKeys.h"
#include "platform/speech/SpeechDispatcherOutput.h"
#include "platform/window/DesktopEntry.h"
#include "platform/window/FocusRequestWatch.h"
#include "platform/window/FontConfigWarmUp.h"
#include "platform/window/ForwardWindow.h"
#include "platform/window/SessionPlatform.h"
#include "platform/window/WaylandActivation.h"
#include "platform/window/WindowFrame.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// The one way out once the browser has started, whatever ended the run (the close box, SIGTERM or SIGINT, the
// session's end, or a second copy done with its start-up): the settings are written here and nowhere else.
// A call stuck in a file system that does not answer cannot be ended from here, and waiting for it could take
// for ever, so then the process ends around it: its end takes the stuck thread along (network and FUSE file
// systems let a dying process go). A write of the opened-files list still out is waited for a while on the
// event loop first; one that outlasts that is cut off before its rename, which leaves the old file whole.
int finish(Browser& browser, int code) {
    browser.saveOnExit();
    if (!browser.waitsOnFileSystem()) return code;
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace

int main(int argc, char* argv[]) {
    // Answered before the application object exists, which would need a display.
    if (const int code = CommandLine::answer(argc, argv); code >= 0) return code;
    // A run that will not go to an X server makes no X call at all: the frame is asked of X only when Qt
    // goes there first.
    std::optional<WindowFrame> windowFrame;
    if (SessionPlatform::preferX11OnWayland()) windowFrame.emplace(MainWindow::kClientSize);

    QApplication application(argc, argv);
    const bool onX11 = QGuiApplication::platformName() == QLatin1String("xcb");
    // Qt fell back from an X server that did not take it: nothing of the probe's is wanted.
    if (!onX11) windowFrame.reset();
    QGuiApplication::setDesktopFileName(desktopEntryName());
    const InstanceLock lock;
    // A second copy ends once it has started and draws nothing.
    std::optional<FontConfigWarmUp> fontConfig;
    if (!lock.anotherCopyRunning()) fontConfig.emplace();
    // Listening from the moment the lock is ours, so that a copy started right after this one is heard; its
    // request waits in the socket until the window is there.
    std::unique_ptr<SecondStartRequests> secondStarts;
    if (!lock.anotherCopyRunning()) secondStarts = std::make_unique<SecondStartRequests>(lock.requestPath());

    StartupEnvironment environment;
    environment.screen = QGuiApplication::primaryScreen()->geometry();
    environment.clientSize = MainWindow::kClientSize;
    if (windowFrame) environment.frame = windowFrame->frame();
    environment.compositorPlacesWindow = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    environment.exePath = executablePath();
    const SettingsLocation settings = SettingsLocation::forProgram(environment.exePath);
    environment.settingsPath = settings.path;
    environment.defaultFolders = UserFolders::defaultSlots();
    environment.anotherCopyRunning = lock.anotherCopyRunning();

    LinuxSystem system;
    system.settingsFile.allowCreatingFolder(settings.creatableFolder);
    Browser browser(system.folders, system.opener, system.remover, system.settingsFile);
    browser.setOpenedMarksFile(system.openedMarksFile);
    browser.setFolderWatch(system.folderWatch);
    if (browser.start(environment)) {
        // The first copy keeps running and comes forward; this one has done its start-up and saves.
        SecondStartRequests::send(lock.requestPath(), qgetenv("XDG_ACTIVATION_TOKEN"));
        return finish(browser, 0);
    }
    // The window is made once the first folder answered or the patience passed, so that its first frame
    // holds the list or the waiting sign; made while the folder is read, the two would meet at their peaks
    // of memory.
    browser.awaitListing();
    if (fontConfig) fontConfig->finish();
    MainWindow window(browser);
    // What the platform and the media keys report goes into the log view.
    const auto toLog = [&browser](const QString& line) { browser.log().append(line); };
    // Without speak=on, no connection to the speech service is made at all.
    std::unique_ptr<SpeechDispatcherOutput> speech;
    std::unique_ptr<SpokenSelection> spokenSelection;
    if (browser.state().speak) {
        speech = std::make_unique<SpeechDispatcherOutput>(toLog);
        spokenSelection = std::make_unique<SpokenSelection>(browser, *speech);
    }

    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &window, &QWidget::close);
    DesktopMediaKeys mediaKeys(browser.input(), toLog);
    QObject::connect(&window, &MainWindow::activeChanged, &mediaKeys, &DesktopMediaKeys::setWindowActive);
    InputRouter& input = browser.input();
    ActiveWindowWatch activeWindow(window);
    input.setSelvoraWindowActive(activeWindow.isSelvoraWindowActive());
    QObject::connect(&activeWindow, &ActiveWindowWatch::selvoraWindowActiveChanged, &input,
                     &InputRouter::setSelvoraWindowActive);
    browser.setWindowActive(activeWindow.isSelvoraWindowActive());
    QObject::connect(&activeWindow, &ActiveWindowWatch::selvoraWindowActiveChanged, &browser,
                     &Browser::setWindowActive);
    // A request the window system does not answer with the focus is named once in the log.
    const QString windowSystem = SessionPlatform::windowSystemName(QGuiApplication::platformName().toUtf8());
    FocusRequestWatch focusRequests(windowSystem, toLog);
    focusRequests.setWindowActive(activeWindow.isSelvoraWindowActive());
    QObject::connect(&activeWindow, &ActiveWindowWatch::selvoraWindowActiveChanged, &focusRequests,
                     &FocusRequestWatch::setWindowActive);
    // In the TV session the compositor holds the Home key, and a grab or shortcut of ours would see nothing.
    const QString homeKey = SessionPlatform::sessionHoldsHomeKey() ? QString() : browser.state().homeKey;
    // How a second start and the Home key ask for the window: only an X window (XWayland's too) can be
    // brought forward as a pager would; on Wayland the focus comes with the token the asker was given.
    std::unique_ptr<ForwardWindow> forward;
    std::function<void(const QByteArray& activationToken)> comeForward;
    if (onX11) {
        // The Home key is grabbed before the window shows, so that from the first frame on it never reaches
        // the window as a key of its own.
        forward = std::make_unique<ForwardWindow>(window.winId(), homeKey, toLog);
        QObject::connect(forward.get(), &ForwardWindow::asked, &focusRequests, &FocusRequestWatch::requested);
        comeForward = [&forward](const QByteArray&) { forward->bringForward(); };
    } else if (environment.compositorPlacesWindow) {
        comeForward = [&window, &focusRequests](const QByteArray& token) {
            WaylandActivation::activateWith(token, [&window] { window.activateWindow(); });
            focusRequests.requested();
        };
    }
    if (secondStarts && comeForward)
        QObject::connect(secondStarts.get(), &SecondStartRequests::requested, &window, comeForward);
    // On a Wayland session the desktop itself is asked for the Home key: no grab of ours hears it over a
    // Wayland window.
    const bool homeKeyFromDesktop = comeForward && !homeKey.isEmpty() && SessionPlatform::onWaylandSession();
    const QString parentWindow = onX11 ? QStringLiteral("x11:%1").arg(window.winId(), 0, 16) : QString();

    // Starting SDL takes long enough to hold up the first frame, which has no use for a game controller; nor
    // for the session bus, whose connection waits on another process.
    std::unique_ptr<SessionBusConnection> sessionBusConnection;
    std::unique_ptr<SessionBusMediaKeys> sessionBus;
    std::unique_ptr<PortalHomeKey> portalHomeKey;
    std::unique_ptr<SdlGameControllers> gameControllers;
    afterFirstFrame(window, [&] {
        sessionBusConnection = std::make_unique<SessionBusConnection>();
        sessionBus = std::make_unique<SessionBusMediaKeys>(*sessionBusConnection, mediaKeys);
        if (homeKeyFromDesktop) {
            portalHomeKey = std::make_unique<PortalHomeKey>(sessionBusConnection->bus(), homeKey,
                                                            parentWindow, windowSystem, toLog);
            QObject::connect(portalHomeKey.get(), &PortalHomeKey::pressed, &window, comeForward);
        }
        gameControllers = std::make_unique<SdlGameControllers>(toLog);
        QObject::connect(gameControllers.get(), &SdlGameControllers::buttonChanged, &input,
                         &InputRouter::padButtonChanged);
        QObject::connect(&activeWindow, &ActiveWindowWatch::selvoraWindowActiveChanged, gameControllers.get(),
                         &SdlGameControllers::setListening);
        gameControllers->setListening(activeWindow.isSelvoraWindowActive());
    });
    window.show();
    return finish(browser, application.exec());
}
