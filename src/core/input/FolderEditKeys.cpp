#include "core/input/FolderEditKeys.h"

#include "core/rules/Limits.h"

#include <array>
#include <span>

namespace FolderEditKeys {
namespace {

struct Row {
    VirtualKey key;
    Binding binding;
};

// Every row is on screen, so a page is the whole list, wherever the focus is. Esc and the pad's "back" leave
// as the Cancel button does.
constexpr std::array kAnywhere{
    Row{VirtualKey::Tab, {Command::MoveFocus, +1}},
    Row{VirtualKey::PageUp, {Command::MoveSelection, -Limits::kSlotCount}},
    Row{VirtualKey::PageDown, {Command::MoveSelection, +Limits::kSlotCount}},
    Row{VirtualKey::Escape, {Command::Cancel, 0}},
    Row{VirtualKey::Back, {Command::Cancel, 0}},
};

// On the list, up and down walk its rows and Return accepts the row; left, right and the space bar belong to
// the path being typed.
constexpr std::array kOnList{
    Row{VirtualKey::Up, {Command::MoveSelection, -1}},
    Row{VirtualKey::Down, {Command::MoveSelection, +1}},
    Row{VirtualKey::Return, {Command::Accept, 0}},
};

// On a button, Return and the space bar press it, and every arrow walks round the controls as Tab does, so
// that a remote's arrows leave a button whichever way the person tries.
constexpr std::array kOnButton{
    Row{VirtualKey::Left, {Command::MoveFocus, -1}},     Row{VirtualKey::Up, {Command::MoveFocus, -1}},
    Row{VirtualKey::Right, {Command::MoveFocus, +1}},    Row{VirtualKey::Down, {Command::MoveFocus, +1}},
    Row{VirtualKey::Return, {Command::PressFocused, 0}}, Row{VirtualKey::Space, {Command::PressFocused, 0}},
};

const Row* find(std::span<const Row> rows, VirtualKey key) {
    for (const Row& row : rows)
        if (row.key == key) return &row;
    return nullptr;
}

} // namespace

Binding bindingOf(const Input& input, Focus focus) {
    if (input.key == VirtualKey::Tab && input.shift) return {Command::MoveFocus, -1};
    const Row* row = find(
        focus == Focus::List ? std::span<const Row>(kOnList) : std::span<const Row>(kOnButton), input.key);
    if (!row) row = find(kAnywhere, input.key);
    return row ? row->binding : Binding{};
}

} // namespace FolderEditKeys
