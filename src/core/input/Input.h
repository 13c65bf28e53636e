#pragma once

#include "core/input/VirtualKeys.h"

#include <QChar>
#include <QString>

// One press, whatever delivered it: a key of the keyboard or of a remote (which arrives as a key), a game
// controller's button, or a media key the desktop passed on over the session bus. The window that is active
// reads it through its key table, and nothing else about the press.
struct Input {
    enum class Source { Key, PadButton };

    VirtualKey key = VirtualKey::None;
    // What the press types, whatever modifiers produced it; null when it types nothing.
    QChar character;
    bool shift = false;
    bool ctrl = false;
    // A held key or direction coming again.
    bool repeat = false;
    Source source = Source::Key;
    // The key's or button's name, for the log line of a press without a command.
    QString name;

    static Input ofKey(VirtualKey key, bool ctrl = false, bool shift = false) {
        Input input;
        input.key = key;
        input.ctrl = ctrl;
        input.shift = shift;
        return input;
    }
    static Input ofCharacter(QChar character) {
        Input input;
        input.character = character;
        return input;
    }
};
