#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// One global shortcut as the desktop portal's interfaces carry it, a (sa{sv}): the id the program chose and
// its properties ("description", "preferred_trigger" on the way in, "description" and "trigger_description"
// on the way back).
struct PortalShortcut {
    QString id;
    QVariantMap properties;

    QString property(const char* key) const { return properties.value(QLatin1String(key)).toString(); }
    friend bool operator==(const PortalShortcut&, const PortalShortcut&) = default;
};
using PortalShortcuts = QList<PortalShortcut>;
Q_DECLARE_METATYPE(PortalShortcut)

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

// Makes PortalShortcut and PortalShortcuts known to Qt D-Bus; once, before the first message.
void registerPortalShortcutTypes();

// An a(sa{sv}) as it arrives: a message's argument, or a value of a vardict. Empty for anything else.
PortalShortcuts portalShortcutsFrom(const QVariant& value);
