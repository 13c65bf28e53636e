/*
 * Makes an absolute folder path one level at a time with mkdir, then lets stat alone decide
 * success.
 */
#include "platform/files/PrivateFolders.h"

#include <cerrno>
#include <sys/stat.h>

namespace PrivateFolders {

bool make(const QByteArray& path) {
    if (!path.startsWith('/') || path.contains('\0')) return false;
    for (qsizetype slash = path.indexOf('/', 1); slash != -1; slash = path.indexOf('/', slash + 1)) {
        // For "/a/b/c" this makes "/a", then "/a/b"; a level already there gives EEXIST and is
        // passed over.
        if (::mkdir(path.left(slash).constData(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat info {};
    ::mkdir(path.constData(), 0700);
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace PrivateFolders
