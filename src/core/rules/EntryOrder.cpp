#include "core/rules/EntryOrder.h"

namespace EntryOrderRules {

int compare(const QString& a, const QString& b, EntryOrder order) {
    if (order == EntryOrder::Natural) {
        TextUnits unitsA(a);
        TextUnits unitsB(b);
        if (const int natural = compareNatural(unitsA, unitsB)) return natural;
    }
    TextUnits unitsA(a);
    TextUnits unitsB(b);
    for (;;) {
        const int ua = unitsA.next();
        const int ub = unitsB.next();
        if (ua != ub) return ua < ub ? -1 : 1;
        if (ua < 0) return 0;
    }
}

} // namespace EntryOrderRules
