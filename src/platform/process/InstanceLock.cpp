#include "platform/process/InstanceLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The user's runtime folder is theirs alone; without one, the user id keeps users apart in /tmp.
QString runtimePath(const QString& name, const QString& extension) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) return QFile::decodeName(runtime) + u'/' + name + extension;
    return QStringLiteral("/tmp/") + name + u'-' + QString::number(::getuid()) + extension;
}

} // namespace

InstanceLock::InstanceLock(const QString& name)
    : m_path(runtimePath(name, QStringLiteral(".lock"))),
      m_requestPath(runtimePath(name, QStringLiteral(".socket"))) {
    // Close-on-exec: a player started through the opener must not inherit the lock and keep it alive after
    // we end. No-follow: in /tmp, a link planted by someone else must not choose the file we open.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) return; // without a lock file every copy counts as the first: better than refusing to start
    int result;
    do {
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    m_anotherCopyRunning = result != 0 && errno == EWOULDBLOCK;
}

InstanceLock::~InstanceLock() {
    if (m_fd >= 0) ::close(m_fd);
}
