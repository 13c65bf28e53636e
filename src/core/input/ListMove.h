#pragma once

// The list's own steps, as any list takes them from its keys.
enum class ListMove {
    RowUp,
    RowDown,
    ScrollUp,   // the view alone, one row
    ScrollDown, // the view alone, one row
    PageUp,
    PageDown,
    FirstShownRow,
    LastShownRow, // the last row shown whole
    FirstRow,
    LastRow,
};
