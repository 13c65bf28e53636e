#pragma once

#include <QProcess>
#include <QString>

// openbox on the test's display, as a desktop runs it: it frames windows, and keeps a program from taking the
// focus from the window the person works in. It ends with this object.
class WindowManager {
  public:
    static constexpr int kStartTimeoutMs = 10000;

    // home: a private home, so that the person's own openbox settings stay out of the test.
    WindowManager(const QString& display, const QString& home);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // True once it manages the display; else errorText says why.
    bool isRunning() const { return m_running; }
    QString errorText() const { return m_error; }

  private:
    QProcess m_process;
    bool m_running = false;
    QString m_error;
};
