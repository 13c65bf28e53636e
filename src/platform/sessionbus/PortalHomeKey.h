#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class QDBusMessage;

// On a Wayland session no key pressed over a Wayland window reaches an X client, so a grab of the Home key
// through XWayland hears nothing while the player has the screen. The desktop itself is asked instead,
// through its portal (org.freedesktop.portal.GlobalShortcuts): one shortcut, "Bring Selvora forward", with
// the Home key as the trigger it would like. A desktop that kept the binding from an earlier run lists it,
// and the person is not asked again. Where there is no portal, or the binding is refused or fails, the log
// says once how the key can still reach Selvora.
class PortalHomeKey : public QObject {
    Q_OBJECT
  public:
    static constexpr char kShortcutId[] = "bring-forward";

    // preferredTrigger: the key's name as home_key gives it, which is the keysym name the shortcut notation
    // uses. parentWindow: the portal's name for the window a question of the desktop's belongs to
    // ("x11:1e00004"), or empty. windowSystem: how the log names it (SessionPlatform::windowSystemName).
    PortalHomeKey(const QDBusConnection& bus, const QString& preferredTrigger, const QString& parentWindow,
                  const QString& windowSystem, const std::function<void(const QString& line)>& report,
                  QObject* parent = nullptr);

  signals:
    // The shortcut was pressed. activationToken: what the desktop handed on for the focus; often empty.
    void pressed(const QByteArray& activationToken);
    // The desktop holds the shortcut for us from now on.
    void bound();

  private slots:
    void responded(const QDBusMessage& response);
    void activated(const QDBusMessage& signal);

  private:
    using Answer = std::function<void(uint response, const QVariantMap& results)>;

    void start();
    void listShortcuts();
    void bindShortcut();
    // Calls a portal method that answers through a request object, with options after the arguments: answer
    // gets its Response, or a failure (response 2) when the call itself fails.
    void request(const QString& method, QList<QVariant> arguments, QVariantMap options, const Answer& answer);
    void awaitResponse(const QString& requestPath, const Answer& answer);
    void unusable();

    QDBusConnection m_bus;
    QString m_preferredTrigger;
    QString m_parentWindow;
    QString m_windowSystem;
    std::function<void(const QString& line)> m_report;
    QString m_session;
    QHash<QString, Answer> m_awaited;
    int m_requests = 0;
    bool m_reported = false;
};
