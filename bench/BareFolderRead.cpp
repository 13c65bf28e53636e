#include "BareFolderRead.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

long bareRead(const std::string& folder, char* buffer) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    long entries = 0;
    for (;;) {
        const long filled = ::syscall(SYS_getdents64, fd, buffer, kFloorBufferSize);
        if (filled <= 0) break;
        for (long at = 0; at < filled;) {
            const auto* record = reinterpret_cast<const struct dirent64*>(buffer + at);
            at += record->d_reclen;
            entries += record->d_name[0] != 0;
        }
    }
    ::close(fd);
    return entries;
}
