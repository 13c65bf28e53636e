#pragma once

#include <QLocalServer>
#include <QString>

#include <memory>

// A display name for a program to be handed as DISPLAY, with no X server behind it: either nothing at all
// (connections are refused), or a socket that takes each connection and closes it before the X handshake,
// as a server that will not have the client does. Either way the test learns how often the program tried.
class XDisplayStandIn {
  public:
    enum class Kind { Absent, Refusing };
    explicit XDisplayStandIn(Kind kind);
    ~XDisplayStandIn();
    XDisplayStandIn(const XDisplayStandIn&) = delete;
    XDisplayStandIn& operator=(const XDisplayStandIn&) = delete;

    // ":N", or empty when no free display number could be held.
    QString display() const { return m_display; }
    // Connections taken so far (always 0 for Absent); the event loop takes them.
    int connections() const { return m_connections; }

  private:
    QString m_display;
    QString m_lockPath;
    std::unique_ptr<QLocalServer> m_server;
    int m_connections = 0;
};
