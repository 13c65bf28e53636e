// The processor time the idle program spends on game controllers: the real window with the controller code
// wired as the program wires it, idle for a while with no controller, then with a virtual one attached, and
// then with it attached while another program's window is active.
// Needs an X display (run it under xvfb-run). Usage: bench_pad_idle [seconds, default 60]

#include "RealWindow.h"
#include "VirtualPad.h"
#include "platform/devices/SdlGameControllers.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

constexpr double kGoalPercent = 1.0;

double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs the event loop for the given time and reports the share of one core it used.
void measureIdle(const char* what, int seconds) {
    QEventLoop settle;
    QTimer::singleShot(2000, &settle, &QEventLoop::quit);
    settle.exec();
    const double cpu = processorSeconds();
    const double wall = monotonicSeconds();
    QEventLoop idle;
    QTimer::singleShot(seconds * 1000, &idle, &QEventLoop::quit);
    idle.exec();
    const double percent = 100.0 * (processorSeconds() - cpu) / (monotonicSeconds() - wall);
    std::printf("%-32s %6.3f %% of one core over %d s  (goal < %.0f %%: %s)\n", what, percent, seconds,
                kGoalPercent, percent < kGoalPercent ? "met" : "MISSED");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    QTemporaryDir home;
    const std::unique_ptr<RealWindow> real = startRealWindow(home, "[Setting]\n");
    if (!real) return 1;
    real->window.show();
    // Only the virtual pad counts, whatever devices the machine has.
    VirtualPad::useVirtualPadsOnly();
    SdlGameControllers controllers([&](const QString& line) { real->browser.log().append(line); });
    QObject::connect(&controllers, &SdlGameControllers::buttonChanged, &real->browser.input(),
                     &InputRouter::padButtonChanged);

    measureIdle("idle, no controller", seconds);
    {
        VirtualPad pad;
        QEventLoop attached;
        QTimer::singleShot(SdlGameControllers::kIdlePollMs * 2, &attached, &QEventLoop::quit);
        attached.exec();
        if (controllers.attachedCount() != 1) {
            std::fprintf(stderr, "the virtual controller was not seen\n");
            return 1;
        }
        measureIdle("idle, one controller attached", seconds);
        // What the window wiring tells the controllers when another program's window becomes active.
        controllers.setListening(false);
        measureIdle("attached, another window active", seconds);
    }
    return 0;
}
