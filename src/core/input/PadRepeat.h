#pragma once

#include "core/input/PadButton.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

// Turns a pad's buttons going down and up into presses, and a held direction into a stream of them the way
// a keyboard repeats a held arrow: a first repeat after a pause, so that one press never counts twice, then
// steady steps.
class PadRepeat : public QObject {
    Q_OBJECT
  public:
    static constexpr int kFirstRepeatMs = 400;
    static constexpr int kRepeatMs = 100;

    // What the repeat waits on: one wake-up pending at a time. The program's is the event loop's precise
    // timer; a clock handed in decides when the time has come, so that the repeat's timing can be checked
    // step by step rather than against a wall clock.
    class Clock {
      public:
        virtual ~Clock() = default;
        // Calls due once, ms from now, in place of a wake-up still pending.
        virtual void wakeIn(int ms, std::function<void()> due) = 0;
        // The pending wake-up, if any, never comes.
        virtual void cancel() = 0;
    };

    // Repeats on the event loop's timer.
    explicit PadRepeat(QObject* parent = nullptr);
    // Repeats on the clock given, which must outlive this.
    explicit PadRepeat(Clock& clock, QObject* parent = nullptr);
    ~PadRepeat() override;

    void buttonChanged(PadButton button, bool down);
    // Whatever is held is let go.
    void releaseAll();

  signals:
    void pressed(PadButton button, bool repeat);

  private:
    void repeatIn(int ms);

    std::unique_ptr<Clock> m_ownClock;
    Clock& m_clock;
    std::optional<PadButton> m_held;
};
