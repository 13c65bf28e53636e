#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

struct Input;

// Names in the log a key, remote button or pad button that reached the active window and has no command
// there, so that a person setting up a remote can tell a button that never arrives from one that does
// nothing. A held key writes its line once, not once per repeat.
class KeyEcho {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // The same key again this soon after its last arrival is taken for the key being held: an X server
    // without detectable repeat, and many remote receivers, send a held key as fresh presses.
    static constexpr std::chrono::milliseconds kHeldWithin{1000};

    // report takes each line for the log.
    explicit KeyEcho(std::function<void(const QString& line)> report) : m_report(std::move(report)) {}

    // The clock that tells a held key from a fresh press; the steady clock until another is handed in.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    void withoutCommand(const Input& input);

  private:
    void echo(const QString& line, bool repeat);

    std::function<void(const QString&)> m_report;
    Clock m_clock = &std::chrono::steady_clock::now;
    QString m_lastLine;
    std::optional<std::chrono::steady_clock::time_point> m_lastArrival;
};
