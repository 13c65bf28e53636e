#pragma once

#include "core/input/Input.h"
#include "core/input/PadButton.h"

// What a game controller's button stands for: the key it presses or the character it types, or one of the
// pad's own meanings ("back", the log). Whichever Selvora window is active reads it through its key table,
// exactly as it reads the keyboard.
namespace PadMap {

// The press of a button, named as the log shows it.
Input inputOf(PadButton button, bool repeat);
// The directions step on while held, as a keyboard's arrows do.
bool repeatsWhileHeld(PadButton button);

} // namespace PadMap
