#pragma once

#include "DisplaySession.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A Wayland session for one test: sway on its headless backend, with XWayland, run as an ordinary user (sway
// will not run as root; as root it runs as nobody). A program started on it finds a Wayland session with an X
// server beside it, as on a desktop; the test's own X clients use that X server. The test drives sway over
// its IPC socket and types through the virtual-keyboard protocol. sway ends with this object.
class SwaySession : public DisplaySession {
  public:
    explicit SwaySession(QSize screen = QSize(1920, 1080));
    ~SwaySession() override;
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    bool isRunning() const override { return m_sway.state() == QProcess::Running && m_error.isEmpty(); }
    QString errorText() const override { return m_error; }
    QSize screenSize() const override { return m_screen; }
    // XWayland's display.
    QString display() const override { return m_xDisplay; }
    // The Wayland socket, XWayland's display, the session's type and desktop; the program chooses its Qt
    // platform as on a real session.
    void enter(QProcessEnvironment& environment) const override;

    // A command of sway's, such as "[pid=12] kill"; true when sway carried it out.
    bool command(const QString& command);
    // The windows sway shows, each with its program (app_id, or the X class), its pid, whether it has the
    // focus, its shell ("xdg_shell", "xwayland") and whether sway marks it as wanting attention.
    QJsonArray windows();
    // The window of the process, or an empty object.
    QJsonObject windowOf(qint64 pid);
    // Types the keys (wtype's arguments, e.g. {"-k", "Down"}) into the focused window.
    bool type(const QStringList& keys);
    // The last failure of command, windows or type, with what the tool printed.
    QString lastError() const { return m_lastError; }

  private:
    void start();
    QProcessEnvironment clientEnvironment() const;
    bool runTool(const QString& tool, const QStringList& arguments, QByteArray* output = nullptr);

    QSize m_screen;
    QTemporaryDir m_folder;
    QProcess m_sway;
    QString m_runtime;
    QString m_ipcSocket;
    QString m_waylandSocket;
    QString m_xDisplay;
    QString m_error;
    QString m_lastError;
};
