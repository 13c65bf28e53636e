#pragma once

#include <QElapsedTimer>
#include <QString>

class LogView;
struct Input;

// Names in the log a key, remote button or pad button that reached the active window and has no command
// there, so that a person setting up a remote can tell a button that never arrives from one that does
// nothing. A held key writes its line once, not once per repeat.
class KeyEcho {
  public:
    // The same key again this soon after its last arrival is taken for the key being held: an X server
    // without detectable repeat, and many remote receivers, send a held key as fresh presses.
    static constexpr int kHeldWithinMs = 1000;

    explicit KeyEcho(LogView& log) : m_log(log) {}

    void withoutCommand(const Input& input);

  private:
    void echo(const QString& line, bool repeat);

    LogView& m_log;
    QString m_lastLine;
    QElapsedTimer m_sinceLast;
};
