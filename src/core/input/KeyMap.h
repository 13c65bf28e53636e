#pragma once

#include "core/input/VirtualKeys.h"

#include <QChar>

// What a key asks for. The window turns every key into a character, a key code or both, and these tables
// alone decide the command: no handler tests keys itself.
namespace KeyMap {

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

// The command of a typed character, whatever modifiers produced it.
Binding forCharacter(QChar character);
// The command of a key code, before the list's own navigation; modifiers are not looked at.
Binding forKey(VirtualKey key);

} // namespace KeyMap
