#include "platform/files/LinuxFileRemover.h"

#include "platform/files/LinuxFileAttributes.h"
#include "platform/files/PrivateFolders.h"

#include <QFile>
#include <QStandardPaths>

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

// The entry that was looked up, and not a folder that took its place.
bool isStillTheFile(const QByteArray& path, const FileRemover::Entry& expected) {
    const std::optional<struct stat> identity = identityOf(path);
    return identity && sameEntry(*identity, expected) && !S_ISDIR(identity->st_mode);
}

} // namespace

std::optional<FileRemover::Entry> LinuxFileRemover::entryOf(const QByteArray& path) {
    const std::optional<struct stat> identity = identityOf(path);
    const std::optional<quint32> attributes = LinuxFileAttributes::ofPath(path);
    if (!identity || !attributes) return std::nullopt;
    return Entry{*attributes, quint64(identity->st_dev), quint64(identity->st_ino), changeTimeNs(*identity)};
}

bool LinuxFileRemover::remove(const QByteArray& path, const Entry& expected) {
    return isStillTheFile(path, expected) && ::unlink(path.constData()) == 0;
}

bool LinuxFileRemover::moveToTrash(const QByteArray& path, const Entry& expected) {
    if (!isStillTheFile(path, expected)) return false;
    // Qt finds no trash where the user's data folder is missing, and then moves the file into a folder
    // "files" of the current working folder and reports success. With the home trash in place it always
    // finds one: that one, or the trash at the top of the file's own volume.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dataHome.startsWith(u'/') ||
        !PrivateFolders::make(QFile::encodeName(dataHome + QStringLiteral("/Trash"))))
        return false;
    // The trash is reached through text; where the text cannot stand for the bytes it would lead to another
    // file or none.
    const QString text = QFile::decodeName(path);
    return QFile::encodeName(text) == path && QFile::moveToTrash(text);
}
