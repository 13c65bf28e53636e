#pragma once

#include <QDBusConnection>

// Selvora's one connection to the session bus, of its own rather than Qt's shared one, which would autolaunch
// a bus where there is none. Not connected when there is no bus; closed with this object.
class SessionBusConnection {
  public:
    SessionBusConnection();
    ~SessionBusConnection();
    SessionBusConnection(const SessionBusConnection&) = delete;
    SessionBusConnection& operator=(const SessionBusConnection&) = delete;

    bool isConnected() const { return m_bus.isConnected(); }
    const QDBusConnection& bus() const { return m_bus; }

  private:
    QDBusConnection m_bus;
};
