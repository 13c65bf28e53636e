/*
 * Brings up a private desktop portal on the test's session bus. It writes a portal file into a
 * temporary folder, starts the shortcuts backend and waits until it owns its bus name, then starts
 * xdg-desktop-portal pointed at that folder and waits until its GlobalShortcuts interface answers
 * a property read. Both programs write their merged output to log files in that folder, and
 * failure messages quote those logs. Controls are blocking calls from the portal's own connection
 * to the backend's test interface. The constructor stops at its first failed step, and only the
 * first error is kept.
 */
#include "DesktopPortal.h"

#include "GlobalShortcutsClient.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QSaveFile>
#include <QThread>

namespace {

const QString kDesktop = QStringLiteral("selvoratest");
const QString kControlsPath = QStringLiteral("/test");
const QString kControlsInterface = QStringLiteral("org.selvora.test.ShortcutsPortal");
const QString kFrontend = QStringLiteral("/usr/libexec/xdg-desktop-portal");
// The length of each pause in the polling loops, between checks of the bus, the process and the
// deadline.
constexpr int kPollMs = 20;

// The frontend hands an interface to the backend whose portal file names it and whose UseIn names the
// desktop the session says it runs.
const char kPortalFile[] = "[portal]\n"
                           "DBusName=%1\n"
                           "Interfaces=org.freedesktop.impl.portal.GlobalShortcuts\n"
                           "UseIn=%2\n";

// Each portal speaks to the bus through a connection of its own, and Qt hands out a named one again.
QString connectionName() {
    // Numbering starts at 1 and grows with every portal in the process, so a second portal asks
    // for desktop-portal-2 instead of getting the first one's connection back.
    static int portals = 0;
    return QStringLiteral("desktop-portal-%1").arg(++portals);
}

// Into a file rather than a pipe, which would fill while the test waits on a blocking call.
void writeOutput(QProcess& process, const QString& path) {
    // Merging the channels puts stderr in the same file. Append means a restarted backend adds its
    // output after the earlier run's instead of overwriting it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(path, QIODevice::Append);
}

// An unreadable log gives empty text. When QProcess recorded an error, such as a failed start, its
// message comes first, so a program that never ran still says why.
QString outputOf(const QProcess& process, const QString& path) {
    QFile file(path);
    const QString output =
        file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    return process.error() == QProcess::UnknownError ? output
                                                     : process.errorString() + QLatin1Char('\n') + output;
}

// Asks first with terminate, allows kStartTimeoutMs, then kills. The last wait reaps the killed
// process. A process that is not running, or never started, is left as it is.
void end(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(DesktopPortal::kStartTimeoutMs)) process.kill();
    process.waitForFinished();
}

} // namespace

// The connection is opened in the initializer list even when the bus is down. The checks below
// then return at the first failure with m_error set.
DesktopPortal::DesktopPortal(PrivateSessionBus& bus, Binding binding, QString stateFile)
    : m_bus(bus), m_binding(binding), m_stateFile(std::move(stateFile)),
      m_connection(bus.connect(connectionName())) {
    if (!m_bus.isRunning()) {
        fail(QStringLiteral("no session bus: ") + m_bus.errorText());
        return;
    }
    if (!m_dir.isValid()) {
        fail(QStringLiteral("cannot create a folder for the portal"));
        return;
    }
    m_backendLog = m_dir.filePath(QStringLiteral("backend.log"));
    m_frontendLog = m_dir.filePath(QStringLiteral("frontend.log"));
    // An empty stateFile puts the state in this portal's temporary folder, which goes away with
    // it. Bindings then outlive restartBackend but not the portal.
    if (m_stateFile.isEmpty()) m_stateFile = m_dir.filePath(QStringLiteral("bound-shortcuts.json"));
    // The folder holding this file becomes the frontend's XDG_DESKTOP_PORTAL_DIR in startFrontend.
    const QString portalFile = m_dir.filePath(kDesktop + QStringLiteral(".portal"));
    QSaveFile file(portalFile);
    // The save file is renamed into place only on commit. A failure to open, write or commit
    // reports the same error.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QString::fromLatin1(kPortalFile).arg(kBackendName, kDesktop).toUtf8()) < 0 ||
        !file.commit()) {
        fail(QStringLiteral("cannot write %1").arg(portalFile));
        return;
    }
    // The backend first: the frontend asks it for its version as it starts.
    if (startBackend()) startFrontend();
}

DesktopPortal::~DesktopPortal() {
    end(m_frontend);
    end(m_backend);
}

bool DesktopPortal::startBackend() {
    m_backend.setProcessEnvironment(m_bus.environment(QProcessEnvironment::systemEnvironment()));
    writeOutput(m_backend, m_backendLog);
    QStringList arguments{QStringLiteral("--state"), m_stateFile, QStringLiteral("--bus-name"), kBackendName};
    // Accept adds no flag, and each of the other two adds its own, so the backend gets at most one
    // of them.
    if (m_binding == Binding::Refuse) arguments.append(QStringLiteral("--refuse"));
    if (m_binding == Binding::LeaveToSettings) arguments.append(QStringLiteral("--bind-nothing"));
    m_backend.start(QStringLiteral(SELVORA_SHORTCUTS_PORTAL), arguments);
    return awaitOwner(kBackendName, m_backend, m_backendLog);
}

bool DesktopPortal::startFrontend() {
    // Checked before starting, so the error names the package instead of giving a bare start
    // failure.
    if (!QFile::exists(kFrontend)) {
        fail(kFrontend + QStringLiteral(" is missing (package xdg-desktop-portal)"));
        return false;
    }
    QProcessEnvironment environment = m_bus.environment(QProcessEnvironment::systemEnvironment());
    environment.insert(QStringLiteral("XDG_DESKTOP_PORTAL_DIR"), m_dir.path());
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), kDesktop);
    m_frontend.setProcessEnvironment(environment);
    // A null stdin keeps the frontend from reading the test process's input.
    m_frontend.setStandardInputFile(QProcess::nullDevice());
    writeOutput(m_frontend, m_frontendLog);
    m_frontend.start(kFrontend, {QStringLiteral("--verbose")});
    if (!awaitOwner(GlobalShortcutsClient::kPortal, m_frontend, m_frontendLog)) return false;

    // The name comes before the interfaces are exported: the portal is there once the shortcuts' version is.
    QDBusMessage get = QDBusMessage::createMethodCall(
        GlobalShortcutsClient::kPortal, GlobalShortcutsClient::kPortalPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << GlobalShortcutsClient::kInterface << QStringLiteral("version");
    const QDeadlineTimer deadline(kStartTimeoutMs);
    QDBusMessage reply;
    do {
        // Each try may wait only for the time that is left, and at least 1 ms, so a call never
        // blocks past the deadline. An expired deadline gives 0, which is raised to 1.
        reply = m_connection.call(get, QDBus::Block, int(qMax<qint64>(1, deadline.remainingTime())));
        if (reply.type() == QDBusMessage::ReplyMessage) return true;
    } while (!m_frontend.waitForFinished(kPollMs) && !deadline.hasExpired());
    fail(QStringLiteral("xdg-desktop-portal offers no global shortcuts: %1\n%2")
             .arg(reply.errorMessage(), outputOf(m_frontend, m_frontendLog)));
    return false;
}

// The deadline starts before waitForStarted, so the time taken to start counts toward the same 20
// seconds.
bool DesktopPortal::awaitOwner(const QString& name, QProcess& process, const QString& log) {
    const QDeadlineTimer deadline(kStartTimeoutMs);
    if (process.waitForStarted(kStartTimeoutMs)) {
        while (ownerOf(m_connection, name).isEmpty())
            if (process.waitForFinished(kPollMs) || deadline.hasExpired()) break;
        // Checked again after the loop, because the loop can break on the deadline or on an exit
        // just after the name was taken.
        if (!ownerOf(m_connection, name).isEmpty()) return true;
    }
    fail(QStringLiteral("%1 did not take %2: %3").arg(process.program(), name, outputOf(process, log)));
    return false;
}

// awaitOwner only asks whether the name has any owner. Without first waiting for the ended backend
// to drop the name, the restart could report success on the old owner.
bool DesktopPortal::restartBackend() {
    end(m_backend);
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!ownerOf(m_connection, kBackendName).isEmpty()) {
        if (deadline.hasExpired()) {
            fail(QStringLiteral("the ended backend still holds ") + kBackendName);
            return false;
        }
        QThread::msleep(kPollMs);
    }
    return startBackend();
}

// A failed call sets the error only if none is set yet, and returns -1. A reply without arguments
// reads as 0.
int DesktopPortal::control(const QString& method, const QVariantList& arguments) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kBackendName, kControlsPath, kControlsInterface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = m_connection.call(call, QDBus::Block, kStartTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        fail(QStringLiteral("%1 failed: %2").arg(method, reply.errorMessage()));
        return -1;
    }
    return int(reply.arguments().value(0).toUInt());
}

// Keeping the first error means a follow-on failure, such as a control after a failed start, does
// not hide the cause.
void DesktopPortal::fail(const QString& text) {
    if (m_error.isEmpty()) m_error = text;
}
