#pragma once

#include "core/input/Input.h"

class InputReceiver;
class KeyEcho;
class QKeyEvent;

// The one input a Qt key event stands for: its key code (VirtualKey::None where the key tables know none),
// the first character of its text, Shift and Ctrl, whether it repeats, and the key's name as the log shows
// it (its own name, or its scan code where Qt knows no name for it).
Input inputOf(const QKeyEvent& event);

// Writes the log line for a key that arrived in a window without a command there. Modifier keys are never
// named: they only ever change another key.
void echoKeyWithoutCommand(KeyEcho& echo, const QKeyEvent& event);

// Hands a key to a window's state (none: no window takes it); a key it has no command for is named in the log
// where there is one. True when the state took the key.
bool takeKey(InputReceiver* window, KeyEcho* echo, const QKeyEvent& event);
