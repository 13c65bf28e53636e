#pragma once

#include <QMetaType>
#include <QString>

// What the current-entry indicator shows for the selected row; the numbers are the picture's glyph numbers.
enum class IndicatorKind : int { NoEntry = 0, Folder = 1, File = 3 };
Q_DECLARE_METATYPE(IndicatorKind)

// The kind for a name cell: a blank cell holds no entry, a name with a dot is taken for a file, any other
// name (".." included) for a folder.
IndicatorKind indicatorKindOf(const QString& nameCell);
