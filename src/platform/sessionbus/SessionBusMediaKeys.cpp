#include "platform/sessionbus/SessionBusMediaKeys.h"

#include "core/input/DesktopMediaKeys.h"
#include "platform/sessionbus/LegacyMediaKeys.h"
#include "platform/sessionbus/MprisService.h"
#include "platform/sessionbus/SessionBusAddress.h"

#include <QDBusConnection>

namespace {

// A connection of our own rather than Qt's shared one, which would autolaunch a bus where there is none.
const QString kConnectionName = QStringLiteral("selvora-media-keys");

} // namespace

SessionBusMediaKeys::SessionBusMediaKeys(DesktopMediaKeys& keys) {
    const QString address = SessionBusAddress::find(QProcessEnvironment::systemEnvironment());
    if (!address.isEmpty()) {
        const QDBusConnection bus = QDBusConnection::connectToBus(address, kConnectionName);
        if (bus.isConnected()) {
            m_mpris = std::make_unique<MprisService>(bus, keys);
            m_legacy = std::make_unique<LegacyMediaKeys>(bus, keys);
            return;
        }
        // A connection that failed still holds its name.
        QDBusConnection::disconnectFromBus(kConnectionName);
    }
    keys.reportNoSessionBus();
}

SessionBusMediaKeys::~SessionBusMediaKeys() {
    m_legacy.reset();
    m_mpris.reset();
    QDBusConnection::disconnectFromBus(kConnectionName);
}
