#pragma once

#include "core/system/SettingsFile.h"

// The settings file on POSIX calls, so that file modes and the replacement are under our control rather than
// the toolkit's. A replacement writes a hidden temporary file beside the target, named after it, and renames
// it over the target; a new file gets 0644 under the umask, an existing one keeps its mode. Leftovers are
// those temporary files: regular files with that name only, never a link, a folder or what a link leads to.
// A settings file that is a symbolic link stays one: what it leads to is replaced, in that file's folder. A
// writable file in a folder that refuses new entries is overwritten in place (see overwriteInPlace).
class PosixSettingsFile : public SettingsFile {
  public:
    // A save into this folder creates it, and the folders above it, when it is missing: the user's
    // configuration folder, which a fresh account may not have yet. Any other missing folder fails the save.
    void allowCreatingFolder(const QString& folder);

    std::optional<qint64> sizeOf(const QString& path) override;
    ReadResult read(const QString& path, QByteArray& out) override;
    bool replace(const QString& path, const QByteArray& bytes) override;
    void removeLeftovers(const QString& path) override;

  private:
    QByteArray m_creatableFolder;
};
