#pragma once

#include "BrowserFixtureOn.h"
#include "MemoryFileSystem.h"
#include "MemorySystem.h"
#include "StartSettings.h"

// The browser over an in-memory tree: no disk, no display.
using CoreFixture = BrowserFixtureOn<MemoryFileSystem, MemorySystem>;
