/*
 * Checks when PadRepeat emits pressed, and with what repeat flag, as pad buttons go down and up.
 * timing() drives it through SteppedClock, a fake Clock whose single pending wake-up fires only
 * when the test advances time past it. It records every press with the clock's time.
 * repeatsOnTheEventLoop uses the default constructor with real timers. Expected times are written
 * in terms of kFirstRepeatMs and kRepeatMs, so the cases follow those constants.
 */
#include "core/input/PadRepeat.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <utility>

namespace {

// Time that moves only when the test moves it; a wake-up that falls due on the way runs at its own moment.
class SteppedClock : public PadRepeat::Clock {
  public:
    // Holds one wake-up at a time, measured from the current time; a new wakeIn replaces any
    // pending one.
    void wakeIn(int ms, std::function<void()> due) override {
        m_dueAt = m_now + ms;
        m_due = std::move(due);
    }
    // Drops the pending wake-up, so advanceTo fires nothing.
    void cancel() override { m_due = nullptr; }

    void advanceTo(int ms) {
        // Fires each wake-up due at or before ms in turn. Time is set to the due moment first, so
        // presses record it. The callback is cleared before it runs, so a wakeIn made from inside
        // it schedules the next one, which the loop then picks up: with ms = first + every, a held
        // button fires at first and again at first + every.
        while (m_due && m_dueAt <= ms) {
            m_now = m_dueAt;
            std::exchange(m_due, nullptr)();
        }
        // Ends at ms even when nothing was due. A smaller ms would move time back, so steps are
        // given in rising time.
        m_now = ms;
    }
    int now() const { return m_now; }

  private:
    int m_now = 0;
    int m_dueAt = 0;
    std::function<void()> m_due;
};

// ReleaseAll ignores the step's button.
enum class Act { Down, Up, ReleaseAll };

struct Step {
    // Absolute time from the start of the case, in ms.
    int atMs;
    Act act;
    PadButton button;
};

// A press as the repeat gives it: when, which button, whether it is a repeat.
struct Press {
    int atMs;
    PadButton button;
    bool repeat;
    // The defaulted comparison lets QCOMPARE check the recorded list field by field.
    bool operator==(const Press&) const = default;
};

// Gives QTest a readable line for a Press in failure output. QTest frees the buffer with delete[],
// hence qstrdup.
char* toString(const Press& press) {
    return qstrdup(QByteArray::number(press.atMs) + " ms: button " + QByteArray::number(int(press.button)) +
                   (press.repeat ? " (repeat)" : ""));
}

using Steps = QList<Step>;
using Presses = QList<Press>;

constexpr PadButton kDown = PadButton::Down;
constexpr PadButton kRight = PadButton::Right;
constexpr PadButton kA = PadButton::A;

} // namespace

Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Presses)

class TestPadRepeat : public QObject {
    Q_OBJECT
  private slots:
    // A held direction repeats as a held arrow key does: the press, a pause, then steady steps; letting go
    // ends it at once. Other buttons give one press however long they are held.
    void timing_data() {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<int>("untilMs");
        QTest::addColumn<Presses>("expected");
        const int first = PadRepeat::kFirstRepeatMs;
        const int every = PadRepeat::kRepeatMs;

        QTest::newRow("a tap is one press")
            << Steps{{0, Act::Down, kDown}, {50, Act::Up, kDown}} << 2000 << Presses{{0, kDown, false}};
        // Held until first + 2 * every + 50 ms: the press at 0, then repeats at first, first +
        // every and first + 2 * every.
        QTest::newRow("held: a pause, then steady steps")
            << Steps{{0, Act::Down, kDown}} << first + 2 * every + 50
            << Presses{{0, kDown, false},
                       {first, kDown, true},
                       {first + every, kDown, true},
                       {first + 2 * every, kDown, true}};
        QTest::newRow("let go just before the pause ends")
            << Steps{{0, Act::Down, kDown}, {first - 1, Act::Up, kDown}} << 2000
            << Presses{{0, kDown, false}};
        QTest::newRow("let go between two steps")
            << Steps{{0, Act::Down, kDown}, {first + every + 50, Act::Up, kDown}} << 2000
            << Presses{{0, kDown, false}, {first, kDown, true}, {first + every, kDown, true}};
        // A new press restarts the pause: the press at first + 100 repeats only at 2 * first +
        // 100.
        QTest::newRow("pressed again: the pause comes again")
            << Steps{{0, Act::Down, kDown}, {first + 50, Act::Up, kDown}, {first + 100, Act::Down, kDown}}
            << 2 * first + 150
            << Presses{{0, kDown, false},
                       {first, kDown, true},
                       {first + 100, kDown, false},
                       {2 * first + 100, kDown, true}};
        // Right takes over at first + 50. Down stops repeating, and Right's first repeat comes a
        // full pause later, at 2 * first + 50.
        QTest::newRow("a second direction takes over from its own press")
            << Steps{{0, Act::Down, kDown}, {first + 50, Act::Down, kRight}} << 2 * first + 150
            << Presses{{0, kDown, false},
                       {first, kDown, true},
                       {first + 50, kRight, false},
                       {2 * first + 50, kRight, true},
                       {2 * first + 50 + every, kRight, true}};
        QTest::newRow("letting go of the older direction leaves the newer one repeating")
            << Steps{{0, Act::Down, kDown}, {100, Act::Down, kRight}, {200, Act::Up, kDown}} << first + 150
            << Presses{{0, kDown, false}, {100, kRight, false}, {first + 100, kRight, true}};
        // Releasing Right at 200 stops all repeats, even though Down is still held.
        QTest::newRow("letting go of the newer direction ends the repeat")
            << Steps{{0, Act::Down, kDown}, {100, Act::Down, kRight}, {200, Act::Up, kRight}} << 2000
            << Presses{{0, kDown, false}, {100, kRight, false}};
        QTest::newRow("a button that is no direction never repeats")
            << Steps{{0, Act::Down, kA}} << 2000 << Presses{{0, kA, false}};
        // Pressing A at 100 gives its own single press without restarting Down's pause.
        QTest::newRow("another button leaves a held direction repeating")
            << Steps{{0, Act::Down, kDown}, {100, Act::Down, kA}, {200, Act::Up, kA}} << first + every + 50
            << Presses{
                   {0, kDown, false}, {100, kA, false}, {first, kDown, true}, {first + every, kDown, true}};
        QTest::newRow("everything let go at once")
            << Steps{{0, Act::Down, kDown}, {first + 50, Act::ReleaseAll, kDown}} << 2000
            << Presses{{0, kDown, false}, {first, kDown, true}};
        QTest::newRow("a button let go that was never held changes nothing")
            << Steps{{0, Act::Down, kDown}, {100, Act::Up, kRight}} << first + 50
            << Presses{{0, kDown, false}, {first, kDown, true}};
    }
    void timing() {
        QFETCH(Steps, steps);
        QFETCH(int, untilMs);
        QFETCH(Presses, expected);
        SteppedClock clock;
        PadRepeat repeat(clock);
        Presses presses;
        // Captures clock and presses by reference, and stamps each press with the clock's time
        // when the signal fires.
        connect(&repeat, &PadRepeat::pressed, this, [&](PadButton button, bool isRepeat) {
            presses.append({clock.now(), button, isRepeat});
        });
        for (const Step& step : steps) {
            // Time is advanced before each step, so wake-ups due at or before the step's time fire
            // first. For that reason the early release sits at first - 1, not at first.
            clock.advanceTo(step.atMs);
            switch (step.act) {
            case Act::Down:
                repeat.buttonChanged(step.button, true);
                break;
            case Act::Up:
                repeat.buttonChanged(step.button, false);
                break;
            case Act::ReleaseAll:
                repeat.releaseAll();
                break;
            }
        }
        // Runs the case out to untilMs, catching repeats that come after the last step.
        clock.advanceTo(untilMs);
        QCOMPARE(presses, expected);
    }

    // The program's own clock is the event loop's timer: a held direction repeats on it, never before the
    // pause is over (a timer may come late, never early).
    void repeatsOnTheEventLoop() {
        PadRepeat repeat;
        QSignalSpy presses(&repeat, &PadRepeat::pressed);
        QElapsedTimer held;
        held.start();
        repeat.buttonChanged(kDown, true);
        // The first press is emitted inside buttonChanged, before any timer runs.
        QCOMPARE(presses.size(), 1);
        // QTRY_COMPARE spins the event loop until the timer's repeat arrives or its timeout
        // passes.
        QTRY_COMPARE(presses.size(), 2);
        QVERIFY2(held.elapsed() >= PadRepeat::kFirstRepeatMs, qPrintable(QString::number(held.elapsed())));
        // The signal's arguments are the button and isRepeat, in that order.
        QCOMPARE(presses.at(1), (QVariantList{QVariant::fromValue(kDown), true}));
        QTRY_COMPARE(presses.size(), 3);
        QVERIFY2(held.elapsed() >= PadRepeat::kFirstRepeatMs + PadRepeat::kRepeatMs,
                 qPrintable(QString::number(held.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestPadRepeat)

#include "tst_PadRepeat.moc"
