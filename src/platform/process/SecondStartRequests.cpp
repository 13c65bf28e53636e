#include "platform/process/SecondStartRequests.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// A running copy's socket takes the connection at once, even before the copy gets to it; one that does not
// within this time is stuck, and the second copy ends without it.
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

void SecondStartRequests::takeConnections() {
    while (QLocalSocket* connection = m_server->nextPendingConnection()) {
        const bool granted = fromThisUser(*connection);
        connection->abort();
        connection->deleteLater();
        if (granted) emit requested();
    }
}

void SecondStartRequests::send(const QString& path) {
    QLocalSocket socket;
    socket.connectToServer(path);
    socket.waitForConnected(kConnectTimeoutMs);
    socket.abort();
}
