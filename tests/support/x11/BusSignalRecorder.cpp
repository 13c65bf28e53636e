/*
 * Forwards the named D-Bus signal of the service and path to record, which keeps the messages.
 */
#include "BusSignalRecorder.h"

bool BusSignalRecorder::listen(QDBusConnection& bus, const QString& service, const QString& path,
                               const QString& interface, const QString& name) {
    return bus.connect(service, path, interface, name, this, SLOT(record(QDBusMessage)));
}
