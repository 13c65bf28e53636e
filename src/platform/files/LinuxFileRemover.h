#pragma once

#include "core/system/FileRemover.h"

class LinuxFileRemover final : public FileRemover {
  public:
    std::optional<Entry> entryOf(const QByteArray& path) override;
    bool remove(const QByteArray& path, const Entry& expected) override;
    // Into the freedesktop trash: the home trash, or the trash at the top of the file's own volume.
    bool moveToTrash(const QByteArray& path, const Entry& expected) override;
};
