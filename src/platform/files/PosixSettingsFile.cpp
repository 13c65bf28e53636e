#include "platform/files/PosixSettingsFile.h"

#include "platform/files/PrivateFolders.h"

#include <QByteArrayList>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The folder that holds the target's entry, and the entry's name.
std::pair<QByteArray, QByteArray> splitAtFolder(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    if (slash < 0) return {QByteArray("."), target};
    return {target.left(slash > 0 ? slash : 1), target.mid(slash + 1)};
}

// Hidden, and named after the target, so that a leftover says whose it is.
QByteArray tempNamePrefix(const QByteArray& targetName) {
    return '.' + targetName + ".tmp-";
}

// The rename is only durable once the folder's entry is on disk. The new file is already in place when this
// runs, so a failure here is not a failed save.
void syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The entry at the end of a chain of symbolic links, which need not exist yet: a link stays a link, and what
// it leads to is what a save replaces. Empty for a chain that does not end (a loop) or cannot be read.
std::optional<QByteArray> endOfLinks(QByteArray path) {
    constexpr int kMaxLinks = 40; // the kernel's own limit for one lookup
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        QByteArray link(qsizetype(st.st_size) + 1, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), link.data(), size_t(link.size()));
        // A link that grew between the two calls would come back cut.
        if (length <= 0 || length >= link.size()) return std::nullopt;
        link.truncate(length);
        path = link.startsWith('/') ? link : splitAtFolder(path).first + '/' + link;
    }
    return std::nullopt;
}

// The folder refuses new entries, so no temporary file can stand beside the target: its own bytes are
// overwritten instead. One write from the start of the file puts the whole text in place; a text shorter than
// the old one is padded with blanks to the old length, so that no truncation (a second step, between whose
// halves a crash would leave the old file's tail behind the new text) is ever needed. The padding is one line
// of blanks at the end, which the next save drops again before it pads anew.
bool overwriteInPlace(const QByteArray& target, QByteArray bytes) {
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) != 0;
    if (ok) {
        while (!bytes.isEmpty() && (bytes.endsWith(' ') || bytes.endsWith('\n') || bytes.endsWith('\t')))
            bytes.chop(1);
        if (!bytes.isEmpty()) bytes.append('\n');
        const qsizetype shortBy = qsizetype(st.st_size) - bytes.size();
        if (shortBy > 0) bytes.append(QByteArray(shortBy - 1, ' ') + '\n');
        qsizetype done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t written = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), done);
            if (written < 0 && errno == EINTR) continue;
            ok = written > 0;
            if (ok) done += written;
        }
        ok = ok && ::fsync(fd) == 0;
    }
    return ::close(fd) == 0 && ok;
}

} // namespace

void PosixSettingsFile::allowCreatingFolder(const QString& folder) {
    m_creatableFolder = QFile::encodeName(folder);
}

std::optional<qint64> PosixSettingsFile::sizeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return qint64(st.st_size);
}

SettingsFile::ReadResult PosixSettingsFile::read(const QString& path, QByteArray& out) {
    out.clear();
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, or a FIFO placed at the path would hang us until some other process opened it for
    // writing.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;

    ReadResult result = ReadResult::Failed;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        QByteArray bytes;
        char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0) {
                bytes.append(buffer, got);
            } else if (got == 0) {
                out = bytes;
                result = ReadResult::Read;
                break;
            } else if (errno != EINTR) {
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

bool PosixSettingsFile::replace(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return false;
    const std::optional<QByteArray> resolved = endOfLinks(QFile::encodeName(path));
    if (!resolved) return false;
    const QByteArray& target = *resolved;

    bool keepMode = false;
    mode_t mode = 0;
    struct stat st {};
    if (::stat(target.constData(), &st) == 0) {
        // Checked by hand because root passes every permission check, and a read-only settings file is the
        // user's way of saying "do not touch".
        if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) return false;
        keepMode = true;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return false;
    }

    const auto [folder, targetName] = splitAtFolder(target);
    if (!keepMode && !m_creatableFolder.isEmpty() && folder == m_creatableFolder &&
        !PrivateFolders::make(folder))
        return false;
    const QByteArray tempPrefix = target.chopped(targetName.size()) + tempNamePrefix(targetName);

    // The temporary file starts private when it will take an existing file's mode, so that a restrictive
    // mode is never preceded by a looser one.
    const mode_t createMode = keepMode ? 0600 : 0644;
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = tempPrefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd < 0 && (errno == EACCES || errno == EPERM) && keepMode) return overwriteInPlace(target, bytes);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = (!keepMode || ::fchmod(fd, mode) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    ok = ok && closed && ::rename(temp.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        return false;
    }
    syncFolder(folder);
    return true;
}

void PosixSettingsFile::removeLeftovers(const QString& path) {
    if (path.isEmpty()) return;
    // A save through a link works in the folder of what the link leads to, and leaves its leftovers there.
    const std::optional<QByteArray> resolved = endOfLinks(QFile::encodeName(path));
    if (!resolved) return;
    const QByteArray& target = *resolved;
    const auto [folder, targetName] = splitAtFolder(target);
    const QByteArray prefix = tempNamePrefix(targetName);

    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return;
    DIR* dir = ::fdopendir(folderFd);
    if (!dir) {
        ::close(folderFd);
        return;
    }
    // Collected first: POSIX leaves open what a listing returns once entries go while it runs.
    QByteArrayList leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.size() > prefix.size() && name.startsWith(prefix)) leftovers.append(name);
    }
    for (const QByteArray& name : leftovers) {
        // Judged by the entry itself, never by where a link leads; unlinkat removes a link that replaced the
        // file in the meantime, not its target, and refuses a folder.
        struct stat st {};
        if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(folderFd, name.constData(), 0);
    }
    ::closedir(dir);
}
