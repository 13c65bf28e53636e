#pragma once

#include "BrowserFixtureOn.h"
#include "StartSettings.h"
#include "TempTree.h"
#include "platform/LinuxSystem.h"

// The Linux system answers for the fixture's temporary tree: it finds the tree's files by their paths.
struct TempTreeSystem : LinuxSystem {
    explicit TempTreeSystem(const TempTree&) {}
};

// The browser over real temporary folders and the Linux system.
using BrowserFixture = BrowserFixtureOn<TempTree, TempTreeSystem>;
