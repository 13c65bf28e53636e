/*
 * Classifies a name cell for the current-entry indicator purely by its text.
 */
#include "core/screens/IndicatorKind.h"

IndicatorKind indicatorKindOf(const QString& nameCell) {
    if (nameCell == u" ") return IndicatorKind::NoEntry;
    if (nameCell.contains(u'.') && nameCell != u"..") return IndicatorKind::File;
    return IndicatorKind::Folder;
}
