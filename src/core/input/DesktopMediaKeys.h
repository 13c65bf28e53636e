#pragma once

#include <QObject>
#include <QString>

#include <functional>

class InputRouter;

// The media keys that a desktop keeps for itself and hands on over the session bus, to a media player of its
// choice or to whoever grabbed them through the settings daemon. Selvora offers itself for them only while
// its window is the active one: a music player in the background keeps its keys the rest of the time. What
// arrives runs the same commands as the media keys pressed in the window.
class DesktopMediaKeys : public QObject {
    Q_OBJECT
  public:
    // The line the log view shows once when no session bus can be reached.
    static const QString kNoSessionBusLine;

    // What arrives goes to the router as the media key it stands for; report takes a line for the log.
    DesktopMediaKeys(InputRouter& input, std::function<void(const QString& line)> report,
                     QObject* parent = nullptr);

    // True while Selvora stands as a media player on the bus and holds the settings daemon's keys.
    bool isOffered() const { return m_windowActive; }

    void setWindowActive(bool active);

    // Next and Previous as the desktop sends them: a media player's calls, or the settings daemon's keys.
    void next();
    void previous();

    void reportNoSessionBus();

  signals:
    void offerChanged(bool offered);

  private:
    void step(bool forward);

    InputRouter& m_input;
    std::function<void(const QString&)> m_report;
    bool m_windowActive = false;
    bool m_noBusReported = false;
};
