#pragma once

#include "core/input/Input.h"
#include "core/input/ListMove.h"

#include <optional>

// What an input means in the main window. Keys, remote buttons, pad buttons and media keys all come here as
// an Input, and this table alone decides the command: no handler tests keys itself.
namespace MainWindowKeys {

enum class Command {
    None,
    SwitchSlot, // argument: the slot
    ToggleFirstLast,
    EditFolders,
    OpenSelected,   // only when the selected row holds an entry
    DeleteSelected, // the character form, only when the selected row holds an entry
    DeleteAny,      // the key form, which leaves the test to the delete itself
    PageBackKey,
    PageForwardKey,
    NextSlot,
    PreviousSlot,
    GoUp,      // up to the parent folder, as Enter on ".." does; not where the folder has no parent
    ToggleLog, // the log button
};

struct Binding {
    Command command = Command::None;
    int argument = 0;
};

// One press can mean up to three things, run in this order: the key's command, a step of the list's own
// (the arrows, the page keys, Home and End, as any list answers them), and the typed character's command.
struct Meaning {
    Binding key;
    std::optional<ListMove> listMove;
    Binding character;

    bool hasCommand() const {
        return key.command != Command::None || listMove || character.command != Command::None;
    }
};

// The character counts whatever modifiers produced it, so that "#" and "(" work with Shift on every layout;
// the key's command looks at no modifier, the list's step at Ctrl only.
Meaning meaningOf(const Input& input);

} // namespace MainWindowKeys
