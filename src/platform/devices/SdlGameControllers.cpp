#include "platform/devices/SdlGameControllers.h"

#include <SDL.h>

#include <array>

namespace {

// SDL's buttons in SDL's order; the D-pad is handled with the stick.
constexpr std::array kButtons = {
    PadButton::A,
    PadButton::B,
    PadButton::X,
    PadButton::Y,
    PadButton::Back,
    PadButton::Guide,
    PadButton::Start,
    PadButton::LeftStick,
    PadButton::RightStick,
    PadButton::LeftShoulder,
    PadButton::RightShoulder,
};
static_assert(kButtons.size() == SDL_CONTROLLER_BUTTON_DPAD_UP);

constexpr std::array kMoreButtons = {
    PadButton::Misc,    PadButton::Paddle1, PadButton::Paddle2,
    PadButton::Paddle3, PadButton::Paddle4, PadButton::Touchpad,
};
static_assert(kMoreButtons.size() == SDL_CONTROLLER_BUTTON_MAX - SDL_CONTROLLER_BUTTON_MISC1);

constexpr std::array kDirections = {PadButton::Up, PadButton::Down, PadButton::Left, PadButton::Right};
enum Direction { kUp, kDown, kLeft, kRight };

// A stick or trigger counts as pressed past half its way and as let go below a quarter, so that a stick
// resting near the line does not flicker.
constexpr int kPressedBeyond = 16384;
constexpr int kReleasedWithin = 8192;

bool held(bool wasHeld, int value) {
    return wasHeld ? value > kReleasedWithin : value > kPressedBeyond;
}

QString errorText() {
    return QString::fromUtf8(SDL_GetError());
}

} // namespace

SdlGameControllers::SdlGameControllers(std::function<void(const QString& line)> report, QObject* parent)
    : QObject(parent), m_report(std::move(report)) {
    // Qt takes SIGINT and SIGTERM to close the window as on logout; SDL must not take them over. And with no
    // window of SDL's own, every event counts as "in the background".
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        m_report(QStringLiteral("Game controller : unavailable (") + errorText() + u')');
        return;
    }
    m_available = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        attach(i);
    if (m_controllers.empty()) m_report(QStringLiteral("Game controller : none"));
    connect(&m_poll, &QTimer::timeout, this, &SdlGameControllers::poll);
    adjustPolling();
}

SdlGameControllers::~SdlGameControllers() {
    if (!m_available) return;
    for (auto& [id, controller] : m_controllers)
        SDL_GameControllerClose(controller.handle);
    m_controllers.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // SDL keeps its hints and queue until told; nobody else in the program uses it.
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

void SdlGameControllers::setListening(bool listening) {
    if (listening == m_listening || !m_available) return;
    m_listening = listening;
    if (listening) {
        // The buttons' states are taken over, but what happened while another window was active is no
        // press for us.
        m_muted = true;
        poll();
        m_muted = false;
    }
    adjustPolling();
}

void SdlGameControllers::adjustPolling() {
    const bool often = m_listening && !m_controllers.empty();
    const int interval = often ? kAttachedPollMs : kIdlePollMs;
    if (m_poll.isActive() && m_poll.interval() == interval) return;
    m_poll.setTimerType(often ? Qt::PreciseTimer : Qt::CoarseTimer);
    m_poll.start(interval);
}

void SdlGameControllers::poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            attach(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            detach(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto found = m_controllers.find(event.cbutton.which);
            if (found != m_controllers.end())
                button(found->second, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const auto found = m_controllers.find(event.caxis.which);
            if (found != m_controllers.end()) axis(found->second, event.caxis.axis, event.caxis.value);
            break;
        }
        default:
            break;
        }
    }
}

// SDL announces the controllers it found at the start once more; each is opened once.
void SdlGameControllers::attach(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || m_controllers.count(id)) return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        m_report(QStringLiteral("Game controller : cannot open (") + errorText() + u')');
        return;
    }
    Controller controller;
    controller.handle = handle;
    const char* name = SDL_GameControllerName(handle);
    controller.name = name ? QString::fromUtf8(name) : QStringLiteral("unnamed");
    m_report(QStringLiteral("Game controller : ") + controller.name);
    m_controllers.emplace(id, controller);
    adjustPolling();
}

// Whatever the controller held when it left is let go, so that no direction keeps repeating.
void SdlGameControllers::detach(int instanceId) {
    const auto found = m_controllers.find(instanceId);
    if (found == m_controllers.end()) return;
    Controller& controller = found->second;
    for (int b = 0; b < kButtonCount; ++b)
        setDown(controller, PadButton(b), false);
    m_report(QStringLiteral("Game controller removed : ") + controller.name);
    SDL_GameControllerClose(controller.handle);
    m_controllers.erase(found);
    adjustPolling();
}

void SdlGameControllers::button(Controller& controller, int sdlButton, bool down) {
    if (sdlButton >= 0 && sdlButton < int(kButtons.size())) {
        setDown(controller, kButtons[sdlButton], down);
    } else if (sdlButton >= SDL_CONTROLLER_BUTTON_DPAD_UP && sdlButton <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
        controller.dpad[sdlButton - SDL_CONTROLLER_BUTTON_DPAD_UP] = down;
        updateDirections(controller);
    } else if (sdlButton >= SDL_CONTROLLER_BUTTON_MISC1 && sdlButton < SDL_CONTROLLER_BUTTON_MAX) {
        setDown(controller, kMoreButtons[sdlButton - SDL_CONTROLLER_BUTTON_MISC1], down);
    }
}

void SdlGameControllers::axis(Controller& controller, int sdlAxis, int value) {
    std::bitset<4>& stick = controller.stick;
    switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        stick[kLeft] = held(stick[kLeft], -value);
        stick[kRight] = held(stick[kRight], value);
        updateDirections(controller);
        break;
    case SDL_CONTROLLER_AXIS_LEFTY: // SDL counts downwards
        stick[kUp] = held(stick[kUp], -value);
        stick[kDown] = held(stick[kDown], value);
        updateDirections(controller);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
        const PadButton trigger =
            sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? PadButton::LeftTrigger : PadButton::RightTrigger;
        setDown(controller, trigger, held(controller.down[int(trigger)], value));
        break;
    }
    default:
        break;
    }
}

// The D-pad and the left stick are two ways to the same four directions.
void SdlGameControllers::updateDirections(Controller& controller) {
    for (int d = 0; d < int(kDirections.size()); ++d)
        setDown(controller, kDirections[d], controller.dpad[d] || controller.stick[d]);
}

void SdlGameControllers::setDown(Controller& controller, PadButton button, bool down) {
    if (controller.down[int(button)] == down) return;
    controller.down[int(button)] = down;
    if (!m_muted) emit buttonChanged(button, down);
}
