#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace ScreenPlacement {

// The outer window's position that centres it on the screen; a window larger than the screen overlaps it
// evenly on both sides.
inline QPoint centredOn(const QRect& screen, const QSize& outerSize) {
    return screen.topLeft() +
           QPoint((screen.width() - outerSize.width()) / 2, (screen.height() - outerSize.height()) / 2);
}

} // namespace ScreenPlacement
