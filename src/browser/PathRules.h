#pragma once

#include <QString>

// Path rules as pure functions over a path style, so that the Windows examples the behaviour was designed
// with can be checked beside the POSIX paths the program uses.
enum class PathStyle { Posix, Windows };

namespace PathRules {

// The tail from the last "." on, when that dot stands after the last separator (and, on Windows, the last
// drive colon); otherwise empty.
QString extensionOf(const QString& path, PathStyle style = PathStyle::Posix);

// The path with its extension replaced by `extension`, appended where the name has none.
QString withExtension(const QString& path, const QString& extension, PathStyle style = PathStyle::Posix);

} // namespace PathRules
