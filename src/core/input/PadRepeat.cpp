#include "core/input/PadRepeat.h"

#include "core/input/PadMap.h"

PadRepeat::PadRepeat(QObject* parent) : QObject(parent) {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &PadRepeat::repeat);
}

void PadRepeat::buttonChanged(PadButton button, bool down) {
    if (!down) {
        if (m_held == button) {
            m_held.reset();
            m_timer.stop();
        }
        return;
    }
    // The newest direction wins, as on a keyboard, where pressing a second arrow takes over the repeat.
    if (PadMap::repeatsWhileHeld(button)) {
        m_held = button;
        m_timer.start(kFirstRepeatMs);
    }
    emit pressed(button, false);
}

void PadRepeat::releaseAll() {
    m_held.reset();
    m_timer.stop();
}

void PadRepeat::repeat() {
    if (!m_held) return;
    m_timer.setInterval(kRepeatMs);
    emit pressed(*m_held, true);
}
