/*
 * Starts openbox on the given display with a private home and config folder. It then waits until
 * openbox has taken the display and answers frame requests. The destructor stops openbox.
 */
#include "WindowManager.h"

#include "XClient.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

constexpr int kPollMs = 20;

} // namespace

WindowManager::WindowManager(const QString& display, const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        m_error = m_process.errorString();
        return;
    }
    XClient x(display);
    QDeadlineTimer deadline(kStartTimeoutMs);
    // Polls every 20 ms and stops at whichever comes first: openbox's check window appears, the
    // deadline passes or openbox exits.
    while (!(m_running = x.windowManagerRuns()) && !deadline.hasExpired() &&
           m_process.state() == QProcess::Running)
        QThread::msleep(kPollMs);
    // openbox claims the display before it takes requests: the program under test would ask too early.
    m_running = m_running && x.windowManagerAnswersFrameRequests(int(deadline.remainingTime()));
    if (!m_running) m_error = QStringLiteral("openbox did not take the display: ") + m_process.readAll();
}

WindowManager::~WindowManager() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    // Kills only when terminate did not end it in time, then waits again with QProcess's default
    // timeout.
    if (!m_process.waitForFinished(kStartTimeoutMs)) m_process.kill();
    m_process.waitForFinished();
}
