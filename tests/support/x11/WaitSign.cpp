/*
 * Tells whether the wait sign is on from one grab of the window. It polls that grab every 20 ms
 * until it matches what the caller waits for.
 */
#include "WaitSign.h"

#include "ProgramUnderTest.h"

#include <QDeadlineTimer>
#include <QTest>

namespace {

// Where the window lays the sign out, and its background.
const QRect kSignArea(109, 337, 1545, 240);
const QRgb kSignBackground = qRgb(40, 40, 40);
constexpr int kPollMs = 20;

} // namespace

bool waitSignShown(RunningProgram& run) {
    const QImage window = run.grabWindow();
    // The pixels tested lie two inside each edge of the area, and only a grab that holds the whole
    // area can count.
    const QRect inside = kSignArea.adjusted(2, 2, -2, -2);
    return window.rect().contains(kSignArea) && window.pixel(inside.topLeft()) == kSignBackground &&
           window.pixel(inside.bottomRight()) == kSignBackground;
}

bool waitForWaitSign(RunningProgram& run, bool shown, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (waitSignShown(run) != shown) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(kPollMs);
    }
    return true;
}
