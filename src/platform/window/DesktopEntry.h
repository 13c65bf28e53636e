#pragma once

#include <QString>

// The name of the installed desktop entry (selvora.desktop) without its suffix: the window and the media
// player object name it, so that desktops show the entry's name and icon for them.
inline QString desktopEntryName() {
    return QStringLiteral("selvora");
}
