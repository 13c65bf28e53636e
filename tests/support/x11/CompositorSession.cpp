#include "CompositorSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <pwd.h>
#include <unistd.h>

namespace {

// Under load, with the sanitizers' tests beside it, a compositor and XWayland take a few seconds at worst.
constexpr int kStartTimeoutMs = 30000;
constexpr int kStopTimeoutMs = 10000;
constexpr int kPollMs = 20;

constexpr QFile::Permissions kOpenFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther;
constexpr QFile::Permissions kPrivateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

const QString kEnvironmentFile = QStringLiteral("session-environment");

QByteArray quoted(const QString& path) {
    return '\'' + QFile::encodeName(path).replace('\'', "'\\''") + '\'';
}

} // namespace

const QStringList CompositorSession::kStayForTheSession = {
    QStringLiteral("setpriv"), QStringLiteral("--pdeathsig"), QStringLiteral("TERM"),
    QStringLiteral("--"),      QStringLiteral("sleep"),       QStringLiteral("infinity")};

// The folder lies under /tmp, where nobody may enter it: the test's own may be private (root's home).
CompositorSession::CompositorSession(Options options)
    : m_options(std::move(options)),
      m_folder(QStringLiteral("/tmp/selvora-%1-XXXXXX").arg(m_options.name.toLower())) {
    prepare();
}

CompositorSession::~CompositorSession() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(kStopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(kStopTimeoutMs);
    }
}

void CompositorSession::prepare() {
    if (!m_folder.isValid() || !QFile::setPermissions(m_folder.path(), kOpenFolder)) {
        m_error = QStringLiteral("cannot make a folder for %1").arg(m_options.name);
        return;
    }
    m_runtime = m_folder.filePath(QStringLiteral("runtime"));
    m_script = m_folder.filePath(QStringLiteral("session.sh"));
    const QByteArray written = quoted(m_runtime + u'/' + kEnvironmentFile);
    // XWayland may take only the clients that show its authority file (mutter's) or those of the compositor's
    // own user (sway's, run as nobody): the test's own connections do neither, so its user is let in first.
    // The environment is written under another name first, so that the test never reads half of it.
    const passwd* self = ::getpwuid(::geteuid());
    const QByteArray user = self ? QByteArray(self->pw_name) : QByteArray();
    const QByteArray script = "#!/bin/sh\nxhost +si:localuser:" + user + " >/dev/null && env -0 >" + written +
                              ".part && mv " + written + ".part " + written + " && exec \"$@\"\n";
    QFile file(m_script);
    if (!QDir().mkdir(m_runtime) || !file.open(QIODevice::WriteOnly) || file.write(script) != script.size()) {
        m_error = QStringLiteral("cannot write the session script for %1").arg(m_options.name);
        return;
    }
    file.close();
    QFile::setPermissions(m_script, kOpenFolder);
    if (m_options.sessionBus) {
        m_bus = std::make_unique<PrivateSessionBus>();
        if (!m_bus->isRunning()) m_error = m_bus->errorText();
    }
}

void CompositorSession::start(QStringList command, const QProcessEnvironment& environment) {
    if (!m_error.isEmpty()) return;
    if (m_options.asOrdinaryUser && ::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody ||
            ::chown(QFile::encodeName(m_runtime).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
            m_error = QStringLiteral("cannot give %1's runtime folder to nobody").arg(m_options.name);
            return;
        }
        command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                              QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                              QStringLiteral("--clear-groups"), QStringLiteral("--")} +
                  command;
    }
    // Wayland clients and Qt refuse a runtime folder that others may enter.
    QFile::setPermissions(m_runtime, kPrivateFolder);

    QProcessEnvironment full = environment;
    full.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    full.insert(QStringLiteral("HOME"), m_folder.path());
    full.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
    if (m_bus) full = m_bus->environment(full);
    const QString log = m_folder.filePath(m_options.name.toLower() + QStringLiteral(".log"));
    m_process.setProcessEnvironment(full);
    m_process.setWorkingDirectory(m_folder.path());
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(log);
    const QString program = command.takeFirst();
    m_process.start(program, command);
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        m_error = QStringLiteral("cannot start %1 (are %2 installed?): %3")
                      .arg(program, m_options.packages, m_process.errorString());
        return;
    }

    QDeadlineTimer deadline(kStartTimeoutMs);
    while (!readAnnouncement()) {
        // The wait on the process, not a sleep: without an event loop only a wait learns that it ended.
        if (m_process.waitForFinished(kPollMs) || m_process.state() == QProcess::NotRunning ||
            deadline.hasExpired()) {
            QFile said(log);
            said.open(QIODevice::ReadOnly);
            m_error = QStringLiteral("%1 did not come up (are %2 installed?). It said:\n%3")
                          .arg(m_options.name, m_options.packages, QString::fromLocal8Bit(said.readAll()));
            return;
        }
    }
}

bool CompositorSession::readAnnouncement() {
    QFile file(m_runtime + u'/' + kEnvironmentFile);
    if (!file.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : file.readAll().split('\0')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            m_announced.insert(QString::fromLocal8Bit(line.left(equals)),
                               QString::fromLocal8Bit(line.mid(equals + 1)));
    }
    return true;
}

void CompositorSession::enter(QProcessEnvironment& environment) const {
    // An absolute path: the program's runtime folder is its own.
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"),
                       QDir(m_runtime).filePath(announced(QStringLiteral("WAYLAND_DISPLAY"))));
    environment.insert(QStringLiteral("DISPLAY"), display());
    const QString authority = announced(QStringLiteral("XAUTHORITY"));
    if (authority.isEmpty())
        environment.remove(QStringLiteral("XAUTHORITY"));
    else
        environment.insert(QStringLiteral("XAUTHORITY"), authority);
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), m_options.desktop);
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
}

QProcessEnvironment CompositorSession::clientEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    enter(environment);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
    return environment;
}
