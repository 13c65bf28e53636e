#pragma once

#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

// A private X server for one test: its own Xvfb on a display number the server picks itself, so that tests
// run side by side and never touch the user's display or whatever DISPLAY says. The server ends with this
// object.
class XvfbSession {
  public:
    explicit XvfbSession(QSize screen = QSize(1920, 1080));
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    bool isRunning() const { return m_pid > 0 && !m_display.isEmpty(); }
    // ":N", or empty when the server did not come up.
    QString display() const { return m_display; }
    QSize screenSize() const { return m_screen; }
    // Why the server did not come up, with what it printed.
    QString errorText() const { return m_error; }

  private:
    void start();
    void stop();
    QString serverOutput() const;

    QSize m_screen;
    QTemporaryDir m_logDir;
    pid_t m_pid = -1;
    QString m_display;
    QString m_error;
};
