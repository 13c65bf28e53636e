#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// One global shortcut as the desktop portal passes it, a (sa{sv}): its id and its properties ("description"
// and "preferred_trigger" on the way to the desktop, "description" and "trigger_description" back).
struct PortalShortcut {
    QString id;
    QVariantMap properties;

    friend bool operator==(const PortalShortcut&, const PortalShortcut&) = default;
};
using PortalShortcuts = QList<PortalShortcut>;
Q_DECLARE_METATYPE(PortalShortcut)

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

// Makes PortalShortcut and PortalShortcuts known to Qt D-Bus, before the first message that carries them.
void registerPortalShortcutTypes();
