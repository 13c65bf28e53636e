#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The settings file's bytes where they are kept. The settings store decides what the file says; this says how
// its bytes are read and replaced, so that no save can leave half a file behind.
class SettingsFile {
  public:
    enum class ReadResult { Read, Missing, Failed };

    virtual ~SettingsFile() = default;

    // The size in bytes of what is at path, whatever kind of entry it is; empty when nothing is there.
    virtual std::optional<qint64> sizeOf(const QString& path) = 0;

    // Reads a regular file whole. Missing: no file at the path; Failed: something is there that is not a
    // readable regular file (a folder, a FIFO, an I/O error). out is empty unless the result is Read.
    virtual ReadResult read(const QString& path, QByteArray& out) = 0;

    // Puts bytes at path in one step, so that no reader ever sees a half-written file: on failure the old
    // file is untouched and nothing is left beside it. A file whose owner write bit is clear is refused,
    // even for root: that is the user's way of saying "do not touch". Where the file's folder takes no new
    // entries the file may be overwritten in place instead, with the same text and trailing blank padding.
    virtual bool replace(const QString& path, const QByteArray& bytes) = 0;

    // Removes what replacements of path left behind when their process died half-way. Only for a caller that
    // knows no other process is replacing path right now.
    virtual void removeLeftovers(const QString& path) = 0;
};
