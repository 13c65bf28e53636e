#pragma once

#include "core/input/VirtualKeys.h"

#include <QString>

class KeyEcho;
class QKeyEvent;

// The key code the command tables use for a Qt key, VirtualKey::None where they have none.
VirtualKey virtualKeyOf(int qtKey);
// The same with the keys that only the dialogs use, Return and Escape, on top.
VirtualKey dialogKeyOf(int qtKey);
// The Qt key that stands for a key code, the dialogs' keys included; 0 for None.
int qtKeyOf(VirtualKey key);

// A key's name as the log shows it: the key's own name, or its scan code where Qt knows no name for it.
QString keyNameOf(const QKeyEvent& event);
// Writes the log line for a key that arrived in a window without a command there. Modifier keys are never
// named: they only ever change another key.
void echoKeyWithoutCommand(KeyEcho& echo, const QKeyEvent& event);
