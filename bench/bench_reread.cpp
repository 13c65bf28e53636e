// What reading the listed folder again costs the real window when the folder did not change (the usual case:
// a share read again as the window comes back, a change beyond the listed entries), against one where an
// entry came or went. For each: the time from asking to the answer shown, the window thread's processor time,
// the paints it set off, the list's row and view changes and the selection steps; and the bare read of the
// same folder. Usage: bench_reread [--rereads=N] [--large=FILES]  (needs an X display: run it under Xvfb)

#include "BareFolderRead.h"
#include "PaintRecorder.h"
#include "RealWindow.h"
#include "gui/mainwindow/EntryGridView.h"
#include "gui/mainwindow/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void waitForXServer() {
    xcb_connection_t* connection = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Runs what is pending now, including paints, and lets the X server catch up.
void drain() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    waitForXServer();
}

bool makeFolder(const QString& folder, int files) {
    if (!QDir().mkpath(folder)) return false;
    for (int file = 1; file <= files; ++file) {
        QFile entry(QStringLiteral("%1/clip %2.mp4").arg(folder).arg(file, 7, 10, QChar(u'0')));
        if (!entry.open(QIODevice::WriteOnly)) return false;
    }
    return true;
}

struct Figures {
    std::vector<double> wall;
    std::vector<double> cpu;
    int paints = 0; // of the list and of every other widget
    int rowChanges = 0;
    int viewChanges = 0;
    int selectionSteps = 0;
    int captionChanges = 0;
};

class RereadBench {
  public:
    RereadBench(Browser& browser, PaintRecorder& recorder) : m_browser(&browser), m_recorder(recorder) {
        QObject::connect(&browser.grid(), &EntryGrid::rowsChanged, [this] { ++m_rows; });
        QObject::connect(&browser.grid(), &EntryGrid::topRowChanged, [this] { ++m_view; });
        QObject::connect(&browser, &Browser::captionsChanged, [this] { ++m_captions; });
    }

    // change: before each read, an entry that is listed comes or goes.
    bool run(int rereads, const QString& changingFile, Figures& figures) {
        const int startRow = m_browser->grid().row();
        for (int i = 0; i < rereads; ++i) {
            if (!changingFile.isEmpty()) {
                QFile file(changingFile);
                if (i % 2 == 0 ? !file.open(QIODevice::WriteOnly) : !file.remove()) return false;
            }
            drain();
            m_recorder.clear();
            m_rows = m_view = m_captions = 0;
            const int rowBefore = m_browser->grid().row();
            const double cpu = threadCpuMs();
            QElapsedTimer clock;
            clock.start();
            m_browser->rereadListedFolder();
            while (m_browser->waitsOnFileSystem() || m_browser->rereadPending())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            drain();
            figures.wall.push_back(double(clock.nsecsElapsed()) / 1e6);
            figures.cpu.push_back(threadCpuMs() - cpu);
            int others = 0;
            for (const int paints : m_recorder.otherPaints())
                others += paints;
            figures.paints += m_recorder.targetPaints() + others;
            figures.rowChanges += m_rows;
            figures.viewChanges += m_view;
            figures.captionChanges += m_captions;
            figures.selectionSteps += m_browser->grid().row() != rowBefore ? 1 : 0;
        }
        return m_browser->grid().row() == startRow || !changingFile.isEmpty();
    }

  private:
    Browser* m_browser;
    PaintRecorder& m_recorder;
    int m_rows = 0;
    int m_view = 0;
    int m_captions = 0;
};

double mean(const std::vector<double>& values) {
    double sum = 0;
    for (const double v : values)
        sum += v;
    return values.empty() ? 0 : sum / double(values.size());
}

double percentile99(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

double bareReadMs(const QString& folder, int runs) {
    std::vector<char> buffer(kFloorBufferSize);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        bareRead(QFile::encodeName(folder).toStdString(), buffer.data());
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return mean(times);
}

void print(const char* name, const Figures& f, double bareMs) {
    std::printf("%-28s %8.3f %8.3f %8.3f %9.3f %7d %7d %7d %9d %9d\n", name, mean(f.wall),
                percentile99(f.wall), mean(f.cpu), bareMs, f.paints, f.rowChanges, f.viewChanges,
                f.selectionSteps, f.captionChanges);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    int rereads = 200;
    int large = 100000;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--rereads=")) rereads = std::max(2, arg.mid(10).toInt());
        if (arg.startsWith("--large=")) large = std::max(Limits::kGridRows, arg.mid(8).toInt());
    }

    const QTemporaryDir root;
    const QString full = root.filePath(QStringLiteral("full"));
    const QString huge = root.filePath(QStringLiteral("large"));
    if (!makeFolder(full, Limits::kGridRows - 1) || !makeFolder(huge, large)) {
        std::fprintf(stderr, "cannot make the folders under %s\n", qPrintable(QDir::tempPath()));
        return 1;
    }
    const QTemporaryDir home;
    const QByteArray settings = "[Log]\ncur_file_no=5\ncur_folder_no=1\ncur_folder=" + full.toUtf8() +
                                "\n[Setting]\nfolder1=" + full.toUtf8() + "\nfolder2=" + huge.toUtf8() + "\n";
    const std::unique_ptr<RealWindow> real = startRealWindow(home, settings);
    if (!real) {
        std::fprintf(stderr, "cannot write the settings file\n");
        return 1;
    }
    MainWindow& window = real->window;
    Browser& browser = real->browser;
    browser.setRereadPace(0ms, Browser::kPollInterval);
    PaintRecorder recorder(&window, window.entryList);
    window.show();
    QElapsedTimer shown;
    shown.start();
    while (recorder.targetPaints() == 0 && shown.elapsed() < 5000)
        QCoreApplication::processEvents();
    while (shown.elapsed() < 500)
        QCoreApplication::processEvents();
    drain();
    RereadBench bench(browser, recorder);

    std::printf(
        "one read again: asked for, read on a worker thread, the answer shown and painted; %d each\n"
        "bare ms: a getdents64 loop over the same folder; paints: of every widget of the window; rows, "
        "view: the list's row and view changes; steps: reads after which the selection was on another "
        "row; captions: caption changes\n",
        rereads);
    std::printf("%-28s %8s %8s %8s %9s %7s %7s %7s %9s %9s\n", "case", "mean ms", "p99 ms", "cpu ms",
                "bare ms", "paints", "rows", "view", "steps", "captions");
    struct Case {
        const char* name;
        int slot;
        QString folder;
        QString changing;
    };
    const Case cases[] = {
        {"300 entries, unchanged", 1, full, {}},
        {"300 entries, one came/went", 1, full, full + QStringLiteral("/a new clip.mp4")},
        {"large folder, unchanged", 2, huge, {}},
        {"large, one beyond the list", 2, huge, huge + QStringLiteral("/zz beyond the list.mp4")},
    };
    for (const Case& c : cases) {
        if (browser.state().currentSlot != c.slot) {
            browser.switchSlot(c.slot);
            while (browser.waitsOnFileSystem())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            drain();
        }
        Figures figures;
        if (!bench.run(rereads, c.changing, figures)) {
            std::fprintf(stderr, "%s: the selection moved\n", c.name);
            return 1;
        }
        print(c.name, figures, bareReadMs(c.folder, 20));
    }
    std::printf("large folder: %d files\n", large);
    return 0;
}
