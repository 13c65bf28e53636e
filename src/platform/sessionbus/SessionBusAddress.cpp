#include "platform/sessionbus/SessionBusAddress.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// An address value keeps these bytes as they are and escapes every other one as %XX.
bool isOptionallyEscaped(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
           c == '_' || c == '/' || c == '.' || c == '\\' || c == '*';
}

QString escapedValue(const QByteArray& bytes) {
    QString value;
    for (const char c : bytes) {
        if (isOptionallyEscaped(c))
            value += QLatin1Char(c);
        else
            value += QStringLiteral("%%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    }
    return value;
}

} // namespace

QString SessionBusAddress::find(const QProcessEnvironment& environment) {
    const QString given = environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (!given.isEmpty()) return given;
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (runtime.isEmpty()) return {};
    // D-Bus trusts the socket only when it is ours.
    const QByteArray socket = QFile::encodeName(runtime) + "/bus";
    struct stat status {};
    if (::stat(socket.constData(), &status) != 0 || !S_ISSOCK(status.st_mode) || status.st_uid != ::getuid())
        return {};
    return QStringLiteral("unix:path=") + escapedValue(socket);
}
