/*
 * Maps each pad button, through one table, to the key code, typed character and log name it stands
 * for, and builds the Input that the active window's key table then reads as it reads the
 * keyboard. Buttons with neither a key nor a character still get a name, so their presses can be
 * echoed. Only the four directions are reported as repeating while held.
 */
#include "core/input/PadMap.h"

#include <array>

namespace PadMap {
namespace {

// One button's meaning: key is None where the button presses no key, and character is 0 where it
// types nothing; a row may have both, as A gives Return and '\r'.
struct Row {
    PadButton button;
    const char16_t* name;
    VirtualKey key;
    char16_t character;
};

// A is Enter, B the pad's "back", Start the log button; X types "#" and Back "0", Y is Delete; the
// shoulders step the slot as the media keys do.
constexpr std::array kRows = {
    Row{PadButton::A, u"A", VirtualKey::Return, u'\r'},
    Row{PadButton::B, u"B", VirtualKey::Back, 0},
    Row{PadButton::X, u"X", VirtualKey::None, u'#'},
    Row{PadButton::Y, u"Y", VirtualKey::Delete, 0},
    Row{PadButton::Back, u"Back", VirtualKey::None, u'0'},
    Row{PadButton::Start, u"Start", VirtualKey::Log, 0},
    Row{PadButton::LeftShoulder, u"LB", VirtualKey::MediaPrevious, 0},
    Row{PadButton::RightShoulder, u"RB", VirtualKey::MediaNext, 0},
    Row{PadButton::Up, u"Up", VirtualKey::Up, 0},
    Row{PadButton::Down, u"Down", VirtualKey::Down, 0},
    Row{PadButton::Left, u"Left", VirtualKey::Left, 0},
    Row{PadButton::Right, u"Right", VirtualKey::Right, 0},
    Row{PadButton::Guide, u"Guide", VirtualKey::None, 0},
    Row{PadButton::LeftStick, u"Left stick press", VirtualKey::None, 0},
    Row{PadButton::RightStick, u"Right stick press", VirtualKey::None, 0},
    Row{PadButton::LeftTrigger, u"LT", VirtualKey::None, 0},
    Row{PadButton::RightTrigger, u"RT", VirtualKey::None, 0},
    Row{PadButton::Misc, u"Misc", VirtualKey::None, 0},
    Row{PadButton::Paddle1, u"Paddle 1", VirtualKey::None, 0},
    Row{PadButton::Paddle2, u"Paddle 2", VirtualKey::None, 0},
    Row{PadButton::Paddle3, u"Paddle 3", VirtualKey::None, 0},
    Row{PadButton::Paddle4, u"Paddle 4", VirtualKey::None, 0},
    Row{PadButton::Touchpad, u"Touchpad", VirtualKey::None, 0},
};

} // namespace

// Source and repeat are set before the search, so a button without a row still yields a pad Input,
// with its other fields left as Input sets them by default.
Input inputOf(PadButton button, bool repeat) {
    Input input;
    input.source = Input::Source::PadButton;
    input.repeat = repeat;
    for (const Row& row : kRows) {
        if (row.button != button) continue;
        input.key = row.key;
        // A zero character is left unset, so buttons such as B reach the window through their key
        // alone.
        if (row.character != 0) input.character = QChar(row.character);
        // KeyEcho writes this name after "Pad button without command : " when the window finds no
        // command, as in "Right stick press".
        input.name = QString::fromUtf16(row.name);
        break;
    }
    return input;
}

// True only for Up, Down, Left and Right; PadRepeat uses it to choose which held buttons to emit
// again.
bool repeatsWhileHeld(PadButton button) {
    return button == PadButton::Up || button == PadButton::Down || button == PadButton::Left ||
           button == PadButton::Right;
}

} // namespace PadMap
