#pragma once

#include <memory>

class DesktopMediaKeys;
class LegacyMediaKeys;
class MprisService;
class SessionBusConnection;

// Puts Selvora on the session bus for the media keys that the desktop keeps for itself: as an MPRIS player
// and as a grabber of the settings daemon's keys. Without a bus the program runs on the keys
// that reach its window, and the log view says so once.
class SessionBusMediaKeys {
  public:
    SessionBusMediaKeys(const SessionBusConnection& connection, DesktopMediaKeys& keys);
    ~SessionBusMediaKeys();
    SessionBusMediaKeys(const SessionBusMediaKeys&) = delete;
    SessionBusMediaKeys& operator=(const SessionBusMediaKeys&) = delete;

  private:
    std::unique_ptr<MprisService> m_mpris;
    std::unique_ptr<LegacyMediaKeys> m_legacy;
};
