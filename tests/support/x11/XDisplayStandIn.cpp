/*
 * Claims a free X display number by creating its lock file the way X servers do, so that no server
 * started meanwhile takes it. For Refusing it also listens on that number's socket and counts each
 * connection, which it aborts at once. The destructor closes the socket and removes the lock,
 * freeing the number.
 */
#include "XDisplayStandIn.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <unistd.h>

namespace {

// X servers hold their display number with a lock file, which an X server started meanwhile respects; the
// numbers far above those Xvfb and XWayland pick first.
constexpr int kFirstNumber = 190;
constexpr int kLastNumber = 290;

} // namespace

XDisplayStandIn::XDisplayStandIn(Kind kind) {
    // The loop ends at the first number held, since m_display is then set; e.g. with :190's socket
    // present it tries :191.
    for (int number = kFirstNumber; number <= kLastNumber && m_display.isEmpty(); ++number) {
        const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(number);
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        if (QFile::exists(socket)) continue;
        // O_EXCL makes the open fail while any other process holds the lock, so two claimants
        // never share a number.
        const int fd =
            ::open(QFile::encodeName(lock).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
        if (fd < 0) continue;
        const QByteArray pid = QByteArray::number(qint64(::getpid())).rightJustified(10) + '\n';
        const bool written = ::write(fd, pid.constData(), size_t(pid.size())) == pid.size();
        ::close(fd);
        // A lock that was not fully written is removed, so the number is not left held.
        if (!written) {
            QFile::remove(lock);
            continue;
        }
        if (kind == Kind::Refusing) {
            m_server = std::make_unique<QLocalServer>();
            m_server->setSocketOptions(QLocalServer::WorldAccessOption);
            if (!m_server->listen(socket)) {
                m_server.reset();
                QFile::remove(lock);
                continue;
            }
        }
        m_lockPath = lock;
        m_display = QStringLiteral(":%1").arg(number);
        // Absent needs no socket, so a connection to the display finds nothing.
        if (!m_server) return;
        QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
            // Drains every pending connection, because one signal may stand for several.
            while (QLocalSocket* client = m_server->nextPendingConnection()) {
                ++m_connections;
                client->abort();
                client->deleteLater();
            }
        });
    }
}

XDisplayStandIn::~XDisplayStandIn() {
    if (m_server) m_server->close();
    if (!m_lockPath.isEmpty()) QFile::remove(m_lockPath);
}
