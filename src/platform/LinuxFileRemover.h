#pragma once

#include "browser/FileRemover.h"

class LinuxFileRemover final : public FileRemover {
public:
    std::optional<Entry> entryOf(const QByteArray& path) override;
    bool remove(const QByteArray& path, const Entry& expected) override;
};
