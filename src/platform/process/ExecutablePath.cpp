/*
 * Reads the kernel's /proc/self/exe link to get the executable's path.
 */
#include "platform/process/ExecutablePath.h"

#include <QFile>

#include <climits>
#include <unistd.h>

QString executablePath() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // A length that fills the buffer may be cut short, so an empty string is returned.
    if (length <= 0 || length >= ssize_t(sizeof buffer)) return {};
    return QFile::decodeName(QByteArray(buffer, int(length)));
}
