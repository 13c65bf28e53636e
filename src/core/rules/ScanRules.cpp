/*
 * Decides which enumerated entries a folder listing keeps, testing the name and the attribute bits
 * in a fixed order before falling back on the extension list.
 */
#include "core/rules/ScanRules.h"

#include "core/rules/FileAttributes.h"
#include "core/rules/PathRules.h"
#include "core/rules/TextRules.h"

namespace ScanRules {

bool takes(const EnumeratedEntry& entry, const QString& lowerViewFileExt) {
    if (entry.name == u".") return false;
    // ".." is kept ahead of the attribute tests, so a hidden or system parent entry still lists.
    if (entry.name == u"..") return true;
    if (entry.attributes & FileAttributes::kSystem) return false;
    if (entry.attributes & (FileAttributes::kHidden | FileAttributes::kVolumeLabel)) return false;
    if (entry.attributes & FileAttributes::kDirectory) return true;
    return extensionListed(entry.name, lowerViewFileExt);
}

bool extensionListed(const QString& name, const QString& lowerViewFileExt) {
    const QString extension = PathRules::extensionOf(name);
    return !extension.isEmpty() && lowerViewFileExt.contains(TextRules::lowerCase(extension));
}

} // namespace ScanRules
