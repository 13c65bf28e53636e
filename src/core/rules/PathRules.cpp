/*
 * Pure text operations on paths in either style. Only lexicalAbsolute asks anything beyond the
 * string: for a relative POSIX path it uses QDir's current folder. parentFolder can reach that
 * through lexicalAbsolute. lastSeparator and extensionStart underpin the extension functions,
 * while separator and rootOf serve joining and normalizing.
 */
#include "core/rules/PathRules.h"

#include <QDir>
#include <QStringList>

namespace PathRules {
namespace {

QChar separator(PathStyle style) {
    return style == PathStyle::Posix ? u'/' : u'\\';
}

// On Windows a drive colon counts as a separator, so "D:a.txt" splits after "D:"; the result is -1
// when there is none.
qsizetype lastSeparator(const QString& path, PathStyle style) {
    if (style == PathStyle::Posix) return path.lastIndexOf(u'/');
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u':'));
}

qsizetype extensionStart(const QString& path, PathStyle style) {
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot at or before the last separator belongs to a folder: "/a.b/c" has no extension, while
    // ".bashrc" is all extension.
    return dot > lastSeparator(path, style) ? dot : -1;
}

// The root part of an absolute path ("/" or "D:\\"), empty for a relative one.
QString rootOf(const QString& path, PathStyle style) {
    if (style == PathStyle::Posix) return path.startsWith(u'/') ? QStringLiteral("/") : QString();
    // Only "X:\" with a backslash counts as a drive root; "D:foo" is relative and yields an empty
    // root.
    if (path.size() >= 3 && path.at(1) == u':' && path.at(2) == u'\\') return path.left(3);
    return path.startsWith(u'\\') ? QStringLiteral("\\") : QString();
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

QString joinPath(const QString& folder, const QString& name, PathStyle style) {
    const QChar sep = separator(style);
    return folder.endsWith(sep) ? folder + name : folder + sep + name;
}

QString lexicalAbsolute(const QString& path, PathStyle style) {
    const QChar sep = separator(style);
    QString full = path;
    // Only a POSIX relative path is joined to the current folder; a Windows one keeps its empty
    // root and stays relative.
    if (rootOf(full, style).isEmpty() && style == PathStyle::Posix)
        full = joinPath(QDir::currentPath(), full, style);
    const QString root = rootOf(full, style);
    QStringList steps;
    // Splitting after the root with SkipEmptyParts folds repeated separators, so "/a//b/../c"
    // gives the steps a and c and the result "/a/c".
    for (const QString& step : full.mid(root.size()).split(sep, Qt::SkipEmptyParts)) {
        if (step == u".") continue;
        if (step == u"..") {
            // A ".." with nothing to pop is dropped, which keeps the result at the root: "/.."
            // gives "/".
            if (!steps.isEmpty()) steps.removeLast();
            continue;
        }
        steps.append(step);
    }
    return root + steps.join(sep);
}

QString parentFolder(const QString& folder, PathStyle style) {
    // Adding 1 to the index keeps the separator: "/x/y" gives "/x/", and a path with no separator
    // gives an empty string.
    QString parent = folder.left(lastSeparator(folder, style) + 1);
    // When the folder already ends in its separator ("/x/", the root "/", or "D:\"), its parent is
    // found by resolving ".." instead.
    if (parent == folder) parent = lexicalAbsolute(joinPath(folder, QStringLiteral(".."), style), style);
    if (parent.isEmpty()) return {};
    const bool posixRoot = style == PathStyle::Posix && parent == u"/";
    // The trailing separator is removed except on the POSIX root, so a Windows drive root "D:\"
    // becomes "D:".
    if (parent.endsWith(separator(style)) && !posixRoot) parent.chop(1);
    return parent;
}

QString containingFolder(const QString& item, PathStyle style) {
    QString folder = item.left(lastSeparator(item, style) + 1);
    const QChar sep = separator(style);
    // A separator that closes a root stays: "/a" gives "/" and "C:\a" gives "C:\", but "/x/a"
    // gives "/x".
    if (folder.size() >= 2 && folder.endsWith(sep)) {
        const QChar before = folder.at(folder.size() - 2);
        if (before != sep && !(style == PathStyle::Windows && before == u':')) folder.chop(1);
    }
    return folder;
}

QString folderOfDroppedItem(const QString& item, PathStyle style) {
    // For example, "/m/Films" stands for itself and "/m/film.mkv" for "/m".
    return extensionOf(item, style).isEmpty() ? item : containingFolder(item, style);
}

} // namespace PathRules
