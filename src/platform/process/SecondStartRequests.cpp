#include "platform/process/SecondStartRequests.h"

#include "platform/window/WaylandActivation.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A running copy's socket takes the connection at once, even before the copy gets to it; one that does not
// within this time is stuck, and the second copy ends without it. The same time bounds how long the running
// copy waits for a second start to finish writing: one that hangs still counts as a request.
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
        if (fromThisUser(*connection)) {
            take(connection);
        } else {
            connection->abort();
            connection->deleteLater();
        }
    }
}

// The request is answered once the second start has closed its end, with what it wrote; the answer is given
// once, also when the connection breaks or the second start hangs.
void SecondStartRequests::take(QLocalSocket* connection) {
    struct Request {
        QByteArray received;
        bool answered = false;
    };
    const auto request = std::make_shared<Request>();
    // More than a token can be is kept no further: it is no token, and the request still stands.
    const auto keep = [connection, request] {
        const QByteArray bytes = connection->readAll();
        request->received +=
            bytes.left(WaylandActivation::kMaxTokenSize + 1 -
                       std::min(request->received.size(), WaylandActivation::kMaxTokenSize + 1));
    };
    const auto finish = [this, connection, request, keep] {
        if (request->answered) return;
        request->answered = true;
        keep();
        connection->deleteLater();
        emit requested(WaylandActivation::tokenFrom(request->received));
    };
    connect(connection, &QLocalSocket::readyRead, connection, keep);
    connect(connection, &QLocalSocket::disconnected, connection, finish);
    QTimer::singleShot(kConnectTimeoutMs, connection, [connection, finish] {
        connection->abort();
        finish();
    });
    if (connection->state() != QLocalSocket::ConnectedState) finish();
}

void SecondStartRequests::send(const QString& path, const QByteArray& activationToken) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectTimeoutMs)) return;
    if (!activationToken.isEmpty()) {
        socket.write(activationToken);
        socket.waitForBytesWritten(kConnectTimeoutMs);
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kConnectTimeoutMs);
}
