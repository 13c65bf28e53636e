#include "platform/process/SecondStartRequests.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// A running copy accepts at once; one that does not is stuck, and the second copy does not wait on it.
constexpr int kConnectTimeoutMs = 1000;

bool fromThisUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

} // namespace

SecondStartRequests::SecondStartRequests(const QString& path, QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    connect(m_server, &QLocalServer::newConnection, this, &SecondStartRequests::takeConnections);
    m_server->listen(path);
}

bool SecondStartRequests::isListening() const {
    return m_server->isListening();
}

void SecondStartRequests::takeConnections() {
    while (QLocalSocket* connection = m_server->nextPendingConnection()) {
        const bool granted = fromThisUser(*connection);
        connection->abort();
        connection->deleteLater();
        if (granted) emit requested();
    }
}

bool SecondStartRequests::send(const QString& path) {
    QLocalSocket socket;
    socket.connectToServer(path);
    const bool taken = socket.waitForConnected(kConnectTimeoutMs);
    socket.abort();
    return taken;
}
