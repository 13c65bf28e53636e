#pragma once

#include "core/rules/EnumeratedEntry.h"

#include <QString>

namespace ScanRules {

// Whether the name's lower-cased extension occurs anywhere in the lower-cased list (a plain substring
// search: the commas take no part); a name without extension never does.
bool extensionListed(const QString& name, const QString& lowerViewFileExt);

// Whether the listing takes an entry: "..", visible folders, and visible files whose extension is listed.
bool takes(const EnumeratedEntry& entry, const QString& lowerViewFileExt);

} // namespace ScanRules
