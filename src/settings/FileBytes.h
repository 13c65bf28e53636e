#pragma once

#include <QByteArray>
#include <QString>

// Whole-file reads and writes for the settings file, on POSIX calls so that file modes and replacement are
// under our control rather than the toolkit's.
namespace FileBytes {

enum class ReadResult { Read, Missing, Failed };

// Reads a regular file whole. Missing: no file at the path; Failed: something is there that is not a readable
// regular file (a folder, a FIFO, an I/O error). out is empty unless the result is Read.
ReadResult readRegularFile(const QString& path, QByteArray& out);

// Puts bytes at path in one rename, so that no reader ever sees a half-written file. A new file gets 0644
// under the umask, an existing one keeps its mode. Refuses a target whose owner write bit is clear.
bool replaceAtomically(const QString& path, const QByteArray& bytes);

// Removes the temporary files that replacements of path left behind when their process died before the
// rename: regular files with the temporary name only, never a link, a folder or what a link leads to. Only
// for a caller that knows no other process is replacing path right now.
void removeLeftoverTemporaries(const QString& path);

} // namespace FileBytes
