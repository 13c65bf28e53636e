#pragma once

#include "core/input/PadButton.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <bitset>
#include <functional>
#include <map>

struct _SDL_GameController;

// Game controllers through SDL's game-controller layer, whose mapping database knows the common pads: their
// buttons, D-pad, left stick and triggers as PadButtons going down and up. A controller plugged in before the
// start and one plugged in later count alike. SDL gives nothing to wait on, so it is polled: often while a
// controller is attached and a Selvora window is active, and only now and then otherwise, just to notice a
// controller being plugged in. Without SDL, or without any controller, the log view says so once and nothing
// else changes.
class SdlGameControllers : public QObject {
    Q_OBJECT
  public:
    static constexpr int kAttachedPollMs = 30;
    static constexpr int kIdlePollMs = 1000;

    // report takes the lines for the log: what was found, plugged in and pulled out.
    explicit SdlGameControllers(std::function<void(const QString& line)> report, QObject* parent = nullptr);
    ~SdlGameControllers() override;
    SdlGameControllers(const SdlGameControllers&) = delete;
    SdlGameControllers& operator=(const SdlGameControllers&) = delete;

    bool isAvailable() const { return m_available; }
    int attachedCount() const { return int(m_controllers.size()); }
    int pollInterval() const { return m_poll.interval(); }

    // Whether a Selvora window is active, so that the buttons count; until told, they do. Whatever was
    // pressed while they did not count is dropped when they count again.
    void setListening(bool listening);

  signals:
    void buttonChanged(PadButton button, bool down);

  private:
    static constexpr int kButtonCount = int(PadButton::Touchpad) + 1;
    struct Controller {
        _SDL_GameController* handle = nullptr;
        QString name;
        std::bitset<4> dpad;  // up, down, left, right
        std::bitset<4> stick; // the same four, from the left stick
        std::bitset<kButtonCount> down;
    };

    void poll();
    void attach(int deviceIndex);
    void detach(int instanceId);
    void button(Controller& controller, int sdlButton, bool down);
    void axis(Controller& controller, int sdlAxis, int value);
    void updateDirections(Controller& controller);
    void setDown(Controller& controller, PadButton button, bool down);
    void adjustPolling();

    std::function<void(const QString&)> m_report;
    bool m_available = false;
    bool m_listening = true;
    bool m_muted = false;
    QTimer m_poll;
    std::map<int, Controller> m_controllers; // by SDL's instance id
};
