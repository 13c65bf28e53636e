#pragma once

#include "BrowserFixtureOn.h"
#include "StartSettings.h"
#include "TempTree.h"
#include "platform/files/LinuxSystem.h"

// The Linux system answers for the fixture's temporary tree: it finds the tree's files by their paths, and
// keeps its marks file in the tree rather than in the user's state folder.
struct TempTreeSystem : LinuxSystem {
    explicit TempTreeSystem(const TempTree& tree) {
        openedMarksFile =
            std::make_shared<XdgOpenedMarksFile>(tree.filePath(QStringLiteral("state/selvora/opened-files")));
    }
};

// The browser over real temporary folders and the Linux system.
using BrowserFixture = BrowserFixtureOn<TempTree, TempTreeSystem>;
