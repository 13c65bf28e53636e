#include "core/input/InputRouter.h"

#include "core/input/Input.h"
#include "core/input/InputReceiver.h"
#include "core/input/KeyEcho.h"
#include "core/input/PadMap.h"

#include <algorithm>

InputRouter::InputRouter(InputReceiver& mainWindow, KeyEcho& echo, QObject* parent)
    : QObject(parent), m_mainWindow(mainWindow), m_echo(echo) {
    connect(&m_repeat, &PadRepeat::pressed, this, &InputRouter::padPressed);
}

InputRouter::Opened::Opened(InputRouter& router, InputReceiver& dialog) : m_router(router), m_dialog(dialog) {
    m_router.m_openDialogs.push_back(&m_dialog);
}

InputRouter::Opened::~Opened() {
    auto& open = m_router.m_openDialogs;
    open.erase(std::remove(open.begin(), open.end(), &m_dialog), open.end());
}

void InputRouter::setSelvoraWindowActive(bool active) {
    m_selvoraWindowActive = active;
    // Whatever is held stays with the window that became active.
    if (!active) m_repeat.releaseAll();
}

InputReceiver& InputRouter::activeWindow() const {
    return m_openDialogs.empty() ? m_mainWindow : *m_openDialogs.back();
}

void InputRouter::deliver(const Input& input) {
    if (!m_selvoraWindowActive) return;
    if (!activeWindow().take(input)) m_echo.withoutCommand(input);
}

// A button pressed while another window is active belongs to that window, also when it is still held as ours
// becomes active: it neither acts nor starts repeating.
void InputRouter::padButtonChanged(PadButton button, bool down) {
    if (down && !m_selvoraWindowActive) return;
    m_repeat.buttonChanged(button, down);
}

// A press that opens a dialog returns only when the dialog closes; delivered later from the event loop, it
// holds up neither the controllers' poll nor the repeat, so the pad keeps working inside the dialog.
void InputRouter::padPressed(PadButton button, bool repeat) {
    QMetaObject::invokeMethod(
        this, [this, button, repeat] { deliver(PadMap::inputOf(button, repeat)); }, Qt::QueuedConnection);
}
