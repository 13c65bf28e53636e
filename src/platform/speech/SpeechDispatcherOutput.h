#pragma once

#include "core/system/SpeechOutput.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

// speech-dispatcher, the desktop's speech service, through libspeechd. The connection is made and used on a
// thread of its own: the service may take seconds to start on first use, and a say must cost the window's
// thread no round trip. Texts asked for before the connection stands, or while the service is still busy
// with the last, are not queued: only the newest one is said.
class SpeechDispatcherOutput : public SpeechOutput {
  public:
    // report receives the one log line about a service that cannot be reached, on the thread that made this.
    explicit SpeechDispatcherOutput(std::function<void(const QString& line)> report);
    ~SpeechDispatcherOutput() override;
    SpeechDispatcherOutput(const SpeechDispatcherOutput&) = delete;
    SpeechDispatcherOutput& operator=(const SpeechDispatcherOutput&) = delete;

    void say(const QString& text) override;

    struct Link;

  private:
    // Receives the report on the constructing thread; it goes before the link lets go of it.
    QObject m_reportReceiver;
    std::shared_ptr<Link> m_link;
    std::thread m_worker;
};
