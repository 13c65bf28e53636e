#pragma once

#include <QPoint>

struct MainState;
class LogView;

// Reads the settings file at iniPath into the state. The text keys default to what the state already holds
// (start-up has put the default slots there); returns false when the file is missing or too large.
bool LoadSettings(MainState& state, LogView& log);

// Clears away the temporary files of saves that a crash cut short, beside the file at iniPath. Only for the
// copy that holds the instance lock: the file of a save still under way would go with them.
void RemoveUnfinishedSaves(const MainState& state);

// Writes the state back; never fails its caller. windowPos is the main window's left and top at this moment.
void SaveSettings(const MainState& state, QPoint windowPos, LogView& log);
