#pragma once

#include <QString>

// The words of the media-key protocols on the session bus, and what they mean for Selvora.
namespace MediaKeyWords {

// The name Selvora grabs the settings daemon's keys under; the daemon's signal names the application a key is
// meant for.
extern const QString kApplication;

// The playback status a player reports: "Playing" while Selvora offers itself for the keys, which is what
// the desktops look for when they pick a player, "Stopped" the rest of the time.
QString playbackStatus(bool offered);

// The slot step of a key that the settings daemon announces: +1 for "Next", -1 for "Previous", 0 for any
// other key and for a key meant for another application (the daemon may tell every grabber).
int stepOf(const QString& application, const QString& key);

} // namespace MediaKeyWords
