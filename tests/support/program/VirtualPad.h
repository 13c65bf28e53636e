#pragma once

// A game controller of SDL's own making with the standard pad's buttons and axes, so that the program's
// controller code can be driven without hardware. It is plugged in on construction and unplugged on
// destruction or by unplug(); SDL's controller layer must be running (the program's controllers start it).
// What it sets reaches the program at the program's next poll of SDL.
class VirtualPad {
  public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool isPlugged() const { return m_joystick != nullptr; }
    void unplug();

    // SDL_CONTROLLER_BUTTON_* and SDL_CONTROLLER_AXIS_*.
    void setButton(int button, bool down);
    void setAxis(int axis, int value);

    // SDL reads no device of the machine in the tests, so that a runner without input devices, or with some,
    // sees the virtual pads alone. Call before SDL starts.
    static void useVirtualPadsOnly();

  private:
    struct _SDL_Joystick* m_joystick = nullptr;
};
