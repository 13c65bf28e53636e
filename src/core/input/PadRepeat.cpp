#include "core/input/PadRepeat.h"

#include "core/input/PadMap.h"

#include <QTimer>

#include <utility>

namespace {

// A coarse timer may fire a repeat several milliseconds late, which a person holding a direction feels as
// an uneven scroll.
class EventLoopClock : public PadRepeat::Clock {
  public:
    EventLoopClock() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setSingleShot(true);
        // The wake-up is taken out before it runs: it may ask for the next one.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto due = std::exchange(m_due, nullptr)) due();
        });
    }
    void wakeIn(int ms, std::function<void()> due) override {
        m_due = std::move(due);
        m_timer.start(ms);
    }
    void cancel() override {
        m_timer.stop();
        m_due = nullptr;
    }

  private:
    QTimer m_timer;
    std::function<void()> m_due;
};

} // namespace

PadRepeat::PadRepeat(QObject* parent)
    : QObject(parent), m_ownClock(std::make_unique<EventLoopClock>()), m_clock(*m_ownClock) {}

PadRepeat::PadRepeat(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

PadRepeat::~PadRepeat() {
    m_clock.cancel();
}

void PadRepeat::buttonChanged(PadButton button, bool down) {
    if (!down) {
        if (m_held == button) releaseAll();
        return;
    }
    // The newest direction wins, as on a keyboard, where pressing a second arrow takes over the repeat.
    if (PadMap::repeatsWhileHeld(button)) {
        m_held = button;
        repeatIn(kFirstRepeatMs);
    }
    emit pressed(button, false);
}

void PadRepeat::releaseAll() {
    m_held.reset();
    m_clock.cancel();
}

void PadRepeat::repeatIn(int ms) {
    m_clock.wakeIn(ms, [this] {
        if (!m_held) return;
        repeatIn(kRepeatMs);
        emit pressed(*m_held, true);
    });
}
