#pragma once

#include <QString>

// Where the settings file of a program lives. A selvora.ini beside the program is always used: it is what
// makes a copy portable. An installed program (one in a bin folder with its data in ../share/selvora, as
// every install lays it out, whatever the prefix) keeps its settings in the user's configuration folder,
// also where the user may write the bin folder (~/.local/bin). Any other copy, a build folder say, keeps
// them beside itself, unless the user may not write there.
struct SettingsLocation {
    QString path;
    // The folder that holds path when it may be created at the first save (the user's configuration folder,
    // which a fresh account may lack); empty beside the program.
    QString creatableFolder;

    // exePath: the running program, its links resolved; configHome and home: $XDG_CONFIG_HOME and $HOME as
    // the session gives them.
    static SettingsLocation forProgram(const QString& exePath, const QString& configHome,
                                       const QString& home);
    // The same with the session's own environment.
    static SettingsLocation forProgram(const QString& exePath);
};
