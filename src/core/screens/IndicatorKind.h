#pragma once

#include <QMetaType>

// What the current-entry indicator shows for the selected row; the numbers are the picture's glyph numbers.
enum class IndicatorKind : int { NoEntry = 0, Folder = 1, File = 3 };
Q_DECLARE_METATYPE(IndicatorKind)
