#pragma once

#include "core/input/Input.h"

// What an input means in the delete confirmation. Keys, remote buttons and pad buttons all come here as an
// Input; the dialog's buttons answer no key of their own.
namespace DeleteConfirmationKeys {

enum class Command {
    None,
    FocusNext,
    FocusPrevious,
    PressFocused,
    GoBack,
};

// Shift only turns Tab around.
Command commandOf(const Input& input);

} // namespace DeleteConfirmationKeys
