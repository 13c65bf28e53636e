#pragma once

#include "GlobalShortcutsBackend.h"

#include <QDBusVirtualObject>

// The test's hand on the backend, the interface org.selvora.test.ShortcutsPortal at /test:
//   Press(s shortcut_id) -> u   the shortcut pressed and let go; how many live sessions it reached
//   BindCount() -> u            how many BindShortcuts calls came, answered or refused
//   Sessions() -> u             how many sessions are open
class TestControls : public QDBusVirtualObject {
  public:
    static inline const QString kPath = QStringLiteral("/test");
    static inline const QString kInterface = QStringLiteral("org.selvora.test.ShortcutsPortal");

    explicit TestControls(GlobalShortcutsBackend& backend) : m_backend(backend) {}

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  private:
    GlobalShortcutsBackend& m_backend;
};
