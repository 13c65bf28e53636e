#pragma once

#include "DisplaySession.h"
#include "PrivateSessionBus.h"

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A Wayland compositor with XWayland for one test, the base of the sessions of sway, mutter and KWin. It runs
// in a folder of its own under /tmp with a runtime folder of its own, and, once it is up, runs a script of
// ours that writes down the environment it hands its programs: the Wayland socket, XWayland's display and
// whatever else it sets (sway's IPC socket, mutter's X authority file). A program started on the session
// finds a Wayland session with an X server beside it, as on a desktop; the test's own X clients use that X
// server. The compositor ends with this object.
class CompositorSession : public DisplaySession {
  public:
    ~CompositorSession() override;
    CompositorSession(const CompositorSession&) = delete;
    CompositorSession& operator=(const CompositorSession&) = delete;

    bool isRunning() const override { return m_process.state() == QProcess::Running && m_error.isEmpty(); }
    QString errorText() const override { return m_error; }
    QSize screenSize() const override { return m_options.screen; }
    // XWayland's display.
    QString display() const override { return announced(QStringLiteral("DISPLAY")); }
    // The Wayland socket, XWayland's display and its authority file, the session's type and desktop; the
    // program chooses its Qt platform as on a real session.
    void enter(QProcessEnvironment& environment) const override;
    // The environment of the test's own Wayland clients on the session: the caller's, with the session's
    // runtime folder and displays.
    QProcessEnvironment clientEnvironment() const;

  protected:
    struct Options {
        // Names the folder and the log, and the compositor in failure messages.
        QString name;
        // The packages a failure to come up points to.
        QString packages;
        // XDG_CURRENT_DESKTOP of the programs started on the session.
        QString desktop;
        QSize screen;
        // The compositor refuses to run as root: under root it runs as nobody, who lets the test's user
        // into XWayland by a command of the compositor's.
        bool asOrdinaryUser = false;
        // The compositor will not come up without a session bus: it gets a private one.
        bool sessionBus = false;
    };
    explicit CompositorSession(Options options);

    // The folder the compositor runs in, which the ordinary user can enter.
    QString filePath(const QString& name) const { return m_folder.filePath(name); }
    // The program the compositor is to run once it is up; it writes the environment down and then runs its
    // arguments, if any.
    QString sessionScript() const { return m_script; }
    // Starts the compositor and waits until the script has written the environment. environment: what the
    // compositor needs beyond the runtime folder, home, path and session bus.
    void start(QStringList command, const QProcessEnvironment& environment);
    // A variable of the environment the compositor hands its programs; empty when it sets none.
    QString announced(const QString& name) const { return m_announced.value(name); }
    void fail(const QString& error) { m_error = error; }

    // Arguments for the session script where the compositor ends with its session program: it stays until
    // the compositor ends, which takes it along.
    static const QStringList kStayForTheSession;

  private:
    void prepare();
    bool readAnnouncement();

    Options m_options;
    QTemporaryDir m_folder;
    QString m_runtime;
    QString m_script;
    std::unique_ptr<PrivateSessionBus> m_bus;
    QProcess m_process;
    QMap<QString, QString> m_announced;
    QString m_error;
};
