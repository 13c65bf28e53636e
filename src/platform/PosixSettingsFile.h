#pragma once

#include "settings/SettingsFile.h"

// The settings file on POSIX calls, so that file modes and the replacement are under our control rather than
// the toolkit's. A replacement writes a hidden temporary file beside the target, named after it, and renames
// it over the target; a new file gets 0644 under the umask, an existing one keeps its mode. Leftovers are
// those temporary files: regular files with that name only, never a link, a folder or what a link leads to.
class PosixSettingsFile : public SettingsFile {
  public:
    std::optional<qint64> sizeOf(const QString& path) override;
    ReadResult read(const QString& path, QByteArray& out) override;
    bool replace(const QString& path, const QByteArray& bytes) override;
    void removeLeftovers(const QString& path) override;
};
