#pragma once

#include "BusSignalRecorder.h"
#include "platform/sessionbus/PortalShortcut.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A program's side of the desktop portal's global shortcuts (org.freedesktop.portal.GlobalShortcuts), spoken
// as a program speaks it: each call names a handle token, returns the request it made, and is answered by
// that request's Response signal. One session per client; the portal keeps it while the connection lives.
class GlobalShortcutsClient {
  public:
    static constexpr int kAnswerTimeoutMs = 10000;
    static inline const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
    static inline const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
    static inline const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

    // What a call came to: the request's response (0 success, 1 declined by the person, 2 failed) and its
    // results, or the reason there was none.
    struct Answer {
        QString error;
        uint response = 2;
        QVariantMap results;

        bool succeeded() const { return error.isEmpty() && response == 0; }
        PortalShortcuts shortcuts() const {
            return qdbus_cast<PortalShortcuts>(results.value(QStringLiteral("shortcuts")));
        }
        // What the caller reads in a failed test: the error, or the response and results.
        QByteArray describe() const;
    };

    explicit GlobalShortcutsClient(QDBusConnection bus);

    // Creates the session; on success sessionHandle() names it.
    Answer createSession();
    QString sessionHandle() const { return m_session; }
    Answer bindShortcuts(const PortalShortcuts& shortcuts);
    Answer listShortcuts();
    // "Activated <id>" and "Deactivated <id>", in order, as the portal sent them for this client's session.
    // xdg-desktop-portal 1.16 sends every session's to every connection that listens; a program tells its own
    // by the session handle.
    QStringList shortcutEvents() const;

  private:
    Answer request(const QString& method, QVariantList arguments);

    QDBusConnection m_bus;
    QString m_session;
    int m_requests = 0;
    BusSignalRecorder m_responses;
    BusSignalRecorder m_events;
    bool m_listening = false;
};
