#pragma once

#include "core/input/Input.h"

// What an input means in the Folder Edit dialog, beyond the typing that the selected row's editor takes for
// itself. Keys, remote buttons and pad buttons all come here as an Input; the dialog's buttons answer no key
// of their own.
namespace FolderEditKeys {

enum class Command {
    None,
    MoveSelection, // argument: rows to move by, held to the list's ends
    MoveFocus,     // argument: +1 to the next control in the tab order, -1 to the one before, round the ends
    Accept,
    PressFocused,
    Cancel,
};

struct Binding {
    Command command = Command::None;
    int argument = 0;
};

// Where the focus is: on the list, whose selected row lies open for typing, or on one of the buttons.
enum class Focus { List, Button };

// Shift only turns Tab around; no other modifier is looked at.
Binding bindingOf(const Input& input, Focus focus);

} // namespace FolderEditKeys
