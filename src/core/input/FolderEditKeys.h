#pragma once

#include "core/input/Input.h"

// What an input means in the Folder Edit dialog, beyond the typing that the selected row's editor takes for
// itself. Keys, remote buttons and pad buttons all come here as an Input.
namespace FolderEditKeys {

enum class Command {
    None,
    MoveSelection, // argument: rows to move by, held to the list's ends
    Accept,
    Cancel,
};

struct Binding {
    Command command = Command::None;
    int argument = 0;
};

// Modifiers are not looked at.
Binding bindingOf(const Input& input);

} // namespace FolderEditKeys
