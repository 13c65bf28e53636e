#pragma once

#include "DisplaySession.h"
#include "WindowManager.h"

#include <QTemporaryDir>

#include <memory>

// An X server as a desktop runs it, with openbox managing it: windows get frames, and a program may not take
// the focus from the window the person works in. openbox runs in a home of its own, so that the person's own
// openbox settings stay out of the test, and ends with this object; the server stays.
class OpenboxSession : public DisplaySession {
  public:
    explicit OpenboxSession(const DisplaySession& server);

    bool isRunning() const override { return m_manager && m_manager->isRunning(); }
    QString errorText() const override;
    QSize screenSize() const override { return m_server.screenSize(); }
    QString display() const override { return m_server.display(); }
    void enter(QProcessEnvironment& environment) const override { m_server.enter(environment); }

  private:
    const DisplaySession& m_server;
    QTemporaryDir m_home;
    std::unique_ptr<WindowManager> m_manager;
};
