/*
 * Marshals a PortalShortcut as the D-Bus structure (sa{sv}) and a list as a(sa{sv}), and reads
 * incoming variants whether they arrive still marshalled or already converted.
 */
#include "PortalShortcut.h"

#include <QDBusMetaType>

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

void registerPortalShortcutTypes() {
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcuts>();
}

PortalShortcuts portalShortcutsFrom(const QVariant& value) {
    // A vardict value or a message argument often arrives as a QDBusArgument. Only the exact
    // signature a(sa{sv}) is demarshalled; any other type gives an empty list.
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentSignature() == QLatin1String("a(sa{sv})"))
            return qdbus_cast<PortalShortcuts>(argument);
        return {};
    }
    return value.value<PortalShortcuts>();
}
