#include "core/input/PadMap.h"

#include <array>

namespace PadMap {
namespace {

using KeyMap::Command;

struct Row {
    PadButton button;
    const char16_t* name;
    Binding binding;
};

// B is "back": in a dialog that is Esc; the main window has no Esc of its own, and going back there means up
// to the parent folder. Start stands for the log button, which no key reaches.
constexpr std::array kRows = {
    Row{PadButton::A, u"A", {VirtualKey::Return, u'\r', Command::None}},
    Row{PadButton::B, u"B", {VirtualKey::Escape, u'\x1b', Command::GoUp}},
    Row{PadButton::X, u"X", {VirtualKey::None, u'#', Command::None}},
    Row{PadButton::Y, u"Y", {VirtualKey::Delete, 0, Command::None}},
    Row{PadButton::Back, u"Back", {VirtualKey::None, u'0', Command::None}},
    Row{PadButton::Start, u"Start", {VirtualKey::None, 0, Command::ToggleLog}},
    Row{PadButton::LeftShoulder, u"LB", {VirtualKey::MediaPrevious, 0, Command::None}},
    Row{PadButton::RightShoulder, u"RB", {VirtualKey::MediaNext, 0, Command::None}},
    Row{PadButton::Up, u"Up", {VirtualKey::Up, 0, Command::None}},
    Row{PadButton::Down, u"Down", {VirtualKey::Down, 0, Command::None}},
    Row{PadButton::Left, u"Left", {VirtualKey::Left, 0, Command::None}},
    Row{PadButton::Right, u"Right", {VirtualKey::Right, 0, Command::None}},
    Row{PadButton::Guide, u"Guide", {}},
    Row{PadButton::LeftStick, u"Left stick press", {}},
    Row{PadButton::RightStick, u"Right stick press", {}},
    Row{PadButton::LeftTrigger, u"LT", {}},
    Row{PadButton::RightTrigger, u"RT", {}},
    Row{PadButton::Misc, u"Misc", {}},
    Row{PadButton::Paddle1, u"Paddle 1", {}},
    Row{PadButton::Paddle2, u"Paddle 2", {}},
    Row{PadButton::Paddle3, u"Paddle 3", {}},
    Row{PadButton::Paddle4, u"Paddle 4", {}},
    Row{PadButton::Touchpad, u"Touchpad", {}},
};

const Row* rowOf(PadButton button) {
    for (const Row& row : kRows)
        if (row.button == button) return &row;
    return nullptr;
}

} // namespace

Binding bindingOf(PadButton button) {
    const Row* row = rowOf(button);
    return row ? row->binding : Binding{};
}

QString nameOf(PadButton button) {
    const Row* row = rowOf(button);
    return row ? QString::fromUtf16(row->name) : QString();
}

bool repeatsWhileHeld(PadButton button) {
    return button == PadButton::Up || button == PadButton::Down || button == PadButton::Left ||
           button == PadButton::Right;
}

} // namespace PadMap
