#include "gui/widgets/FixedSizeWindow.h"

#include "gui/widgets/Fonts.h"

#include <QEvent>
#include <QWidget>

FixedSizeWindow::FixedSizeWindow(QWidget& window, QSize clientSize)
    : QObject(&window), m_window(window), m_clientSize(clientSize) {
    window.installEventFilter(this);
    keepFixedSize();
}

void FixedSizeWindow::setUp(QWidget& window, const QString& title, QSize clientSize) {
    window.setWindowTitle(title);
    window.setFont(Fonts::sans(12));
    new FixedSizeWindow(window, clientSize);
}

// Seen once the window has taken its new size, so that a size forced on it is undone at once.
bool FixedSizeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Resize) keepFixedSize();
    return false;
}

void FixedSizeWindow::keepFixedSize() {
    if (m_window.size() != m_clientSize || m_window.minimumSize() != m_window.maximumSize())
        m_window.setFixedSize(m_clientSize);
}
