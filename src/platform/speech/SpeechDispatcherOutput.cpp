#include "platform/speech/SpeechDispatcherOutput.h"

#include <libspeechd.h>

#include <QMetaObject>

#include <pthread.h>
#include <sched.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

// What the window's thread and the speaking thread share. The thread holds it for as long as it runs, which
// may be past the output's end while the service is still being reached.
struct SpeechDispatcherOutput::Link {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<std::string> next;
    bool stopping = false;
    // Inside a call to the service (the connection first), which may never return from one that hangs.
    bool inCall = true;
    bool unavailable = false;
    // Cleared when the output goes, under the mutex, so that no report reaches a receiver that is gone.
    QObject* reportReceiver = nullptr;
    std::function<void(const QString&)> report;

    void reportUnavailable(const QString& reason) {
        std::lock_guard lock(mutex);
        unavailable = true;
        if (!reportReceiver) return;
        const QString line = QStringLiteral("Speech : unavailable (") + reason.simplified() + u')';
        QMetaObject::invokeMethod(
            reportReceiver, [report = report, line] { report(line); }, Qt::QueuedConnection);
    }
};

namespace {

void speak(const std::shared_ptr<SpeechDispatcherOutput::Link>& link) {
    // Woken at every settled step, this thread must not take the processor from the window's thread that woke
    // it: a batch thread does not preempt on waking, and a few milliseconds do not matter to speech.
    const sched_param normal{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &normal);
    char* error = nullptr;
    // No address: libspeechd takes SPEECHD_ADDRESS, or else the session's own service, which it may start.
    SPDConnection* connection =
        spd_open2("selvora", "main", nullptr, SPD_MODE_SINGLE, nullptr, /*autospawn=*/1, &error);
    if (!connection) {
        link->reportUnavailable(error ? QString::fromLocal8Bit(error) : QStringLiteral("no connection"));
        std::free(error);
        return;
    }
    std::free(error);
    std::unique_lock lock(link->mutex);
    for (;;) {
        link->inCall = false;
        link->changed.wait(lock, [&] { return link->stopping || link->next; });
        if (link->stopping) break;
        const std::string text = std::move(*link->next);
        link->next.reset();
        link->inCall = true;
        lock.unlock();
        spd_cancel(connection);
        const bool said = spd_say(connection, SPD_TEXT, text.c_str()) >= 0;
        if (!said) {
            // The service went away; asking again at every step would only repeat the failure.
            link->reportUnavailable(QStringLiteral("the service stopped answering"));
            break;
        }
        lock.lock();
    }
    if (lock.owns_lock()) lock.unlock();
    spd_close(connection);
}

} // namespace

SpeechDispatcherOutput::SpeechDispatcherOutput(std::function<void(const QString& line)> report)
    : m_link(std::make_shared<Link>()) {
    m_link->reportReceiver = &m_reportReceiver;
    m_link->report = std::move(report);
    m_worker = std::thread([link = m_link] { speak(link); });
}

SpeechDispatcherOutput::~SpeechDispatcherOutput() {
    bool waitsOnService = false;
    {
        std::lock_guard lock(m_link->mutex);
        m_link->stopping = true;
        m_link->reportReceiver = nullptr;
        waitsOnService = m_link->inCall && !m_link->unavailable;
    }
    m_link->changed.notify_one();
    // A service still starting, or one that stopped answering, is not waited for: the thread lets the
    // connection go if the call ever returns, and otherwise ends with the process.
    if (waitsOnService)
        m_worker.detach();
    else
        m_worker.join();
}

void SpeechDispatcherOutput::say(const QString& text) {
    {
        std::lock_guard lock(m_link->mutex);
        if (m_link->unavailable) return;
        m_link->next = text.toStdString();
    }
    m_link->changed.notify_one();
}
