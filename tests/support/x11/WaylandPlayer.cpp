/*
 * Starts the tests' player as a native Wayland client of the compositor session. Everything it
 * prints is kept in m_output, and its last reported focus state is read from there. The destructor
 * terminates it, and kills it if it does not end in time.
 */
#include "WaylandPlayer.h"

#include "CompositorSession.h"

WaylandPlayer::WaylandPlayer(const CompositorSession& session) {
    QProcessEnvironment environment = session.clientEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    m_process.setProcessEnvironment(environment);
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral(SELVORA_PLAYER), {QStringLiteral("Player")});
    // A failed start is not reported here; diagnostics then says the player is not running.
    m_process.waitForStarted(kStartTimeoutMs);
}

WaylandPlayer::~WaylandPlayer() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(kStartTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(kStartTimeoutMs);
    }
}

bool WaylandPlayer::isActive() {
    m_output += m_process.readAll();
    // What Qt's Wayland platform has to say comes in between.
    const QList<QByteArray> lines = m_output.split('\n');
    // Searches from the newest line back, so the last "active" or "inactive" decides. Lines Qt
    // printed in between are passed over.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (*line == "active") return true;
        if (*line == "inactive") return false;
    }
    return false;
}

QByteArray WaylandPlayer::diagnostics() {
    m_output += m_process.readAll();
    const QByteArray state = m_process.state() == QProcess::Running ? "player running" : "player not running";
    return state + (m_output.isEmpty() ? QByteArray() : "\n--- player output ---\n" + m_output);
}
