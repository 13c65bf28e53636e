#include "LinuxFileRemover.h"

#include "LinuxFileAttributes.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<struct stat> identityOf(const QByteArray& path) {
    struct stat info {};
    if (path.contains('\0') || ::lstat(path.constData(), &info) != 0) return std::nullopt;
    return info;
}

qint64 changeTimeNs(const struct stat& info) {
    return qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
}

bool sameEntry(const struct stat& info, const FileRemover::Entry& expected) {
    return quint64(info.st_dev) == expected.device && quint64(info.st_ino) == expected.inode &&
           changeTimeNs(info) == expected.changeTimeNs;
}

} // namespace

std::optional<FileRemover::Entry> LinuxFileRemover::entryOf(const QByteArray& path) {
    const std::optional<struct stat> identity = identityOf(path);
    const std::optional<quint32> attributes = LinuxFileAttributes::ofPath(path);
    if (!identity || !attributes) return std::nullopt;
    return Entry{*attributes, quint64(identity->st_dev), quint64(identity->st_ino), changeTimeNs(*identity)};
}

bool LinuxFileRemover::remove(const QByteArray& path, const Entry& expected) {
    const std::optional<struct stat> identity = identityOf(path);
    if (!identity || !sameEntry(*identity, expected) || S_ISDIR(identity->st_mode)) return false;
    return ::unlink(path.constData()) == 0;
}
