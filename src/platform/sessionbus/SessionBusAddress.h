#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace SessionBusAddress {

// Where the session bus listens, found the way D-Bus itself looks (the address variable, else the bus socket
// in the user's runtime folder) but never by autolaunching a bus: a kiosk or a test without a session bus
// would otherwise get a new bus started on its display, one that no desktop listens to and that outlives us.
// Empty when there is none.
QString find(const QProcessEnvironment& environment);

} // namespace SessionBusAddress
