/*
 * Opens a private session bus connection under a fixed name, only at an address found without
 * autolaunching a bus, and drops that name when destroyed.
 */
#include "platform/sessionbus/SessionBusConnection.h"

#include "platform/sessionbus/SessionBusAddress.h"

namespace {
const QString kConnectionName = QStringLiteral("selvora-session-bus");
}

// With no address found, m_bus keeps only the name and stays unconnected.
SessionBusConnection::SessionBusConnection() : m_bus(kConnectionName) {
    const QString address = SessionBusAddress::find(QProcessEnvironment::systemEnvironment());
    if (address.isEmpty()) return;
    m_bus = QDBusConnection::connectToBus(address, kConnectionName);
}

SessionBusConnection::~SessionBusConnection() {
    // A connection that failed holds its name too.
    QDBusConnection::disconnectFromBus(kConnectionName);
}
