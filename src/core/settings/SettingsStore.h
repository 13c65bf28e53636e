#pragma once

#include <QPoint>

struct MainState;
class LogView;
class SettingsFile;

// The settings file's keys and the state they come from and go to. The file is found at the state's iniPath.
class SettingsStore {
  public:
    explicit SettingsStore(SettingsFile& file) : m_file(file) {}

    // Reads the file into the state. The text keys default to what the state already holds (start-up has put
    // the default slots there); returns false when the file is missing or too large.
    bool load(MainState& state, LogView& log);

    // Clears away what saves that a crash cut short left beside the file. Only for the copy that holds the
    // instance lock: the file of a save still under way would go with them.
    void removeUnfinishedSaves(const MainState& state);

    // Writes the state back; never fails its caller. windowPos is the main window's left and top at this
    // moment.
    void save(const MainState& state, QPoint windowPos, LogView& log);

  private:
    SettingsFile& m_file;
};
