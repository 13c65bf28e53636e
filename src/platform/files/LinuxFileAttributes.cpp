#include "platform/files/LinuxFileAttributes.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace LinuxFileAttributes {

quint32 typeBits(mode_t mode) {
    if (S_ISDIR(mode)) return FileAttributes::kDirectory;
    if (S_ISREG(mode)) return 0;
    return FileAttributes::kSystem;
}

quint32 readOnlyBit(mode_t mode) {
    return (mode & S_IWUSR) ? 0 : FileAttributes::kReadOnly;
}

quint32 hiddenBit(QByteArrayView name) {
    if (!name.startsWith('.') || name == "." || name == "..") return 0;
    return FileAttributes::kHidden;
}

std::optional<mode_t> listedMode(int dirFd, const char* name) {
    struct stat st {};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    if (!S_ISLNK(st.st_mode)) return st.st_mode;
    const mode_t linkMode = st.st_mode;
    if (::fstatat(dirFd, name, &st, 0) != 0) return linkMode;
    return st.st_mode;
}

std::optional<quint32> ofPath(const QByteArray& path) {
    if (path.isEmpty() || path.contains('\0')) return std::nullopt;
    const std::optional<mode_t> mode = listedMode(AT_FDCWD, path.constData());
    if (!mode) return std::nullopt;
    const QByteArrayView name = QByteArrayView(path).sliced(path.lastIndexOf('/') + 1);
    return typeBits(*mode) | readOnlyBit(*mode) | hiddenBit(name);
}

} // namespace LinuxFileAttributes
