#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// A second start of the program asks the running copy to come forward. The request is a connection to a
// socket beside the instance lock: it needs no session bus, and the socket is made for the user alone (in the
// user's runtime folder, itself the user's alone), with every connection's peer checked to be the same user.
class SecondStartRequests : public QObject {
    Q_OBJECT
  public:
    // Takes requests at path: only the copy that holds the instance lock may, so a socket found there is a
    // leftover of a copy that was killed and is replaced.
    explicit SecondStartRequests(const QString& path, QObject* parent = nullptr);

    // Asks the copy listening at path to come forward. One that does not take the request (stuck, or gone by
    // now) is not waited for.
    static void send(const QString& path);

  signals:
    void requested();

  private:
    void takeConnections();

    QLocalServer* m_server;
};
