/*
 * Ranks two QStrings by wrapping each in TextUnits for compareUnits.
 */
#include "core/rules/EntryOrder.h"

namespace EntryOrderRules {

int compare(const QString& a, const QString& b, EntryOrder order) {
    return compareUnits(TextUnits(a), TextUnits(b), order);
}

} // namespace EntryOrderRules
