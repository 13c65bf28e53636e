#pragma once

#include "core/input/KeyMap.h"
#include "core/input/PadButton.h"
#include "core/input/VirtualKeys.h"

#include <QString>

// What a game controller's button does: it presses a key, so that whichever Selvora window is active answers
// it exactly as it answers the keyboard; a few buttons run a command of their own in the main window instead.
namespace PadMap {

struct Binding {
    VirtualKey key = VirtualKey::None; // the key pressed, or None when the button types a character only
    char16_t character = 0;            // the character that key types, or 0
    KeyMap::Command mainWindowCommand = KeyMap::Command::None; // in the main window, instead of the key
};

Binding bindingOf(PadButton button);
// The button's name as the log shows it.
QString nameOf(PadButton button);
// The directions step on while held, as a keyboard's arrows do.
bool repeatsWhileHeld(PadButton button);

} // namespace PadMap
