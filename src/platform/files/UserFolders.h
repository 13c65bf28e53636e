#pragma once

#include <QStringList>

namespace UserFolders {

// The ten default slots: home, Videos, Pictures, Downloads, Music, "/", "/media", "/mnt", Desktop, Documents,
// with the user's own names for them where the desktop's user-dirs settings give them.
QStringList defaultSlots();

} // namespace UserFolders
