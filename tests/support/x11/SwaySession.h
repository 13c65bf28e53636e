#pragma once

#include "CompositorSession.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

// sway on its headless backend, with XWayland, run as an ordinary user (sway will not run as root; as root it
// runs as nobody). The test drives sway over its IPC socket and types through the virtual-keyboard protocol.
class SwaySession : public CompositorSession {
  public:
    explicit SwaySession(QSize screen = QSize(1920, 1080));

    // A command of sway's, such as "[pid=12] kill"; true when sway carried it out.
    bool command(const QString& command);
    // The windows sway shows, each with its program (app_id, or the X class), its pid, whether it has the
    // focus, its shell ("xdg_shell", "xwayland") and whether sway marks it as wanting attention.
    QJsonArray windows();
    // The window of the process, or an empty object.
    QJsonObject windowOf(qint64 pid);
    // Types the keys (wtype's arguments, e.g. {"-k", "Down"}) into the focused window.
    bool type(const QStringList& keys);
    // The last failure of command, windows or type, with what the tool printed.
    QString lastError() const { return m_lastError; }

  private:
    bool runTool(const QString& tool, const QStringList& arguments, QByteArray* output = nullptr);

    QString m_lastError;
};
