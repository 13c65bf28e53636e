#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace ScreenPlacement {

// The outer window's position that centres it on the screen; a window larger than the screen overlaps it
// evenly on both sides.
QPoint centredOn(const QRect& screen, const QSize& outerSize);

// Where the main window opens when the settings name no place for it: 10 pixels from the screen's right
// edge and centred up and down. A window that does not fit one way starts one pixel in from the screen's
// left or top edge, so that its title and its first entries stay on the screen. The screen need not start
// at the desktop's origin: a TV to the right of a monitor, say.
QPoint mainWindowStart(const QRect& screen, const QSize& outerSize);

} // namespace ScreenPlacement
