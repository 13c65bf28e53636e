#pragma once

#include "LinuxFileOpener.h"
#include "LinuxFileRemover.h"
#include "LinuxFolderEnumerator.h"
#include "PosixSettingsFile.h"
#include "XdgOpenedMarksFile.h"

// Everything the browser asks of the system, as Linux answers it, for whoever puts the program together.
struct LinuxSystem {
    LinuxFolderEnumerator folders;
    LinuxFileOpener opener;
    LinuxFileRemover remover;
    PosixSettingsFile settingsFile;
    XdgOpenedMarksFile openedMarksFile;
};
