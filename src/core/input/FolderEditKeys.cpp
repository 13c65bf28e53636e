#include "core/input/FolderEditKeys.h"

#include "core/rules/Limits.h"

#include <array>

namespace FolderEditKeys {
namespace {

struct Row {
    VirtualKey key;
    Binding binding;
};

// Every row is on screen, so a page is the whole list. Esc and the pad's "back" leave as the Cancel button
// does.
constexpr std::array kRows{
    Row{VirtualKey::Up, {Command::MoveSelection, -1}},
    Row{VirtualKey::Down, {Command::MoveSelection, +1}},
    Row{VirtualKey::PageUp, {Command::MoveSelection, -Limits::kSlotCount}},
    Row{VirtualKey::PageDown, {Command::MoveSelection, +Limits::kSlotCount}},
    Row{VirtualKey::Return, {Command::Accept, 0}},
    Row{VirtualKey::Escape, {Command::Cancel, 0}},
    Row{VirtualKey::Back, {Command::Cancel, 0}},
};

} // namespace

Binding bindingOf(const Input& input) {
    for (const Row& row : kRows)
        if (row.key == input.key) return row.binding;
    return {};
}

} // namespace FolderEditKeys
