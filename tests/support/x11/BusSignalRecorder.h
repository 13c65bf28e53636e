#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>

// Keeps every message of the D-Bus signals it listens to, in the order they came; they arrive through the
// event loop of the thread that made it.
class BusSignalRecorder : public QObject {
    Q_OBJECT
  public:
    // False when the connection could not listen (no bus, a malformed match).
    bool listen(QDBusConnection& bus, const QString& service, const QString& path, const QString& interface,
                const QString& name);
    const QList<QDBusMessage>& messages() const { return m_messages; }

  public slots:
    void record(const QDBusMessage& message) { m_messages.append(message); }

  private:
    QList<QDBusMessage> m_messages;
};
