#pragma once

#include <QString>

// Where the settings file of a program lives: beside the program when a selvora.ini is there already (a
// portable copy, the build folder) or when the program's folder is the user's to write; otherwise, for an
// installed program, in the user's configuration folder.
struct SettingsLocation {
    QString path;
    // The folder that holds path when it may be created at the first save (the user's configuration folder,
    // which a fresh account may lack); empty beside the program.
    QString creatableFolder;

    // exePath: the running program; configHome and home: $XDG_CONFIG_HOME and $HOME as the session gives
    // them.
    static SettingsLocation forProgram(const QString& exePath, const QString& configHome,
                                       const QString& home);
    // The same with the session's own environment.
    static SettingsLocation forProgram(const QString& exePath);
};
