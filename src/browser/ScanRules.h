#pragma once

#include "FolderEnumerator.h"

#include <QString>

namespace ScanRules {

// Whether the listing takes an entry: "..", visible folders, and visible files whose lower-cased extension
// occurs anywhere in the lower-cased extension list (a plain substring search: the commas take no part).
bool takes(const EnumeratedEntry& entry, const QString& lowerViewFileExt);

} // namespace ScanRules
