#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// A second start of the program asks the running copy to come forward. The request is a connection to a
// socket beside the instance lock: it needs no session bus, and the socket is made for the user alone (in the
// user's runtime folder, itself the user's alone), with every connection's peer checked to be the same user.
// The second start hands on what its launcher gave it to let a window take the focus on Wayland (an
// activation token): the bytes it writes before it closes the connection.
class SecondStartRequests : public QObject {
    Q_OBJECT
  public:
    // Takes requests at path: only the copy that holds the instance lock may, so a socket found there is a
    // leftover of a copy that was killed and is replaced.
    explicit SecondStartRequests(const QString& path, QObject* parent = nullptr);

    // Asks the copy listening at path to come forward, handing on the activation token (may be empty). One
    // that does not take the request (stuck, or gone by now) is not waited for.
    static void send(const QString& path, const QByteArray& activationToken);

  signals:
    // activationToken is empty when the second start was handed none.
    void requested(const QByteArray& activationToken);

  private:
    void takeConnections();
    void take(QLocalSocket* connection);

    QLocalServer* m_server;
};
