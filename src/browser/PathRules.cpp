/*
 * Finds and replaces a path's extension in POSIX or Windows style, both through extensionStart.
 */
#include "PathRules.h"

namespace PathRules {
namespace {

qsizetype lastSeparator(const QString& path, PathStyle style) {
    if (style == PathStyle::Posix) return path.lastIndexOf(u'/');
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u':'));
}

qsizetype extensionStart(const QString& path, PathStyle style) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // For "a.b/c" the dot at 1 comes before the slash at 3, giving -1; with no separator
    // lastSeparator is -1, so any dot counts.
    return dot > lastSeparator(path, style) ? dot : -1;
}

} // namespace

QString extensionOf(const QString& path, PathStyle style) {
    const qsizetype start = extensionStart(path, style);
    return start < 0 ? QString() : path.mid(start);
}

QString withExtension(const QString& path, const QString& extension, PathStyle style) {
    const qsizetype start = extensionStart(path, style);
    return (start < 0 ? path : path.left(start)) + extension;
}

} // namespace PathRules
