// Start to the first painted frame of the real window that shows the folder listed, against a bare Qt window
// of the same size plus the bare read of the same folder, and the peak memory of both. Needs an X display
// (run it under xvfb-run). Usage: bench_startup [folder-base] [--sizes=10000,1000000] [--runs=N] The folders
// are the ones bench_scan makes under folder-base (default /tmp/selvora-bench).

#include "BareFolderRead.h"
#include "Measures.h"
#include "RealWindow.h"
#include "gui/mainwindow/EntryGridView.h"
#include "gui/mainwindow/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Reports once the widget has been painted, showing what it is to show, and the frame handed to the display;
// then ends the program.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(
        QWidget* widget, std::function<bool()> shown = [] { return true; })
        : m_shown(std::move(shown)) {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen && m_shown()) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                std::printf("painted %ld\n", statusKilobytes("VmHWM"));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

  private:
    std::function<bool()> m_shown;
    bool m_seen = false;
};

int runReal(const QString& folder) {
    QTemporaryDir home;
    const std::unique_ptr<RealWindow> real =
        startRealWindow(home, "[Log]\ncur_folder_no=2\ncur_folder=" + folder.toUtf8() +
                                  "\n[Setting]\nfolder2=" + folder.toUtf8() + "\n");
    if (!real) return 1;
    // A folder that takes longer than the window's patience is first shown waiting; the frame that counts is
    // the one with the folder listed.
    const Browser& browser = real->window.browser();
    FirstPaint firstPaint(real->window.entryList,
                          [&browser] { return browser.state().awaitedFolder.isEmpty(); });
    real->window.show();
    return QApplication::exec();
}

int runBare(const QString& folder) {
    const std::unique_ptr<char[]> buffer(new char[kFloorBufferSize]);
    bareRead(QFile::encodeName(folder).toStdString(), buffer.get());
    QWidget window;
    window.setFixedSize(MainWindow::kClientSize);
    FirstPaint firstPaint(&window);
    window.show();
    return QApplication::exec();
}

struct Run {
    double milliseconds = 0;
    long peakKilobytes = 0;
};

Run measure(const QString& self, const QString& mode, const QString& folder) {
    QProcess child;
    QElapsedTimer timer;
    timer.start();
    child.start(self, {QStringLiteral("--child"), mode, folder});
    child.waitForReadyRead(60000);
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    const QByteArray line = child.readLine().trimmed();
    child.waitForFinished(60000);
    if (!line.startsWith("painted ")) return {-1, -1};
    return {elapsed, line.mid(8).toLong()};
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && QByteArray(argv[1]) == "--child") {
        QApplication application(argc, argv);
        const QString folder = QFile::decodeName(argv[3]);
        return QByteArray(argv[2]) == "real" ? runReal(folder) : runBare(folder);
    }
    QCoreApplication application(argc, argv);
    QString base = QStringLiteral("/tmp/selvora-bench");
    QList<int> sizes = {10000, 1000000};
    int runs = 7;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QStringLiteral("--sizes="))) {
            sizes.clear();
            for (const QString& size : arg.mid(8).split(u','))
                sizes.append(size.toInt());
        } else if (arg.startsWith(QStringLiteral("--runs="))) {
            runs = std::max(1, arg.mid(7).toInt());
        } else {
            base = arg;
        }
    }
    const QString self = QCoreApplication::applicationFilePath();
    std::printf("%10s %10s %10s %7s %6s %12s %12s %6s\n", "entries", "bare ms", "real ms", "ratio", "goal",
                "bare peak", "real peak", "goal");
    for (const int size : sizes) {
        const QString folder = base + QStringLiteral("/files-") + QString::number(size);
        if (!QDir(folder).exists()) {
            std::fprintf(stderr, "%s is missing: run bench_scan first\n", qPrintable(folder));
            return 1;
        }
        measure(self, QStringLiteral("bare"), folder); // warm the caches for both sides
        measure(self, QStringLiteral("real"), folder);
        std::vector<double> bare, real;
        long barePeak = 0, realPeak = 0;
        for (int run = 0; run < runs; ++run) {
            const Run b = measure(self, QStringLiteral("bare"), folder);
            const Run r = measure(self, QStringLiteral("real"), folder);
            if (b.milliseconds < 0 || r.milliseconds < 0) {
                std::fprintf(stderr, "a child did not paint (is there a display?)\n");
                return 1;
            }
            bare.push_back(b.milliseconds);
            real.push_back(r.milliseconds);
            barePeak = std::max(barePeak, b.peakKilobytes);
            realPeak = std::max(realPeak, r.peakKilobytes);
        }
        const double ratio = median(real) / median(bare);
        std::printf("%10d %10.1f %10.1f %7.3f %6s %9ld kB %9ld kB %6s\n", size, median(bare), median(real),
                    ratio, ratio <= 1.3 ? "met" : "MISSED", barePeak, realPeak,
                    realPeak <= 40 * 1024 ? "met" : "MISSED");
        std::fflush(stdout);
    }
    return 0;
}
