#pragma once

#include "core/system/FileOpener.h"

// Opens files through xdg-open, the desktop-neutral way to reach the user's chosen application. xdg-open is
// looked up in PATH at every call and started on its own: no shell in between, its own session, stdin from
// /dev/null, none of our file descriptors beyond stdout and stderr, and never a child of ours that someone
// would have to reap.
class LinuxFileOpener : public FileOpener {
  public:
    // NotFound when nothing can be reached at `path` (a broken link included), NoOpener when xdg-open cannot
    // be started, Started as soon as it runs. What xdg-open and the application do next is theirs.
    Result open(const QByteArray& path) override;
};
