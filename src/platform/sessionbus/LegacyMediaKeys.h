#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>

class DesktopMediaKeys;

// The settings daemon's older media-key interface, which Cinnamon still serves first: a program grabs the
// keys with GrabMediaPlayerKeys and gets them as MediaPlayerKeyPressed signals until it releases them.
// GNOME's daemon serves it under its own bus name, Cinnamon's under the general one; the object and the
// interface are the same, so Selvora talks to both names and listens to the signal once.
class LegacyMediaKeys : public QObject {
    Q_OBJECT
  public:
    LegacyMediaKeys(const QDBusConnection& bus, DesktopMediaKeys& keys, QObject* parent = nullptr);

  private slots:
    void keyPressed(const QString& application, const QString& key);

  private:
    void offer(bool offered);
    void grabAt(const QString& service);
    void call(const QString& service, const QString& method, const QVariantList& arguments);

    QDBusConnection m_bus;
    DesktopMediaKeys& m_keys;
    QDBusServiceWatcher m_daemons;
};
