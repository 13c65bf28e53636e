/*
 * Builds the MPRIS player and the legacy key grabber on a single session bus connection; without a
 * connection it only tells the keys object that there is no bus.
 */
#include "platform/sessionbus/SessionBusMediaKeys.h"

#include "core/input/DesktopMediaKeys.h"
#include "platform/sessionbus/LegacyMediaKeys.h"
#include "platform/sessionbus/MprisService.h"
#include "platform/sessionbus/SessionBusConnection.h"

SessionBusMediaKeys::SessionBusMediaKeys(const SessionBusConnection& connection, DesktopMediaKeys& keys) {
    if (!connection.isConnected()) {
        keys.reportNoSessionBus();
        return;
    }
    // MprisService keeps a reference to keys, so keys must outlive this object.
    m_mpris = std::make_unique<MprisService>(connection.bus(), keys);
    m_legacy = std::make_unique<LegacyMediaKeys>(connection.bus(), keys);
}

// The legacy grabber goes first, then MPRIS, whose destructor unregisters the player object.
SessionBusMediaKeys::~SessionBusMediaKeys() {
    m_legacy.reset();
    m_mpris.reset();
}
