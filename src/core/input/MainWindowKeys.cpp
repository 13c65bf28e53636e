#include "core/input/MainWindowKeys.h"

#include <array>

namespace MainWindowKeys {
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
    bool movesInList;
};

constexpr std::array kKeys = {
    KeyRow{VirtualKey::Up, Command::None, true},
    KeyRow{VirtualKey::Down, Command::None, true},
    KeyRow{VirtualKey::PageUp, Command::None, true},
    KeyRow{VirtualKey::PageDown, Command::None, true},
    KeyRow{VirtualKey::Home, Command::None, true},
    KeyRow{VirtualKey::End, Command::None, true},
    // The page step leaves the page's last row to the list, which takes it after the command.
    KeyRow{VirtualKey::Left, Command::PageBackKey, true},
    KeyRow{VirtualKey::Right, Command::PageForwardKey, true},
    KeyRow{VirtualKey::MediaNext, Command::NextSlot, false},
    KeyRow{VirtualKey::MediaPrevious, Command::PreviousSlot, false},
    KeyRow{VirtualKey::Delete, Command::DeleteAny, false},
    // A remote's "#" button: no key an X server carries types "#" without Shift, so the remote's keymap sends
    // Insert, which nothing else here uses and no desktop takes for itself.
    KeyRow{VirtualKey::Insert, Command::ToggleFirstLast, false},
    // The window has no Esc of its own, so the pad's "back" goes where Enter on ".." goes.
    KeyRow{VirtualKey::Back, Command::GoUp, false},
    KeyRow{VirtualKey::Log, Command::ToggleLog, false},
};

Binding characterBinding(QChar character) {
    const char16_t c = character.unicode();
    for (const CharacterRow& row : kCharacters)
        if (c >= row.first && c <= row.last)
            return {row.command, row.command == Command::SwitchSlot ? c - u'0' : 0};
    return {};
}

} // namespace

Meaning meaningOf(const Input& input) {
    Meaning meaning;
    for (const KeyRow& row : kKeys) {
        if (row.key != input.key) continue;
        meaning.key = {row.command, 0};
        meaning.movesInList = row.movesInList;
        break;
    }
    if (!input.character.isNull()) meaning.character = characterBinding(input.character);
    return meaning;
}

} // namespace MainWindowKeys
