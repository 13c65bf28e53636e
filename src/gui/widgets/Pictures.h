#pragma once

#include "core/screens/IndicatorKind.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The pictures of the window and its dialogs, painted in code at fixed sizes on a transparent
// background.
namespace Pictures {

// The current-entry indicator, 149 x 133: a play triangle in a blue disc with no sound arc, one for a
// folder or three for a file.
QPixmap indicator(IndicatorKind kind);
QPixmap pageForward();    // 48 x 49, curved arrow down and left in a blue disc
QPixmap pageBack();       // 48 x 49, curved arrow up and right in a blue disc
QPixmap folder();         // 55 x 49, a blue folder
QPixmap folderPrevious(); // 40 x 39, arrow left in a pale circle
QPixmap folderNext();     // 40 x 39, arrow right in a pale circle
QPixmap openLog();        // 24 x 24, grey square with a blue arrow leaving its upper right corner
QPixmap wasteBin();       // 64 x 64, an open blue waste bin
QPixmap exitBox();        // 64 x 64, a blue arrow leaving a box to the right
QPixmap dropLine();       // 27 x 27, a blue arrow pointing right at the row a drop fills
QPixmap dropLineLarge();  // 37 x 35, a blue arrow dropping into an open tray, pointing at that row
// The program's icon at 16, 32, 48, 64 and 128 pixels, scaled from a file's indicator picture drawn for it
// alone, which goes once the icon is made.
QIcon programIcon();

} // namespace Pictures
