#include "core/input/KeyMap.h"

#include <array>

namespace KeyMap {
namespace {

struct CharacterRow {
    char16_t first;
    char16_t last;
    Command command;
};

// First match wins.
constexpr std::array kCharacters = {
    CharacterRow{u'1', u'9', Command::SwitchSlot},     CharacterRow{u'#', u'#', Command::ToggleFirstLast},
    CharacterRow{u'0', u'0', Command::EditFolders},    CharacterRow{u' ', u' ', Command::OpenSelected},
    CharacterRow{u'\r', u'\r', Command::OpenSelected}, CharacterRow{u'(', u'(', Command::DeleteSelected},
};

struct KeyRow {
    VirtualKey key;
    Command command;
};

constexpr std::array kKeys = {
    KeyRow{VirtualKey::Left, Command::PageBackKey},
    KeyRow{VirtualKey::Right, Command::PageForwardKey},
    KeyRow{VirtualKey::MediaNext, Command::NextSlot},
    KeyRow{VirtualKey::MediaPrevious, Command::PreviousSlot},
    KeyRow{VirtualKey::Delete, Command::DeleteAny},
    // A remote's "#" button: no key an X server carries types "#" without Shift, so the remote's keymap sends
    // Insert, which nothing else here uses and no desktop takes for itself.
    KeyRow{VirtualKey::Insert, Command::ToggleFirstLast},
};

} // namespace

Binding forCharacter(QChar character) {
    const char16_t c = character.unicode();
    for (const CharacterRow& row : kCharacters)
        if (c >= row.first && c <= row.last)
            return {row.command, row.command == Command::SwitchSlot ? c - u'0' : 0};
    return {};
}

Binding forKey(VirtualKey key) {
    for (const KeyRow& row : kKeys)
        if (row.key == key) return {row.command, 0};
    return {};
}

} // namespace KeyMap
