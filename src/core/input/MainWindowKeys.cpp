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

using Move = ListMove;

struct KeyRow {
    VirtualKey key;
    Command command;
    std::optional<Move> move;     // the list's step without Ctrl
    std::optional<Move> ctrlMove; // and with it
};

constexpr std::array kKeys = {
    KeyRow{VirtualKey::Up, Command::None, Move::RowUp, Move::ScrollUp},
    KeyRow{VirtualKey::Down, Command::None, Move::RowDown, Move::ScrollDown},
    KeyRow{VirtualKey::PageUp, Command::None, Move::PageUp, Move::FirstShownRow},
    KeyRow{VirtualKey::PageDown, Command::None, Move::PageDown, Move::LastShownRow},
    KeyRow{VirtualKey::Home, Command::None, Move::FirstRow, Move::FirstRow},
    KeyRow{VirtualKey::End, Command::None, Move::LastRow, Move::LastRow},
    // The page step leaves the page's last row to the list, which takes it after the command.
    KeyRow{VirtualKey::Left, Command::PageBackKey, Move::RowUp, std::nullopt},
    KeyRow{VirtualKey::Right, Command::PageForwardKey, Move::RowDown, std::nullopt},
    KeyRow{VirtualKey::MediaNext, Command::NextSlot, std::nullopt, std::nullopt},
    KeyRow{VirtualKey::MediaPrevious, Command::PreviousSlot, std::nullopt, std::nullopt},
    KeyRow{VirtualKey::Delete, Command::DeleteAny, std::nullopt, std::nullopt},
    // A remote's "#" button: no key an X server carries types "#" without Shift, so the remote's keymap sends
    // Insert, which nothing else here uses and no desktop takes for itself.
    KeyRow{VirtualKey::Insert, Command::ToggleFirstLast, std::nullopt, std::nullopt},
    // The window has no Esc of its own, so the pad's "back" goes where Enter on ".." goes.
    KeyRow{VirtualKey::Back, Command::GoUp, std::nullopt, std::nullopt},
    KeyRow{VirtualKey::Log, Command::ToggleLog, std::nullopt, std::nullopt},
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
        meaning.listMove = input.ctrl ? row.ctrlMove : row.move;
        break;
    }
    if (!input.character.isNull()) meaning.character = characterBinding(input.character);
    return meaning;
}

} // namespace MainWindowKeys
