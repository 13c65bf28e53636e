#include "gui/mainwindow/ActiveWindowWatch.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

ActiveWindowWatch::ActiveWindowWatch(QWidget& mainWindow, QObject* parent)
    : QObject(parent), m_mainWindow(mainWindow), m_selvoraWindowActive(isSelvoraWindowActive()) {
    // Queued, so that the widgets' idea of the active window has caught up with the window system's.
    connect(
        qApp, &QGuiApplication::focusWindowChanged, this,
        [this] {
            const bool active = isSelvoraWindowActive();
            if (active == m_selvoraWindowActive) return;
            m_selvoraWindowActive = active;
            emit selvoraWindowActiveChanged(active);
        },
        Qt::QueuedConnection);
}

// Our dialogs are children of the main window; any other window is not ours.
bool ActiveWindowWatch::isSelvoraWindowActive() const {
    for (QWidget* widget = QApplication::activeWindow(); widget; widget = widget->parentWidget())
        if (widget == &m_mainWindow) return true;
    return false;
}
