#pragma once

#include "platform/files/InotifyFolderWatch.h"
#include "platform/files/LinuxFileOpener.h"
#include "platform/files/LinuxFileRemover.h"
#include "platform/files/LinuxFolderEnumerator.h"
#include "platform/files/PosixSettingsFile.h"
#include "platform/files/XdgOpenedMarksFile.h"

#include <memory>

// Everything the browser asks of the system, as Linux answers it, for whoever puts the program together. What
// the browser calls on its worker threads is shared with those calls, which may outlive everything else here.
struct LinuxSystem {
    std::shared_ptr<LinuxFolderEnumerator> folders = std::make_shared<LinuxFolderEnumerator>();
    std::shared_ptr<LinuxFileOpener> opener = std::make_shared<LinuxFileOpener>();
    std::shared_ptr<LinuxFileRemover> remover = std::make_shared<LinuxFileRemover>();
    std::shared_ptr<InotifyFolderWatch> folderWatch = std::make_shared<InotifyFolderWatch>();
    PosixSettingsFile settingsFile;
    std::shared_ptr<XdgOpenedMarksFile> openedMarksFile = std::make_shared<XdgOpenedMarksFile>();
};
