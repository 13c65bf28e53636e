#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

class DesktopMediaKeys;

// Selvora as an MPRIS media player on the session bus, where GNOME, Plasma, Xfce and Cinnamon send the media
// keys that they keep from the windows. The player object is always there; the name that makes the desktops
// see it is held only while Selvora offers itself (its window is active), and the playback status says
// "Playing" then, which is what the desktops prefer when they choose among players.
class MprisService : public QObject {
    Q_OBJECT
  public:
    MprisService(const QDBusConnection& bus, DesktopMediaKeys& keys, QObject* parent = nullptr);
    ~MprisService() override;

  private:
    void offer(bool offered);
    void requestName(const QString& name, int round);
    void announcePlaybackStatus();

    QDBusConnection m_bus;
    DesktopMediaKeys& m_keys;
    QObject m_player;
    // Counts the offers, so that an answer that comes after the offer ended starts nothing.
    int m_round = 0;
    QStringList m_requested;
};
