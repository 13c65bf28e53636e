/*
 * Decides for each enumerated entry whether the listing shows it: by name, then attributes, then
 * extension.
 */
#include "ScanRules.h"

#include "FileAttributes.h"
#include "PathRules.h"
#include "TextRules.h"

namespace ScanRules {

bool takes(const EnumeratedEntry& entry, const QString& lowerViewFileExt) {
    if (entry.name == u".") return false;
    if (entry.name == u"..") return true;
    if (entry.attributes & FileAttributes::kSystem) return false;
    if (entry.attributes & (FileAttributes::kHidden | FileAttributes::kVolumeLabel)) return false;
    if (entry.attributes & FileAttributes::kDirectory) return true;
    const QString extension = PathRules::extensionOf(entry.name);
    // Needed: an empty extension would be found by contains in every list.
    if (extension.isEmpty()) return false;
    return lowerViewFileExt.contains(TextRules::lowerCase(extension));
}

} // namespace ScanRules
