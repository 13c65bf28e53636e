#pragma once

#include "core/rules/FileAttributes.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <sys/types.h>

// How Linux file types and modes land on the browser's attribute bits. The folder listing and the look-up of
// one path both go through these, so an entry shows the same bits whichever way it is reached.
namespace LinuxFileAttributes {

// Directory for a folder, nothing for a regular file, system for everything else (devices, FIFOs, sockets,
// and a symbolic link that could not be followed).
quint32 typeBits(mode_t mode);

// Read-only when the owner's write bit is clear. Deliberately the mode and not access(): root may write
// everywhere, and the answer must not depend on who runs the program.
quint32 readOnlyBit(mode_t mode);

// Hidden for a name that starts with ".", except the folder markers "." and "..".
quint32 hiddenBit(QByteArrayView name);

// The mode of an entry as a listing shows it: a symbolic link shows its target; a link whose target is
// missing, unreachable or part of a loop keeps its own link mode (and so counts as system). Empty when the
// entry itself does not exist. `name` is relative to dirFd (AT_FDCWD for a plain path).
std::optional<mode_t> listedMode(int dirFd, const char* name);

// All attribute bits of the entry that `path` names, read-only included. Empty when there is no such entry
// or the path cannot name one (an embedded NUL would silently cut it short).
std::optional<quint32> ofPath(const QByteArray& path);

} // namespace LinuxFileAttributes
