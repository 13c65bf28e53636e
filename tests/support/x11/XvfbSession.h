#pragma once

#include "DisplaySession.h"

#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

// A private X server for one test: its own Xvfb on a display number the server picks itself, so that tests
// run side by side and never touch the user's display or whatever DISPLAY says. The server ends with this
// object.
class XvfbSession : public DisplaySession {
  public:
    explicit XvfbSession(QSize screen = QSize(1920, 1080));
    ~XvfbSession() override;
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    bool isRunning() const override { return m_pid > 0 && !m_display.isEmpty(); }
    // ":N", or empty when the server did not come up.
    QString display() const override { return m_display; }
    QSize screenSize() const override { return m_screen; }
    // Why the server did not come up, with what it printed.
    QString errorText() const override { return m_error; }
    void enter(QProcessEnvironment& environment) const override;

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
