#pragma once

#include "platform/files/LinuxFileOpener.h"
#include "platform/files/LinuxFileRemover.h"
#include "platform/files/LinuxFolderEnumerator.h"
#include "platform/files/PosixSettingsFile.h"
#include "platform/files/XdgOpenedMarksFile.h"

// Everything the browser asks of the system, as Linux answers it, for whoever puts the program together.
struct LinuxSystem {
    LinuxFolderEnumerator folders;
    LinuxFileOpener opener;
    LinuxFileRemover remover;
    PosixSettingsFile settingsFile;
    XdgOpenedMarksFile openedMarksFile;
};
