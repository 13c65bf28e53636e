#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A session bus of the test's own: a dbus-daemon on a socket in a temporary folder, with no services to start
// and nobody else on it, ended with this object. The program under test is sent to it through its
// environment; the test speaks on it through connections of its own.
class PrivateSessionBus {
  public:
    static constexpr int kStartTimeoutMs = 10000;

    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }
    QString errorText() const { return m_error; }

    // A connection of the test under that name, each name one client of the bus; closed with the bus.
    QDBusConnection connect(const QString& name);
    // base, with this bus as the session bus.
    QProcessEnvironment environment(const QProcessEnvironment& base) const;

  private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    QStringList m_connections;
};

// Who holds the bus name `name` on that connection's bus; empty when nobody does.
QString ownerOf(QDBusConnection& bus, const QString& name);
