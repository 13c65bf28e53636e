#include "ProgramUnderTest.h"

#include "DisplaySession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <signal.h>

namespace {

constexpr int kPollMs = 20;
constexpr int kStartTimeoutMs = 10000;
const QString kMainWindowTitle = QStringLiteral("Selvora");

// The desktop's user folders, spelled out so that the program's defaults do not hang on which fallback a
// library picks when the file is missing.
const char kUserDirs[] = "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                         "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                         "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
                         "XDG_MUSIC_DIR=\"$HOME/Music\"\n"
                         "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n"
                         "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n";

bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // A test may have made the program's folder refuse new entries; the file in it is still written.
    file.setDirectWriteFallback(true);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

ProgramUnderTest::ProgramUnderTest(const QString& builtExe) {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("cannot create a temporary folder");
        return;
    }
    prepare(builtExe);
}

QString ProgramUnderTest::exePath() const {
    return m_dir.filePath(QStringLiteral("selvora"));
}
QString ProgramUnderTest::iniPath() const {
    return exePath() + QStringLiteral(".ini");
}
QString ProgramUnderTest::homePath() const {
    return m_dir.filePath(QStringLiteral("home"));
}
QString ProgramUnderTest::runtimePath() const {
    return m_dir.filePath(QStringLiteral("runtime"));
}

void ProgramUnderTest::prepare(const QString& builtExe) {
    if (!QFileInfo(builtExe).isExecutable()) {
        m_error = QStringLiteral("%1 is missing: build the selvora target first").arg(builtExe);
        return;
    }
    // A copy, not a link: the program finds its settings file through its resolved path, which a symbolic
    // link would lead back into the build folder, and a hard link cannot cross into another file system.
    if (!QFile::copy(builtExe, exePath())) {
        m_error = QStringLiteral("cannot copy %1 to %2").arg(builtExe, exePath());
        return;
    }
    QDir folder(m_dir.path());
    const QStringList homeFolders = {
        QStringLiteral("home/.config"),   QStringLiteral("home/Desktop"), QStringLiteral("home/Documents"),
        QStringLiteral("home/Downloads"), QStringLiteral("home/Music"),   QStringLiteral("home/Pictures"),
        QStringLiteral("home/Videos"),    QStringLiteral("runtime"),      QStringLiteral("logs")};
    for (const QString& name : homeFolders) {
        if (!folder.mkpath(name)) {
            m_error = QStringLiteral("cannot create %1").arg(folder.filePath(name));
            return;
        }
    }
    // Qt refuses a runtime folder that others may enter.
    if (!QFile::setPermissions(runtimePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        m_error = QStringLiteral("cannot make %1 private").arg(runtimePath());
        return;
    }
    if (!writeFile(homePath() + QStringLiteral("/.config/user-dirs.dirs"), kUserDirs))
        m_error = QStringLiteral("cannot write the user folders file");
}

bool ProgramUnderTest::writeIni(const QByteArray& text) const {
    return writeFile(iniPath(), text);
}

QByteArray ProgramUnderTest::iniBytes() const {
    QFile file(iniPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QStringList ProgramUnderTest::saveTemporaries() const {
    const QString pattern = QLatin1Char('.') + QFileInfo(iniPath()).fileName() + QStringLiteral(".tmp-*");
    return QDir(folder()).entryList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
}

QProcessEnvironment ProgramUnderTest::environment(const DisplaySession& display) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Nothing of the caller's desktop may leak in: its display, its session services, its theme choice.
    const QStringList foreign = {QStringLiteral("DISPLAY"),
                                 QStringLiteral("WAYLAND_DISPLAY"),
                                 QStringLiteral("XAUTHORITY"),
                                 QStringLiteral("SESSION_MANAGER"),
                                 QStringLiteral("XDG_CURRENT_DESKTOP"),
                                 QStringLiteral("XDG_SESSION_TYPE"),
                                 QStringLiteral("DESKTOP_SESSION"),
                                 QStringLiteral("KDE_FULL_SESSION"),
                                 QStringLiteral("SPEECHD_ADDRESS"),
                                 QStringLiteral("QT_QPA_PLATFORMTHEME"),
                                 QStringLiteral("QT_SCALE_FACTOR"),
                                 QStringLiteral("QT_SCREEN_SCALE_FACTORS"),
                                 QStringLiteral("QT_AUTO_SCREEN_SCALE_FACTOR"),
                                 QStringLiteral("QT_ENABLE_HIGHDPI_SCALING")};
    for (const QString& name : foreign)
        env.remove(name);
    display.enter(env);
    env.insert(QStringLiteral("HOME"), homePath());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), homePath() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), homePath() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), homePath() + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), homePath() + QStringLiteral("/.local/state"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimePath());
    // A bus address that leads nowhere: without one, D-Bus would autolaunch a session bus on our X server,
    // which would outlive the test.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=%1/no-session-bus").arg(runtimePath()));
    return m_adjust ? m_adjust(env) : env;
}

std::unique_ptr<RunningProgram> ProgramUnderTest::start(const DisplaySession& display) {
    ++m_runs;
    // In a folder of their own: a test may make the program's folder refuse new entries.
    const QString log = m_dir.filePath(QStringLiteral("logs/run-%1.log").arg(m_runs));
    return std::make_unique<RunningProgram>(exePath(), environment(display), homePath(), display.display(),
                                            log);
}

RunningProgram::RunningProgram(const QString& exe, const QProcessEnvironment& environment,
                               const QString& workingFolder, const QString& display, const QString& logPath)
    : m_x(display), m_logPath(logPath) {
    if (!m_x.isOpen()) {
        m_error = m_x.lastError();
        return;
    }
    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(workingFolder);
    // CI has no standard input; neither does the program. Its output goes to a file, which never fills up
    // and blocks it the way an unread pipe would.
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(logPath);
    m_process.start(exe, {});
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(exe, m_process.errorString());
        return;
    }
    m_pid = m_process.processId();
}

RunningProgram::~RunningProgram() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(kExitTimeoutMs);
    }
}

void RunningProgram::watchWindows() {
    if (m_pid && !m_x.shownWindowsOf(m_pid).isEmpty()) m_sawWindow = true;
}

bool RunningProgram::waitForWindow(int timeoutMs) {
    m_window = waitForTitle(kMainWindowTitle, 0, timeoutMs);
    return m_window != 0;
}

XClient::WindowId RunningProgram::waitForOtherWindow(const QString& title, int timeoutMs) {
    return waitForTitle(title, m_window, timeoutMs);
}

XClient::WindowId RunningProgram::waitForTitle(const QString& title, XClient::WindowId except,
                                               int timeoutMs) {
    if (!m_pid) return 0;
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const QList<XClient::WindowId> shown = m_x.shownWindowsOf(m_pid);
        m_sawWindow = m_sawWindow || !shown.isEmpty();
        QStringList titles;
        for (const XClient::WindowId w : shown) {
            const QString shownTitle = m_x.title(w);
            if (w != except && shownTitle == title) return w;
            titles.append(QLatin1Char('"') + shownTitle + QLatin1Char('"'));
        }
        if (m_process.state() == QProcess::NotRunning || m_process.waitForFinished(0)) {
            m_error = QStringLiteral("the program ended before it showed a window titled \"%1\" (%2)")
                          .arg(title, exitDescription());
            return 0;
        }
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("no window titled \"%1\" within %2 ms; shown windows of the process: %3")
                          .arg(title)
                          .arg(timeoutMs)
                          .arg(titles.isEmpty() ? QStringLiteral("none") : titles.join(QStringLiteral(", ")));
            return 0;
        }
        QThread::msleep(kPollMs);
    }
}

bool RunningProgram::pressKeysIn(XClient::WindowId window, const QStringList& keys) {
    if (!window) {
        m_error = QStringLiteral("no window to type into");
        return false;
    }
    if (!m_x.focus(window)) {
        m_error = m_x.lastError();
        return false;
    }
    for (const QString& key : keys) {
        if (!m_x.key(key)) {
            m_error = m_x.lastError();
            return false;
        }
    }
    return roundTrip();
}

bool RunningProgram::click(const QPoint& inWindow) {
    if (!m_window) {
        m_error = QStringLiteral("no window to click");
        return false;
    }
    if (!m_x.click(m_window, inWindow)) {
        m_error = m_x.lastError();
        return false;
    }
    return roundTrip();
}

bool RunningProgram::roundTrip() {
    if (!m_window) {
        m_error = QStringLiteral("no main window to ping");
        return false;
    }
    // Qt answers a ping as soon as it reads it, but hands keys and close requests that it read in the same
    // batch to the widgets only after the batch: a close request sent with one ping is still pending when the
    // answer comes. A second ping, sent once the first is answered, normally lands in a later batch. What a
    // key changes on the screen may still come a moment later under load; tests wait for that.
    for (int ping = 0; ping < 2; ++ping) {
        if (!m_x.ping(m_window, kAnswerTimeoutMs)) {
            m_error = m_x.lastError();
            return false;
        }
    }
    return true;
}

bool RunningProgram::requestClose() {
    if (!m_window || !m_x.requestClose(m_window)) {
        m_error = m_window ? m_x.lastError() : QStringLiteral("no window to close");
        return false;
    }
    return true;
}

bool RunningProgram::sendSignal(int signalNumber) {
    if (!m_pid || m_process.state() == QProcess::NotRunning) {
        m_error = QStringLiteral("no running process to signal");
        return false;
    }
    return ::kill(pid_t(m_pid), signalNumber) == 0;
}

bool RunningProgram::closeCleanly() {
    if (!requestClose() || !waitForExit()) return false;
    if (exitedWith(0)) return true;
    m_error = QStringLiteral("the close did not end the program normally");
    return false;
}

bool RunningProgram::waitForExit(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (m_process.state() != QProcess::NotRunning) {
        watchWindows();
        if (m_process.waitForFinished(kPollMs)) break;
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("the program still runs after %1 ms").arg(timeoutMs);
            return false;
        }
    }
    return true;
}

bool RunningProgram::exitedWith(int code) const {
    return m_process.state() == QProcess::NotRunning && m_process.exitStatus() == QProcess::NormalExit &&
           m_process.exitCode() == code;
}

QString RunningProgram::exitDescription() const {
    if (m_process.state() != QProcess::NotRunning) return QStringLiteral("still running");
    if (m_process.exitStatus() == QProcess::CrashExit) return QStringLiteral("killed by a signal or crashed");
    return QStringLiteral("exit code %1").arg(m_process.exitCode());
}

QByteArray RunningProgram::output() const {
    QFile log(m_logPath);
    if (!log.open(QIODevice::ReadOnly)) return {};
    return log.readAll();
}

QByteArray RunningProgram::diagnostics() const {
    QByteArray text = "program " + exitDescription().toUtf8();
    if (!m_error.isEmpty()) text += "; " + m_error.toUtf8();
    const QByteArray printed = output();
    if (!printed.isEmpty()) text += "\n--- program output ---\n" + printed;
    return text;
}
