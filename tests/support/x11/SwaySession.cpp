#include "SwaySession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int kStartTimeoutMs = 20000;
constexpr int kToolTimeoutMs = 10000;
constexpr int kPollMs = 20;

constexpr QFile::Permissions kOpenFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther;

void collectWindows(const QJsonObject& node, QJsonArray& windows) {
    if (node.contains(QStringLiteral("pid")) &&
        node.value(QStringLiteral("type")) != QStringLiteral("workspace")) {
        QJsonObject window;
        const QString app = node.value(QStringLiteral("app_id")).toString();
        window.insert(QStringLiteral("app"), app.isEmpty() ? node.value(QStringLiteral("window_properties"))
                                                                 .toObject()
                                                                 .value(QStringLiteral("class"))
                                                                 .toString()
                                                           : app);
        for (const char* key : {"pid", "focused", "shell", "urgent", "name"})
            window.insert(QLatin1String(key), node.value(QLatin1String(key)));
        windows.append(window);
    }
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : node.value(QLatin1String(children)).toArray())
            collectWindows(child.toObject(), windows);
}

} // namespace

// The folder nobody must enter lies under /tmp: the test's own may be private (root's home).
SwaySession::SwaySession(QSize screen)
    : m_screen(screen), m_folder(QStringLiteral("/tmp/selvora-sway-XXXXXX")) {
    start();
}

SwaySession::~SwaySession() {
    if (m_sway.state() == QProcess::NotRunning) return;
    m_sway.terminate();
    if (!m_sway.waitForFinished(kToolTimeoutMs)) {
        m_sway.kill();
        m_sway.waitForFinished(kToolTimeoutMs);
    }
}

void SwaySession::start() {
    if (!m_folder.isValid() || !QFile::setPermissions(m_folder.path(), kOpenFolder)) {
        m_error = QStringLiteral("cannot make a folder for sway");
        return;
    }
    m_runtime = m_folder.filePath(QStringLiteral("runtime"));
    const QString config = m_folder.filePath(QStringLiteral("config"));
    const QString displayFile = m_runtime + QStringLiteral("/x-display");
    QFile configFile(config);
    // sway hands its children XWayland's display: the first command it runs lets the test's user in (the
    // server takes only its own user's clients) and then writes the display down.
    const passwd* self = ::getpwuid(::geteuid());
    const QByteArray name = self ? QByteArray(self->pw_name) : QByteArray();
    const QByteArray file = QFile::encodeName(displayFile);
    const QByteArray text = "xwayland enable\noutput * mode --custom " +
                            QByteArray::number(m_screen.width()) + 'x' +
                            QByteArray::number(m_screen.height()) + "\nexec xhost +si:localuser:" + name +
                            " && echo \"$DISPLAY\" >" + file + ".part && mv " + file + ".part " + file + '\n';
    if (!QDir().mkdir(m_runtime) || !configFile.open(QIODevice::WriteOnly) ||
        configFile.write(text) != text.size()) {
        m_error = QStringLiteral("cannot write sway's configuration");
        return;
    }
    configFile.close();
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    QStringList command{QStringLiteral("sway"), QStringLiteral("-c"), config};
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody ||
            ::chown(QFile::encodeName(m_runtime).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
            m_error = QStringLiteral("cannot give sway's runtime folder to nobody");
            return;
        }
        command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                              QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                              QStringLiteral("--clear-groups"), QStringLiteral("--")} +
                  command;
    }
    QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("HOME"), m_folder.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
    environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    m_sway.setProcessEnvironment(environment);
    m_sway.setWorkingDirectory(m_folder.path());
    m_sway.setStandardInputFile(QProcess::nullDevice());
    m_sway.setProcessChannelMode(QProcess::MergedChannels);
    m_sway.setStandardOutputFile(m_folder.filePath(QStringLiteral("sway.log")));
    m_sway.start(command.takeFirst(), command);
    m_sway.waitForStarted(kStartTimeoutMs);

    QDeadlineTimer deadline(kStartTimeoutMs);
    const QDir runtime(m_runtime);
    for (;;) {
        const QStringList ipc = runtime.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
        const QStringList wayland = runtime.entryList({QStringLiteral("wayland-*.lock")}, QDir::Files);
        QFile display(displayFile);
        if (!ipc.isEmpty() && !wayland.isEmpty() && display.open(QIODevice::ReadOnly)) {
            m_ipcSocket = runtime.filePath(ipc.first());
            m_waylandSocket = runtime.filePath(wayland.first().chopped(int(qstrlen(".lock"))));
            m_xDisplay = QString::fromLocal8Bit(display.readAll().trimmed());
            return;
        }
        if (m_sway.state() == QProcess::NotRunning || deadline.hasExpired()) break;
        QThread::msleep(kPollMs);
    }
    QFile log(m_folder.filePath(QStringLiteral("sway.log")));
    log.open(QIODevice::ReadOnly);
    m_error = QStringLiteral("sway did not come up (are sway and xwayland installed?). It said:\n%1")
                  .arg(QString::fromLocal8Bit(log.readAll()));
}

void SwaySession::enter(QProcessEnvironment& environment) const {
    // An absolute path: the program's runtime folder is its own.
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandSocket);
    environment.insert(QStringLiteral("DISPLAY"), m_xDisplay);
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("sway"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
}

QProcessEnvironment SwaySession::clientEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandSocket);
    environment.insert(QStringLiteral("SWAYSOCK"), m_ipcSocket);
    return environment;
}

bool SwaySession::runTool(const QString& tool, const QStringList& arguments, QByteArray* output) {
    QProcess process;
    process.setProcessEnvironment(clientEnvironment());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(tool, arguments);
    const bool ended = process.waitForFinished(kToolTimeoutMs);
    const QByteArray printed = process.readAllStandardOutput();
    if (output) *output = printed;
    if (ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return true;
    m_lastError = QStringLiteral("%1 %2 failed: %3 %4")
                      .arg(tool, arguments.join(u' '), QString::fromLocal8Bit(printed),
                           QString::fromLocal8Bit(process.readAllStandardError()));
    return false;
}

bool SwaySession::command(const QString& command) {
    QByteArray answer;
    if (!runTool(QStringLiteral("swaymsg"), {QStringLiteral("-r"), command}, &answer)) return false;
    for (const QJsonValue& result : QJsonDocument::fromJson(answer).array())
        if (!result.toObject().value(QStringLiteral("success")).toBool()) {
            m_lastError = QStringLiteral("sway refused %1: %2").arg(command, QString::fromUtf8(answer));
            return false;
        }
    return true;
}

QJsonArray SwaySession::windows() {
    QByteArray tree;
    QJsonArray windows;
    if (runTool(QStringLiteral("swaymsg"),
                {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree")}, &tree))
        collectWindows(QJsonDocument::fromJson(tree).object(), windows);
    return windows;
}

QJsonObject SwaySession::windowOf(qint64 pid) {
    for (const QJsonValue& window : windows())
        if (window.toObject().value(QStringLiteral("pid")).toInteger() == pid) return window.toObject();
    return {};
}

bool SwaySession::type(const QStringList& keys) {
    // Each call is a fresh virtual keyboard, whose first key a Qt program never sees: F13 goes first and
    // means nothing.
    return runTool(QStringLiteral("wtype"), QStringList{QStringLiteral("-k"), QStringLiteral("F13")} + keys);
}
