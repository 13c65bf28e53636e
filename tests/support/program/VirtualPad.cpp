/*
 * Plugs a virtual game controller into SDL and holds it open so its buttons and axes can be set.
 * It is detached again when unplugged or destroyed, and any SDL failure is fatal.
 */
#include "VirtualPad.h"

#include <QByteArray>
#include <QtGlobal>

#include <SDL.h>

VirtualPad::VirtualPad() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Sized to the standard controller layout, so SDL_CONTROLLER_* indices can be passed straight
    // to setButton and setAxis.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Selvora test pad";
    const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    if (deviceIndex < 0) qFatal("cannot attach a virtual pad: %s", SDL_GetError());
    m_joystick = SDL_JoystickOpen(deviceIndex);
    if (!m_joystick) qFatal("cannot open the virtual pad: %s", SDL_GetError());
}

VirtualPad::~VirtualPad() {
    unplug();
}

// A second call does nothing. The instance id is read before closing because the handle is gone
// afterwards. Detaching takes a device index, which need not still be the one the pad was attached
// at, so the list is searched for the id.
void VirtualPad::unplug() {
    if (!m_joystick) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(m_joystick);
    SDL_JoystickClose(m_joystick);
    m_joystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

void VirtualPad::setButton(int button, bool down) {
    if (SDL_JoystickSetVirtualButton(m_joystick, button, down ? SDL_PRESSED : SDL_RELEASED) != 0)
        qFatal("cannot set a button of the virtual pad: %s", SDL_GetError());
}

void VirtualPad::setAxis(int axis, int value) {
    // The cast to Sint16 means values must lie within -32768..32767 to arrive unchanged.
    if (SDL_JoystickSetVirtualAxis(m_joystick, axis, Sint16(value)) != 0)
        qFatal("cannot set an axis of the virtual pad: %s", SDL_GetError());
}

void VirtualPad::useVirtualPadsOnly() {
    // The variable is set in the environment so SDL reads it when it starts. The two hints turn
    // off the HIDAPI and RawInput joystick backends.
    qputenv("SDL_JOYSTICK_DISABLE_UDEV", "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_RAWINPUT, "0");
}
