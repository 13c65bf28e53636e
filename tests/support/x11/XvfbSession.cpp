#include "XvfbSession.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kStartTimeoutMs = 20000;
constexpr int kStopTimeoutMs = 5000;

// Waits for the child without blocking past the deadline; true once it is reaped.
bool reapWithin(pid_t pid, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD)) return true;
        if (deadline.hasExpired()) return false;
        QThread::msleep(10);
    }
}

} // namespace

XvfbSession::XvfbSession(QSize screen) : m_screen(screen) {
    start();
}

XvfbSession::~XvfbSession() {
    stop();
}

QString XvfbSession::serverOutput() const {
    QFile log(m_logDir.filePath(QStringLiteral("Xvfb.log")));
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(log.readAll());
}

void XvfbSession::start() {
    if (!m_logDir.isValid()) {
        m_error = QStringLiteral("cannot create a folder for the X server's log");
        return;
    }
    const QByteArray logPath = QFile::encodeName(m_logDir.filePath(QStringLiteral("Xvfb.log")));

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    const int readEnd = fds[0];
    const int writeEnd = fds[1];

    // A black root: a window that the program maps but never draws then shows one colour, which tests can
    // tell. Everything the child needs is prepared before fork: after it only async-signal-safe calls are
    // allowed.
    const QByteArray fdText = QByteArray::number(writeEnd);
    const QByteArray screenText =
        QByteArray::number(m_screen.width()) + 'x' + QByteArray::number(m_screen.height()) + "x24";
    const char* const argv[] = {"Xvfb",     "-displayfd", fdText.constData(),
                                "-screen",  "0",          screenText.constData(),
                                "-noreset", "-nolisten",  "tcp",
                                "-br",      nullptr};
    const pid_t parent = ::getpid();

    const pid_t pid = ::fork();
    if (pid < 0) {
        m_error = QStringLiteral("fork: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        ::close(readEnd);
        ::close(writeEnd);
        return;
    }
    if (pid == 0) {
        // A test that crashes must not leave its server running.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(127);
        const int log = ::open(logPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_RDONLY);
        if (log < 0 || null < 0) ::_exit(127);
        ::dup2(null, 0);
        ::dup2(log, 1);
        ::dup2(log, 2);
        ::fcntl(writeEnd, F_SETFD, 0); // the one descriptor the server is meant to inherit
        ::execvp(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(writeEnd);
    m_pid = pid;

    // The server writes its display number once it accepts connections, and closes the pipe if it dies.
    QByteArray answer;
    QDeadlineTimer deadline(kStartTimeoutMs);
    while (!answer.contains('\n') && !deadline.hasExpired()) {
        pollfd p{readEnd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(qMax<qint64>(1, deadline.remainingTime())));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[64];
        const ssize_t n = ::read(readEnd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        answer.append(buffer, n);
    }
    ::close(readEnd);

    bool ok = false;
    const int number = answer.trimmed().toInt(&ok);
    if (!answer.contains('\n') || !ok || number < 0) {
        stop();
        m_error =
            QStringLiteral("Xvfb did not report a display (is the xvfb package installed?). It said:\n%1")
                .arg(serverOutput());
        return;
    }
    m_display = QStringLiteral(":%1").arg(number);
}

void XvfbSession::enter(QProcessEnvironment& environment) const {
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    // The test itself may run offscreen; the program must meet the X server.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // An X11 session, even for tests started from a Wayland desktop.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
}

void XvfbSession::stop() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    if (!reapWithin(m_pid, kStopTimeoutMs)) {
        ::kill(m_pid, SIGKILL);
        reapWithin(m_pid, kStopTimeoutMs);
    }
    m_pid = -1;
    m_display.clear();
}
