/*
 * Centres a dialog, frame included, on the primary screen.
 */
#include "gui/widgets/DialogPlacement.h"

#include "core/rules/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

void centreOnPrimaryScreen(QWidget& dialog) {
    // With no native window yet, the frame counts as zero and only the client area is centred.
    const QMargins frame = dialog.windowHandle() ? dialog.windowHandle()->frameMargins() : QMargins();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(ScreenPlacement::centredOn(screen->geometry(), dialog.size().grownBy(frame)));
}
