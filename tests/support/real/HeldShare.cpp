/*
 * Runs the tests' FUSE server as a child process mounted on path(), and steers it with one-line
 * commands on its standard input. Each command is answered by one line on its standard output. The
 * constructor waits for the "ready" line; any failure before then leaves a reason in m_error, and
 * command() then sends nothing.
 */
#include "HeldShare.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/mount.h>

namespace {

// The limit in milliseconds for starting, for the ready line, for each answer and for ending.
constexpr int kAnswerMs = 10000;

} // namespace

HeldShare::HeldShare(const QStringList& names, const QString& mountPoint) : m_mountPoint(mountPoint) {
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
        m_error = QStringLiteral("no /dev/fuse on this machine");
        return;
    }
    // The mount point is the first argument, followed by the names to create.
    QStringList arguments{path()};
    arguments += names;
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral(SELVORA_HELDFS), arguments);
    if (!m_process.waitForStarted(kAnswerMs)) {
        m_error = QStringLiteral("the test file system did not start: ") + m_process.errorString();
        return;
    }
    // Waits at most kAnswerMs in total for a whole line, and stops early if the process exits.
    // Anything but "ready", no line included, kills the process and reports its standard error.
    QDeadlineTimer deadline(kAnswerMs);
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running && !deadline.hasExpired())
        m_process.waitForReadyRead(int(deadline.remainingTime()));
    if (m_process.readLine().trimmed() != "ready") {
        m_process.kill();
        m_process.waitForFinished(kAnswerMs);
        m_error = QStringLiteral("the test file system could not be mounted: ") +
                  QString::fromLocal8Bit(m_process.readAllStandardError()).trimmed();
    }
}

HeldShare::~HeldShare() {
    if (m_process.state() == QProcess::NotRunning) return;
    // "quit" asks the server to end tidily, and the write channel is then closed. A server that
    // has not finished in time is killed.
    m_process.write("quit\n");
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(kAnswerMs)) {
        m_process.kill();
        m_process.waitForFinished(kAnswerMs);
    }
    // A file system that could not end tidily must not stay mounted over a folder that is about to go.
    ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

QString HeldShare::path(const QString& relative) const {
    // With no mountPoint, the share is a folder inside the temporary folder, created on first use,
    // so path() works before the server is started.
    const QString root = m_mountPoint.isEmpty() ? m_dir.path() + QStringLiteral("/share") : m_mountPoint;
    if (m_mountPoint.isEmpty() && !QFileInfo::exists(root)) QDir().mkpath(root);
    return relative.isEmpty() ? root : root + u'/' + relative;
}

QByteArray HeldShare::command(const QByteArray& line) {
    if (!m_error.isEmpty()) return {};
    m_process.write(line + '\n');
    QDeadlineTimer deadline(kAnswerMs);
    // With no line within kAnswerMs the answer is empty. The command wrappers read that as
    // failure, and heldCalls() reads it as 0.
    while (!m_process.canReadLine() && !deadline.hasExpired())
        m_process.waitForReadyRead(int(deadline.remainingTime()));
    return m_process.readLine().trimmed();
}

// Polls every 20 ms. Each poll is a full "held" round trip to the server.
bool HeldShare::waitForHeldCalls(int count, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (heldCalls() < count) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}
