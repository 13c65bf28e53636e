#pragma once

#include "BoundShortcuts.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QHash>
#include <QString>

// The desktop's side of global shortcuts behind xdg-desktop-portal:
// org.freedesktop.impl.portal.GlobalShortcuts at the portal's object path, and
// org.freedesktop.impl.portal.Session at each session the frontend creates under it. Where a desktop would
// ask the person to confirm the shortcuts, this one answers at once, binding or refusing as it was told, so a
// request never outlives its call. Activations come from the test through press().
class GlobalShortcutsBackend : public QDBusVirtualObject {
  public:
    static inline const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");

    // Bind: binds what it is asked. Refuse: declines, as a person who says no. LeaveToSettings: answers
    // success with nothing bound, as KDE Plasma 5.27 does, which leaves the choice to its settings.
    enum class Answer { Bind, Refuse, LeaveToSettings };

    GlobalShortcutsBackend(QDBusConnection bus, BoundShortcuts& bound, Answer answer)
        : m_bus(std::move(bus)), m_bound(bound), m_answer(answer) {}

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // The shortcut pressed and let go: Activated then Deactivated for every live session whose program has
    // it bound. Returns how many sessions that was.
    uint press(const QString& shortcutId);
    uint bindCalls() const { return m_bindCalls; }
    uint liveSessions() const { return uint(m_sessions.size()); }

  private:
    void createSession(const QDBusMessage& message);
    void bindShortcuts(const QDBusMessage& message);
    void listShortcuts(const QDBusMessage& message);
    void properties(const QDBusMessage& message, const QString& interface);

    QDBusConnection m_bus;
    BoundShortcuts& m_bound;
    const Answer m_answer;
    // Session path to the app id it was created for.
    QHash<QString, QString> m_sessions;
    uint m_bindCalls = 0;
};
