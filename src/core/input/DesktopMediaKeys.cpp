#include "core/input/DesktopMediaKeys.h"

#include "core/input/Input.h"
#include "core/input/InputRouter.h"

const QString DesktopMediaKeys::kNoSessionBusLine =
    QStringLiteral("No session bus : media keys from the keyboard only");

DesktopMediaKeys::DesktopMediaKeys(InputRouter& input, std::function<void(const QString& line)> report,
                                   QObject* parent)
    : QObject(parent), m_input(input), m_report(std::move(report)) {}

void DesktopMediaKeys::setWindowActive(bool active) {
    if (active == m_windowActive) return;
    m_windowActive = active;
    emit offerChanged(active);
}

void DesktopMediaKeys::next() {
    step(true);
}

void DesktopMediaKeys::previous() {
    step(false);
}

// A key that reaches us while another window is active was meant for someone else: the desktop still thought
// we held the keys, or a client called us directly.
void DesktopMediaKeys::step(bool forward) {
    if (!m_windowActive) return;
    Input input = Input::ofKey(forward ? VirtualKey::MediaNext : VirtualKey::MediaPrevious);
    input.name = forward ? QStringLiteral("Media Next") : QStringLiteral("Media Previous");
    m_input.deliver(input);
}

void DesktopMediaKeys::reportNoSessionBus() {
    if (m_noBusReported) return;
    m_noBusReported = true;
    m_report(kNoSessionBusLine);
}
