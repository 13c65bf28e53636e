#include "core/input/DeleteConfirmationKeys.h"

#include <array>

namespace DeleteConfirmationKeys {
namespace {

struct Row {
    VirtualKey key;
    Command command;
};

// A remote has arrows, OK and back: the arrows walk round the buttons, so either can be reached from the
// other in one press whichever way the person tries.
constexpr std::array kRows{
    Row{VirtualKey::Right, Command::FocusNext},    Row{VirtualKey::Down, Command::FocusNext},
    Row{VirtualKey::Left, Command::FocusPrevious}, Row{VirtualKey::Up, Command::FocusPrevious},
    Row{VirtualKey::Tab, Command::FocusNext},      Row{VirtualKey::Return, Command::PressFocused},
    Row{VirtualKey::Space, Command::PressFocused}, Row{VirtualKey::Escape, Command::GoBack},
    Row{VirtualKey::Back, Command::GoBack},
};

} // namespace

Command commandOf(const Input& input) {
    if (input.key == VirtualKey::Tab && input.shift) return Command::FocusPrevious;
    for (const Row& row : kRows)
        if (row.key == input.key) return row.command;
    return Command::None;
}

} // namespace DeleteConfirmationKeys
