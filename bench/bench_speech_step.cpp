// What speak=on adds to the window's thread: the key step itself (the settle wait put off again), and the
// settled announcement (its words and the hand-over to the speaking thread). The same steps are measured
// without speech in the same run, as the floor.
#include "Measures.h"
#include "RealWindow.h"
#include "core/speech/SpokenSelection.h"
#include "platform/speech/SpeechDispatcherOutput.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kFiles = 300;
constexpr int kSettledSamples = 40;
constexpr double kGoalMs = 0.2;

struct Figures {
    double stepMeanMs = 0;
    double stepP99Ms = 0;
    double settleMedianMs = 0;
    double settleMaxMs = 0;
};

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, size_t(share * double(values.size()))));
}

Figures measure(Browser& browser) {
    Figures figures;
    std::vector<double> steps;
    const auto stepTo = [&](VirtualKey key) {
        QElapsedTimer timer;
        timer.start();
        browser.take(Input::ofKey(key));
        QCoreApplication::processEvents();
        return msSince(timer);
    };
    for (int round = 0; round < 4; ++round)
        for (int step = 1; step < kFiles; ++step)
            steps.push_back(stepTo(round % 2 ? VirtualKey::Up : VirtualKey::Down));
    double sum = 0;
    for (double value : steps)
        sum += value;
    figures.stepMeanMs = sum / double(steps.size());
    figures.stepP99Ms = percentile(steps, 0.99);

    // The settle runs in the event loop once the keys have stopped: the loop's turn after the wait is timed.
    std::vector<double> settles;
    for (int sample = 0; sample < kSettledSamples; ++sample) {
        stepTo(sample % 2 ? VirtualKey::Up : VirtualKey::Down);
        QThread::msleep(SpokenSelection::kSettle.count() + 50);
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::processEvents();
        settles.push_back(msSince(timer));
    }
    figures.settleMedianMs = median(settles);
    figures.settleMaxMs = *std::max_element(settles.begin(), settles.end());
    return figures;
}

void print(const char* what, const Figures& figures) {
    std::printf("%-12s step mean %.4f ms, p99 %.4f ms; settled turn median %.4f ms, max %.4f ms\n", what,
                figures.stepMeanMs, figures.stepP99Ms, figures.settleMedianMs, figures.settleMaxMs);
}

void compare(const char* what, double off, double on) {
    const double added = on - off;
    std::printf("%-30s %+.4f ms  (goal <= %.1f ms: %s)\n", what, added, kGoalMs,
                added <= kGoalMs ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("files"));
    QDir().mkpath(folder);
    for (int n = 1; n < kFiles; ++n)
        QFile(folder + QStringLiteral("/Episode %1.mp4").arg(n, 3, 10, QLatin1Char('0')))
            .open(QIODevice::WriteOnly);
    const QByteArray settings =
        "[Setting]\nview_file_ext=.mp4\nfolder1=" + QFile::encodeName(folder) +
        "\n[Log]\ncur_folder_no=1\ncur_file_no=1\ncur_folder=" + QFile::encodeName(folder) + "\n";
    const std::unique_ptr<RealWindow> real = startRealWindow(home, settings);
    if (!real) return 1;
    Browser& browser = real->browser;

    const Figures off = measure(browser);
    print("speak off", off);

    QString unavailable;
    SpeechDispatcherOutput speech([&unavailable](const QString& line) { unavailable = line; });
    SpokenSelection spoken(browser, speech);
    const Figures on = measure(browser);
    print("speak on", on);
    // A service that is not there makes every say return at once, which would flatter the figure.
    std::printf("speech service: %s\n", unavailable.isEmpty() ? "reached (SPEECHD_ADDRESS or the session's)"
                                                              : qPrintable(unavailable));
    compare("key step, p99", off.stepP99Ms, on.stepP99Ms);
    compare("settled turn, median", off.settleMedianMs, on.settleMedianMs);
    return 0;
}
