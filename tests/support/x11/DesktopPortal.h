#pragma once

#include "PrivateSessionBus.h"

#include <QDBusConnection>
#include <QMetaType>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The desktop portal on a test's session bus: the real xdg-desktop-portal, with global shortcuts served by
// the tests' own backend (selvora_shortcuts_portal) in the place of a desktop's. The backend binds what a
// program asks at once, or refuses it as a person who declines, and keeps what each app id bound in a state
// file, so that a later portal on the same file lists it. Both programs end with this object, before the bus
// does.
class DesktopPortal {
  public:
    static constexpr int kStartTimeoutMs = 20000;
    static inline const QString kBackendName =
        QStringLiteral("org.freedesktop.impl.portal.desktop.selvoratest");

    // Accept binds at once; Refuse declines as a person who says no; LeaveToSettings answers success with
    // nothing bound, as KDE Plasma 5.27 does, which leaves the choice to its settings.
    enum class Binding { Accept, Refuse, LeaveToSettings };

    // stateFile: where the backend keeps what is bound; empty for a file of this portal's own.
    explicit DesktopPortal(PrivateSessionBus& bus, Binding binding = Binding::Accept, QString stateFile = {});
    ~DesktopPortal();
    DesktopPortal(const DesktopPortal&) = delete;
    DesktopPortal& operator=(const DesktopPortal&) = delete;

    // False when the portal did not come up or a control failed; errorText() then says why.
    bool isRunning() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }

    // The shortcut pressed and let go on the desktop: how many sessions it reached, -1 on failure.
    int press(const QString& shortcutId) { return control(QStringLiteral("Press"), {shortcutId}); }
    // How many times a program asked to bind shortcuts, -1 on failure.
    int bindCount() { return control(QStringLiteral("BindCount")); }
    // How many shortcut sessions are open, -1 on failure.
    int sessions() { return control(QStringLiteral("Sessions")); }
    // The backend ended and started again on the same state file, as when a desktop restarts: the sessions
    // it had are gone, what was bound stays. False, with errorText(), when it did not come back.
    bool restartBackend();

  private:
    bool startBackend();
    bool startFrontend();
    // Waits for the process to take the name; the log is its output, for the reason when it does not.
    bool awaitOwner(const QString& name, QProcess& process, const QString& log);
    int control(const QString& method, const QVariantList& arguments = {});
    void fail(const QString& text);

    PrivateSessionBus& m_bus;
    const Binding m_binding;
    QTemporaryDir m_dir;
    QString m_stateFile;
    QDBusConnection m_connection;
    QProcess m_backend;
    QProcess m_frontend;
    // What each program wrote, kept for the reason it failed.
    QString m_backendLog;
    QString m_frontendLog;
    QString m_error;
};

Q_DECLARE_METATYPE(DesktopPortal::Binding)
