/*
 * Computes where a window's outer frame starts on one screen, as points offset from that screen's
 * own top-left corner rather than the desktop's.
 */
#include "core/rules/ScreenPlacement.h"

namespace ScreenPlacement {

QPoint centredOn(const QRect& screen, const QSize& outerSize) {
    return screen.topLeft() +
           QPoint((screen.width() - outerSize.width()) / 2, (screen.height() - outerSize.height()) / 2);
}

QPoint mainWindowStart(const QRect& screen, const QSize& outerSize) {
    const int spareWidth = screen.width() - outerSize.width();
    const int spareHeight = screen.height() - outerSize.height();
    // Example: spare width 100 gives x 90; any spare width under 11, negative included, gives x 1.
    return screen.topLeft() +
           QPoint(spareWidth < 11 ? 1 : spareWidth - 10, spareHeight < 2 ? 1 : spareHeight / 2);
}

} // namespace ScreenPlacement
