/*
 * Builds the ten default slot paths in a fixed order from Qt's writable standard locations and
 * three literal system folders.
 */
#include "platform/files/UserFolders.h"

#include <QStandardPaths>

namespace UserFolders {

QStringList defaultSlots() {
    const auto at = [](QStandardPaths::StandardLocation location) {
        return QStandardPaths::writableLocation(location);
    };
    // The position of each entry is its slot, in the order the header lists.
    return {at(QStandardPaths::HomeLocation),
            at(QStandardPaths::MoviesLocation),
            at(QStandardPaths::PicturesLocation),
            at(QStandardPaths::DownloadLocation),
            at(QStandardPaths::MusicLocation),
            QStringLiteral("/"),
            QStringLiteral("/media"),
            QStringLiteral("/mnt"),
            at(QStandardPaths::DesktopLocation),
            at(QStandardPaths::DocumentsLocation)};
}

} // namespace UserFolders
