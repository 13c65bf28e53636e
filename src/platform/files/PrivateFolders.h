#pragma once

#include <QByteArray>

namespace PrivateFolders {

// Makes the folder at the absolute path and each missing one on the way, each for its owner alone, as the
// base directory rules ask of the user's data and state folders. Folders already there are left as they
// are. True when the path is a folder afterwards.
bool make(const QByteArray& path);

} // namespace PrivateFolders
