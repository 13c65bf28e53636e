#include "platform/window/FocusRequestWatch.h"

FocusRequestWatch::FocusRequestWatch(const QString& windowSystem,
                                     const std::function<void(const QString& line)>& report, int answerTimeMs,
                                     QObject* parent)
    : QObject(parent), m_windowSystem(windowSystem), m_report(report) {
    m_wait.setSingleShot(true);
    m_wait.setInterval(answerTimeMs);
    connect(&m_wait, &QTimer::timeout, this, &FocusRequestWatch::unanswered);
}

void FocusRequestWatch::requested() {
    // Once named, the window system is not named again: the person has read it, or will in the log.
    if (m_reported) return;
    // Whether the window is active is judged when the time is up: the toolkit may hear of a focus that went
    // to another program only after the request (Qt's X platform waits a moment before it believes a focus
    // out).
    m_wait.start();
}

void FocusRequestWatch::setWindowActive(bool active) {
    m_active = active;
    if (active) m_wait.stop();
}

void FocusRequestWatch::unanswered() {
    if (m_active || m_reported) return;
    m_reported = true;
    m_report(QStringLiteral("Focus not given by : ") + m_windowSystem);
}
