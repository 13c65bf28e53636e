#pragma once

// The numbers the window, the dialogs, the settings file and the scan all hold to.
namespace Limits {
constexpr int kGridRows = 300;        // the entry grid's rows, and so the most entries a folder lists
constexpr int kSlotCount = 10;        // folder slots 1..10
constexpr int kFullyVisibleRows = 10; // rows the grid shows whole; one page
constexpr int kMaxTopRow = kGridRows - kFullyVisibleRows; // row 299 is then the last one shown
constexpr int kPathKeep = 259; // code units a slot path keeps, however it was given: typed, dropped or read
constexpr int kRowsAboveSavedEntry =
    5; // a slot opens with its saved entry this far down, not on the first row
} // namespace Limits
