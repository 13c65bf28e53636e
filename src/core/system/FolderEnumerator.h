#pragma once

#include "core/rules/EntryOrder.h"
#include "core/rules/EnumeratedEntry.h"

#include <QList>
#include <QString>

#include <functional>

// Reads folders for the scan. The delivery order: ".." first where the folder lists it, then the other names
// in the order asked for (by their upper-cased UTF-16 code units unless natural order is asked).
class FolderEnumerator {
  public:
    virtual ~FolderEnumerator() = default;

    // True when path names an existing folder; a symbolic link to a folder counts.
    virtual bool isFolder(const QString& path) = 0;

    // Fills `taken` with the first `limit` entries, in delivery order, that `takes` accepts. Returns false
    // when the folder cannot be enumerated (then `taken` is empty).
    virtual bool firstTaken(const QString& folder, const std::function<bool(const EnumeratedEntry&)>& takes,
                            int limit, QList<EnumeratedEntry>& taken,
                            EntryOrder order = EntryOrder::Name) = 0;
};
