#pragma once

#include "browser/VirtualKeys.h"

// The key code the command tables use for a Qt key, VirtualKey::None where they have none.
VirtualKey virtualKeyOf(int qtKey);
// The same with the keys that only the dialogs use, Return and Escape, on top.
VirtualKey dialogKeyOf(int qtKey);
