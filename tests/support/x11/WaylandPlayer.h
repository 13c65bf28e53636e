#pragma once

#include <QByteArray>
#include <QProcess>

class CompositorSession;

// A player on a Wayland desktop: the tests' own plain window (tests/support/player), a native Wayland client
// of the session, which the compositor gives the focus when it shows it. It ends with this object.
class WaylandPlayer {
  public:
    static constexpr int kStartTimeoutMs = 10000;

    explicit WaylandPlayer(const CompositorSession& session);
    ~WaylandPlayer();
    WaylandPlayer(const WaylandPlayer&) = delete;
    WaylandPlayer& operator=(const WaylandPlayer&) = delete;

    // Whether its window is the active one, as the compositor last told it.
    bool isActive();
    // Its state and what it printed, for failure messages.
    QByteArray diagnostics();

  private:
    QProcess m_process;
    QByteArray m_output;
};
