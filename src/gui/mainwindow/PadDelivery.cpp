#include "gui/mainwindow/PadDelivery.h"

#include "core/input/PadMap.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/PadKeyEvent.h"
#include "gui/widgets/KeyTranslation.h"

#include <QApplication>
#include <QWindow>

PadDelivery::PadDelivery(MainWindow& window, QObject* parent)
    : QObject(parent), m_window(window), m_selvoraWindowActive(isSelvoraWindowActive()) {
    connect(&m_repeat, &PadRepeat::pressed, this, &PadDelivery::press);
    // Queued, so that the widgets' idea of the active window has caught up with the window system's.
    connect(
        qApp, &QGuiApplication::focusWindowChanged, this,
        [this] {
            const bool active = isSelvoraWindowActive();
            if (active == m_selvoraWindowActive) return;
            m_selvoraWindowActive = active;
            if (!active) m_repeat.releaseAll();
            emit selvoraWindowActiveChanged(active);
        },
        Qt::QueuedConnection);
}

// A button pressed while another window is active belongs to that window, also when it is still held as ours
// becomes active: it neither acts nor starts repeating.
void PadDelivery::buttonChanged(PadButton button, bool down) {
    if (down && !isSelvoraWindowActive()) return;
    m_repeat.buttonChanged(button, down);
}

// A press that opens a dialog returns only when the dialog closes; delivered later from the event loop, it
// holds up neither the controllers' poll nor the repeat, so the pad keeps working inside the dialog.
void PadDelivery::press(PadButton button, bool repeat) {
    QMetaObject::invokeMethod(
        this, [this, button, repeat] { deliver(button, repeat); }, Qt::QueuedConnection);
}

void PadDelivery::deliver(PadButton button, bool repeat) {
    QWidget* active = activeSelvoraWindow();
    if (!active) return;
    const PadMap::Binding binding = PadMap::bindingOf(button);
    Browser& browser = m_window.browser();
    if (active == &m_window && binding.mainWindowCommand != KeyMap::Command::None) {
        browser.run({binding.mainWindowCommand, 0});
        return;
    }
    const QString name = PadMap::nameOf(button);
    if (binding.key == VirtualKey::None && binding.character == 0) {
        browser.keyEcho().padButtonWithoutCommand(name, repeat);
        return;
    }
    // Qt's code of a key that types a printable ASCII character is that character.
    const int key = binding.key != VirtualKey::None ? qtKeyOf(binding.key) : int(binding.character);
    const QString text = binding.character != 0 ? QString(QChar(binding.character)) : QString();
    PadKeyEvent event(key, text, repeat, name);
    QWidget* focused = active->focusWidget();
    QApplication::sendEvent(focused ? focused : active, &event);
}

// Our dialogs are children of the main window; any other window is not ours.
QWidget* PadDelivery::activeSelvoraWindow() const {
    QWidget* active = QApplication::activeWindow();
    for (QWidget* widget = active; widget; widget = widget->parentWidget())
        if (widget == &m_window) return active;
    return nullptr;
}
