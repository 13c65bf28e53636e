// A desktop's global shortcuts for the tests: the backend that xdg-desktop-portal hands
// org.freedesktop.portal.GlobalShortcuts to, on the session bus of its environment. The desktops' own
// backends need their whole desktop and a person to confirm each binding; this one binds at once (or refuses,
// as a person who declines), remembers what each app id bound in a file, and lets the test press a shortcut.
//
//   selvora_shortcuts_portal --state FILE [--bus-name NAME] [--refuse | --bind-nothing]
//
// It owns NAME (org.freedesktop.impl.portal.desktop.selvoratest unless told) once it answers on every path,
// and runs until its standard input ends: the test holds it, so that a test that dies leaves nothing behind.
#include "GlobalShortcutsBackend.h"
#include "TestControls.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption state(QStringLiteral("state"), QStringLiteral("The file of what is bound."),
                                   QStringLiteral("file"));
    const QCommandLineOption busName(QStringLiteral("bus-name"), QStringLiteral("The name to own."),
                                     QStringLiteral("name"),
                                     QStringLiteral("org.freedesktop.impl.portal.desktop.selvoratest"));
    const QCommandLineOption refuse(QStringLiteral("refuse"), QStringLiteral("Refuse every binding."));
    const QCommandLineOption bindNothing(
        QStringLiteral("bind-nothing"),
        QStringLiteral("Answer every binding with success and bind nothing."));
    parser.addOptions({state, busName, refuse, bindNothing});
    parser.process(application);
    if (!parser.isSet(state)) {
        std::fprintf(stderr, "--state FILE is missing\n");
        return 2;
    }

    registerPortalShortcutTypes();
    BoundShortcuts bound(parser.value(state));
    QString error;
    if (!bound.load(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    GlobalShortcutsBackend::Answer answer = GlobalShortcutsBackend::Answer::Bind;
    if (parser.isSet(refuse)) answer = GlobalShortcutsBackend::Answer::Refuse;
    if (parser.isSet(bindNothing)) answer = GlobalShortcutsBackend::Answer::LeaveToSettings;
    GlobalShortcutsBackend backend(bus, bound, answer);
    TestControls controls(backend);
    // The name comes last: whoever sees it owned may call at once.
    if (!bus.registerVirtualObject(GlobalShortcutsBackend::kPath, &backend, QDBusConnection::SubPath) ||
        !bus.registerVirtualObject(TestControls::kPath, &controls) ||
        bus.interface()->registerService(parser.value(busName), QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement) !=
            QDBusConnectionInterface::ServiceRegistered) {
        std::fprintf(stderr, "cannot serve %s on the session bus: %s\n", qPrintable(parser.value(busName)),
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&application] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) application.quit();
    });
    return application.exec();
}
