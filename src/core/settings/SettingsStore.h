#pragma once

#include "core/settings/Settings.h"

#include <QPoint>
#include <QString>
#include <QStringList>

class SettingsFile;

// The settings file at `path`: its keys, and the settings they come from and go to. What it has to say for
// the log is added to `report`, one line each.
class SettingsStore {
  public:
    explicit SettingsStore(SettingsFile& file) : m_file(file) {}

    // Reads the file into the settings. The text keys default to what the settings already hold (start-up
    // has put the default slots there); returns false when the file is missing or too large.
    bool load(const QString& path, Settings& settings, QStringList& report);

    // Clears away what saves that a crash cut short left beside the file. Only for the copy that holds the
    // instance lock: the file of a save still under way would go with them.
    void removeUnfinishedSaves(const QString& path);

    // Writes the settings back; never fails its caller. windowPos is the main window's left and top at this
    // moment.
    void save(const QString& path, const Settings& settings, QPoint windowPos, QStringList& report);

  private:
    SettingsFile& m_file;
};
