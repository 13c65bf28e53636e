#pragma once

#include "core/system/FolderEnumerator.h"

// Lists a folder straight from the kernel and keeps, while it reads, only the best `limit` names of the
// delivery order: a folder of a million files costs little more than reading it, and memory does not grow
// with it. The file system root lists no "..". The folder's own "." is never delivered: no caller lists it,
// and leaving it out keeps the first place for "..".
class LinuxFolderEnumerator final : public FolderEnumerator {
  public:
    bool isFolder(const QString& path) override;
    bool firstTaken(const QString& folder, const std::function<bool(const EnumeratedEntry&)>& takes,
                    int limit, QList<EnumeratedEntry>& taken, EntryOrder order = EntryOrder::Name) override;
};
