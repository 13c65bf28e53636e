#pragma once

#include <QString>

// Path rules as pure functions over a path style, so that the Windows examples the behaviour was first
// with can be checked beside the POSIX paths the program uses.
enum class PathStyle { Posix, Windows };

namespace PathRules {

// The tail from the last "." on, when that dot stands after the last separator (and, on Windows, the last
// drive colon); otherwise empty.
QString extensionOf(const QString& path, PathStyle style = PathStyle::Posix);

// The path with its extension replaced by `extension`, appended where the name has none.
QString withExtension(const QString& path, const QString& extension, PathStyle style = PathStyle::Posix);

// The folder joined with a name by one separator, unless the folder already ends with one.
QString joinPath(const QString& folder, const QString& name, PathStyle style = PathStyle::Posix);

// An absolute path made by text alone: a relative one is taken from the current folder, "." and ".." steps
// are resolved, repeated separators fold into one, and ".." at the root stays at the root. Links are not
// followed.
QString lexicalAbsolute(const QString& path, PathStyle style = PathStyle::Posix);

// The folder one step up, empty when there is none. It never leaves a root: on POSIX from "/x" and from "/"
// the result is "/"; on Windows a drive's root gives the bare drive ("D:\Movies" and "D:\" give "D:").
QString parentFolder(const QString& folder, PathStyle style = PathStyle::Posix);

// What a dropped item stands for: an item without extension stands for itself as a folder, any other for
// the folder that contains it. The file system is not asked; the name alone decides.
QString folderOfDroppedItem(const QString& item, PathStyle style = PathStyle::Posix);

// The folder that contains the item: the path up to its last separator (on Windows also a drive colon),
// without that separator unless it is the root's ("/", "C:\\"); empty when there is no separator.
QString containingFolder(const QString& item, PathStyle style = PathStyle::Posix);

} // namespace PathRules
