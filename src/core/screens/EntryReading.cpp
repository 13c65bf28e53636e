#include "core/screens/EntryReading.h"

#include "core/screens/EntryGrid.h"
#include "core/screens/IndicatorKind.h"

#include <QStringList>

EntryReading EntryReading::of(const EntryGrid& grid, int row) {
    const QString& shown = grid.cell(1, row);
    const IndicatorKind kind = indicatorKindOf(shown);
    // A row without an entry draws a blank (or nothing, before the first listing), which a reader would
    // announce as "space" or take for a nameless folder.
    const bool entry = kind != IndicatorKind::NoEntry && !shown.isEmpty();
    EntryReading reading;
    if (entry) reading.name = shown;
    QStringList parts{QStringLiteral("number ") + QString::number(row + 1)};
    if (entry && kind == IndicatorKind::Folder) parts << QStringLiteral("folder");
    if (grid.opened(row)) parts << QStringLiteral("opened");
    reading.description = parts.join(QStringLiteral(", "));
    return reading;
}
