#pragma once

#include "core/input/Input.h"

class KeyEcho;
class QKeyEvent;

// The one input a Qt key event stands for: its key code (VirtualKey::None where the key tables know none),
// the first character of its text, Shift and Ctrl, whether it repeats, and the key's name as the log shows
// it (its own name, or its scan code where Qt knows no name for it).
Input inputOf(const QKeyEvent& event);

// Writes the log line for a key that arrived in a window without a command there. Modifier keys are never
// named: they only ever change another key.
void echoKeyWithoutCommand(KeyEcho& echo, const QKeyEvent& event);
