// What one key step of the real window costs on a real X display: the key delivered to the list, the frame
// painted and drawn by the X server. Each key is timed against the floor of painting and flushing one frame
// of a bare window of the same size beside it, and its repainted list rows are counted against the rows whose
// content changed. Usage: bench_keystep [--steps=N]  (needs an X display at least 3568 pixels wide: run it
// under Xvfb -screen 0 3840x1080x24)

#include "PaintRecorder.h"
#include "RealWindow.h"
#include "gui/mainwindow/EntryGridView.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/widgets/PictureButton.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr double kFrameMs = 1000.0 / 60;

struct Key {
    Qt::Key code;
    Qt::KeyboardModifiers modifiers;
    const char* text;
};

struct Step {
    const char* name;
    std::vector<Key> keys; // used in turn, one per step
    bool stopsAtLastRow;   // nothing changes there, so the list goes back to its first row first
};

const std::vector<Step> kSteps = {
    {"Down", {{Qt::Key_Down, Qt::NoModifier, ""}}, true},
    {"PageDown", {{Qt::Key_PageDown, Qt::NoModifier, ""}}, true},
    {"#", {{Qt::Key_NumberSign, Qt::ShiftModifier, "#"}}, false},
    {"slot 2/1", {{Qt::Key_2, Qt::NoModifier, "2"}, {Qt::Key_1, Qt::NoModifier, "1"}}, false},
};

// Ten folders that each list a full grid (the scan adds ".."), with names of their own so that switching
// between two of them changes every name shown.
QStringList makeSlotFolders(const QTemporaryDir& root) {
    QStringList folders;
    for (int slot = 1; slot <= Limits::kSlotCount; ++slot) {
        const QString folder = root.filePath(QStringLiteral("slot %1").arg(slot));
        if (!QDir().mkpath(folder)) return {};
        for (int file = 1; file < Limits::kGridRows; ++file) {
            QFile entry(
                QStringLiteral("%1/Slot %2 clip %3.mp4").arg(folder).arg(slot).arg(file, 3, 10, QChar(u'0')));
            if (!entry.open(QIODevice::WriteOnly)) return {};
        }
        folders.append(folder);
    }
    return folders;
}

QByteArray settingsFor(const QStringList& folders) {
    QByteArray settings =
        "[Log]\ncur_file_no=1\ncur_folder_no=1\ncur_folder=" + folders.first().toUtf8() + "\n[Setting]\n";
    for (int slot = 1; slot <= folders.size(); ++slot)
        settings += "folder" + QByteArray::number(slot) + "=" + folders.at(slot - 1).toUtf8() + "\n";
    return settings;
}

// The X server has carried out every request made so far once it answers one more.
void waitForXServer() {
    xcb_connection_t* connection = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void sendKey(QWidget* target, const Key& key) {
    const QString text = QString::fromLatin1(key.text);
    QKeyEvent press(QEvent::KeyPress, key.code, key.modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key.code, key.modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

// The paint and its flush run in one event, so the frame has left the program once that event has returned.
bool processUntilPainted(const PaintRecorder& recorder, int paintsBefore, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (recorder.targetPaints() == paintsBefore) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents();
    }
    return true;
}

// Lets the window finish whatever its showing set off (exposures, late layout) before anything is timed.
void settle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 200)
        QCoreApplication::processEvents();
    waitForXServer();
}

// What each row on the screen shows: its two cells and whether it is the selected one.
QStringList shownRows(const EntryGrid& grid, int screenRows) {
    QStringList shown;
    for (int i = 0; i < screenRows; ++i) {
        const int row = grid.topRow() + i;
        shown.append(grid.cell(0, row) + u'\t' + grid.cell(1, row) +
                     (row == grid.row() ? QStringLiteral("\t*") : QString()));
    }
    return shown;
}

// The pixels the X server shows for part of a widget.
QImage shownPixels(const QWidget& widget, const QRect& area) {
    xcb_connection_t* connection = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const QPoint at = widget.mapTo(widget.window(), area.topLeft());
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_drawable_t(widget.window()->winId()),
                      int16_t(at.x()), int16_t(at.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
        nullptr);
    if (!reply) return {};
    // The window's depth of 24 bits comes as 32 bits a pixel, as QImage holds RGB32.
    const QImage image = QImage(xcb_get_image_data(reply), area.width(), area.height(),
                                xcb_get_image_data_length(reply) / area.height(), QImage::Format_RGB32)
                             .copy();
    std::free(reply);
    return image;
}

// Which of the given list rows the screen shows as a full paint of them would. The full paint goes into an
// image of its own, so that checking leaves the window's buffers as the step left them for the next step.
QList<bool> shownAsPainted(QWidget& list, const QList<QRect>& rows) {
    QRect area;
    for (const QRect& row : rows)
        area |= row;
    const QImage shown = shownPixels(list, area);
    const QImage painted = list.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    QList<bool> same;
    for (const QRect& row : rows) {
        const QRect inArea = row.translated(-area.topLeft());
        same.append(!shown.isNull() && shown.copy(inArea) == painted.copy(inArea));
    }
    return same;
}

// How the list rows of one step compare with the rows that show something else after it. A row the step did
// not repaint whole may still be right: a scroll moves the pixels drawn before. Whether it is right is read
// from the screen, so a copy that moved the wrong pixels shows as stale like a row that was never painted.
struct RowCount {
    int repainted = 0;
    int changed = 0;
    int copied = 0;      // rows that show something else, and show it right without being repainted
    bool excess = false; // a row was repainted that still shows what it showed
    bool stale = false;  // a row shows other pixels than a full repaint of it would
};

RowCount countRows(QWidget& list, const QRegion& painted, const QList<QRect>& screenRows,
                   const QStringList& before, const QStringList& after) {
    QList<QRect> notWhollyPainted;
    for (const QRect& row : screenRows)
        if (!(QRegion(row) - painted).isEmpty()) notWhollyPainted.append(row);
    const QList<bool> shownRight =
        notWhollyPainted.isEmpty() ? QList<bool>() : shownAsPainted(list, notWhollyPainted);
    RowCount count;
    for (qsizetype i = 0; i < screenRows.size(); ++i) {
        const bool repainted = painted.intersects(screenRows.at(i));
        const bool changed = before.at(i) != after.at(i);
        const qsizetype checked = notWhollyPainted.indexOf(screenRows.at(i));
        const bool right = checked < 0 || shownRight.at(checked);
        count.repainted += repainted;
        count.changed += changed;
        count.copied += changed && !repainted && right;
        count.excess |= repainted && !changed;
        count.stale |= !right;
    }
    return count;
}

template <typename T> double mean(const std::vector<T>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

double percentile99(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[std::size_t(std::ceil(0.99 * double(values.size()))) - 1];
}

// The wall time of one step and the processor time this program spent in it; the rest is waiting, for the X
// server or, on a busy machine, for the processor.
class StepClock {
  public:
    StepClock() : m_processorStart(processorMs()) { m_wall.start(); }
    double wallMs() const { return double(m_wall.nsecsElapsed()) / 1e6; }
    double processorMsSpent() const { return processorMs() - m_processorStart; }

  private:
    static double processorMs() {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

    QElapsedTimer m_wall;
    double m_processorStart;
};

struct Times {
    std::vector<double> wall;
    std::vector<double> processor;

    void add(const StepClock& clock) {
        wall.push_back(clock.wallMs());
        processor.push_back(clock.processorMsSpent());
    }
};

// A bare window the size of the main one, beside it on the screen. One frame of it, painted and flushed at
// once by repaint(), is the floor that a step is measured against.
class BareWindow {
  public:
    explicit BareWindow(QPoint at) : m_recorder(&m_window, &m_window) {
        m_window.setFixedSize(MainWindow::kClientSize);
        m_window.move(at);
    }

    bool show() {
        m_window.show();
        return processUntilPainted(m_recorder, 0, 5000);
    }

    bool frames(int count, Times& times) {
        for (int frame = 0; frame < count; ++frame) {
            const int paintsBefore = m_recorder.targetPaints();
            const StepClock clock;
            m_window.repaint();
            if (m_recorder.targetPaints() == paintsBefore) return false;
            waitForXServer();
            times.add(clock);
        }
        return true;
    }

  private:
    QWidget m_window;
    PaintRecorder m_recorder;
};

// Steps and floor frames are timed in turn, this many of each, so that both meet the same machine: on a
// shared one, what a program gets of the processor and the memory drifts within seconds.
constexpr int kBlock = 10;

struct Figures {
    Times floor; // the bare window's frames timed between this step's blocks
    Times times;
    std::vector<int> repainted;
    std::vector<int> changed;
    std::vector<int> copied;
    int excess = 0; // steps that repainted a row that still shows what it showed
    int stale = 0;  // steps that left a row showing other pixels than a full repaint would
    int late = 0;   // steps with a paint after their frame was counted as done
    QMap<QString, int> otherPaints;
};

class KeyBench {
  public:
    KeyBench(MainWindow& window, PaintRecorder& recorder, BareWindow& bare)
        : m_window(window), m_grid(window.browser().grid()), m_recorder(recorder), m_bare(bare) {
        for (int i = 0; m_grid.topRow() + i < EntryGrid::kRows; ++i) {
            const QRect row = window.entryList->rowRect(m_grid.topRow() + i) & window.entryList->rect();
            if (row.isEmpty()) break;
            m_screenRows.append(row);
        }
    }

    int screenRows() const { return int(m_screenRows.size()); }

    // What one pass over the steps measures. Reading the rows from the screen takes more than a step itself,
    // and what it leaves in the caches would slow the next step, so it has a pass of its own; the same keys
    // from the same first row make the same steps.
    enum class Pass { Times, Rows };

    bool run(const Step& step, int steps, Pass pass, Figures& figures) {
        if (!untimedKey({Qt::Key_Home, Qt::NoModifier, ""})) return false;
        for (int i = 0; i < steps; ++i) {
            if (step.stopsAtLastRow && m_grid.row() == EntryGrid::kRows - 1 &&
                !untimedKey({Qt::Key_Home, Qt::NoModifier, ""}))
                return false;
            if (pass == Pass::Times && i % kBlock == 0 && !m_bare.frames(kBlock, figures.floor)) return false;
            const QStringList before = shownRows(m_grid, screenRows());
            m_recorder.clear();
            const StepClock clock;
            sendKey(m_window.entryList, step.keys[std::size_t(i) % step.keys.size()]);
            if (!processUntilPainted(m_recorder, 0, 1000)) return false;
            waitForXServer();
            if (pass == Pass::Times) {
                figures.times.add(clock);
                const int paintsCounted = m_recorder.targetPaints();
                QCoreApplication::processEvents();
                figures.late += m_recorder.targetPaints() != paintsCounted;
                for (auto other = m_recorder.otherPaints().begin(); other != m_recorder.otherPaints().end();
                     ++other)
                    figures.otherPaints[other.key()] += other.value();
                continue;
            }
            QCoreApplication::processEvents();
            // A copy: the rows are checked against a paint of their own, which the recorder sees as well.
            const QRegion painted = m_recorder.regionOverTarget();
            const RowCount rows = countRows(*m_window.entryList, painted, m_screenRows, before,
                                            shownRows(m_grid, screenRows()));
            figures.repainted.push_back(rows.repainted);
            figures.changed.push_back(rows.changed);
            figures.copied.push_back(rows.copied);
            figures.excess += rows.excess;
            figures.stale += rows.stale;
        }
        return true;
    }

  private:
    bool untimedKey(const Key& key) {
        const QStringList before = shownRows(m_grid, screenRows());
        m_recorder.clear();
        sendKey(m_window.entryList, key);
        if (before != shownRows(m_grid, screenRows()) && !processUntilPainted(m_recorder, 0, 1000))
            return false;
        waitForXServer();
        return true;
    }

    MainWindow& m_window;
    const EntryGrid& m_grid;
    PaintRecorder& m_recorder;
    BareWindow& m_bare;
    QList<QRect> m_screenRows;
};

// The machine's load over the last minute, which the waiting part of every figure depends on.
QByteArray loadAverage() {
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    return loadavg.open(QIODevice::ReadOnly) ? loadavg.readAll().split(' ').first() : QByteArray("unknown");
}

// The controls by their names, so that the figures say which of them painted.
void nameControls(MainWindow& window) {
    const std::pair<QWidget*, const char*> controls[] = {
        {window.entryList, "entryList"},
        {window.indicatorButton, "indicatorButton"},
        {window.pageForwardButton, "pageForwardButton"},
        {window.pageBackButton, "pageBackButton"},
        {window.folderEditButton, "folderEditButton"},
        {window.previousFolderButton, "previousFolderButton"},
        {window.nextFolderButton, "nextFolderButton"},
        {window.folderLabel, "folderLabel"},
        {window.folderHeading, "folderHeading"},
        {window.logButton, "logButton"},
        {window.entryNumberLabel, "entryNumberLabel"},
        {&window, "MainWindow"},
    };
    for (const auto& [control, name] : controls)
        control->setObjectName(QString::fromLatin1(name));
}

// The fewest, the most and the mean rows of one step.
QByteArray rowFigures(const std::vector<int>& rows) {
    const auto [fewest, most] = std::minmax_element(rows.begin(), rows.end());
    return QByteArray::number(*fewest) + '/' + QByteArray::number(*most) + '/' +
           QByteArray::number(mean(rows), 'f', 2);
}

void print(const Step& step, const Figures& figures) {
    const double floorMs = mean(figures.floor.wall);
    const std::vector<double>& wall = figures.times.wall;
    const double meanMs = mean(wall);
    const double p99Ms = percentile99(wall);
    const double maxMs = *std::max_element(wall.begin(), wall.end());
    const bool met = p99Ms < kFrameMs && figures.excess == 0 && figures.stale == 0 && figures.late == 0;
    std::printf("%-9s %8.3f %8.3f %8.3f %8.3f %8.3f %6.2f %6s %14s %14s %14s %6d %6s\n", step.name, meanMs,
                p99Ms, maxMs, mean(figures.times.processor), floorMs, meanMs / floorMs,
                p99Ms < kFrameMs ? "yes" : "no", rowFigures(figures.repainted).data(),
                rowFigures(figures.changed).data(), rowFigures(figures.copied).data(), figures.excess,
                met ? "met" : "MISSED");
    std::printf("          also painted, per step:");
    const double steps = double(wall.size());
    for (auto other = figures.otherPaints.begin(); other != figures.otherPaints.end(); ++other)
        std::printf(" %s %.2f", qPrintable(other.key()), other.value() / steps);
    std::printf(figures.otherPaints.isEmpty() ? " nothing\n" : "\n");
    if (figures.stale > 0)
        std::printf("          %d steps left a row showing other than a full repaint would\n", figures.stale);
    if (figures.late > 0)
        std::printf("          %d steps painted again after their frame was counted\n", figures.late);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    // The figures are about a real X display; another platform would measure something else.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    int steps = 1000;
    for (int i = 1; i < argc; ++i)
        if (const QByteArray arg(argv[i]); arg.startsWith("--steps="))
            steps = std::max(1, arg.mid(8).toInt());
    // Side by side, so that neither window hides part of the other from the X server.
    const QPoint barePlace(MainWindow::kClientSize.width() + 16, 0);
    if (QGuiApplication::primaryScreen()->geometry().width() <
        barePlace.x() + MainWindow::kClientSize.width()) {
        std::fprintf(stderr,
                     "the screen must be %d pixels wide for the window and a bare one beside it "
                     "(Xvfb -screen 0 3840x1080x24)\n",
                     barePlace.x() + MainWindow::kClientSize.width());
        return 1;
    }

    const QTemporaryDir root;
    const QStringList folders = makeSlotFolders(root);
    const QTemporaryDir home;
    const std::unique_ptr<RealWindow> real =
        folders.isEmpty() ? nullptr : startRealWindow(home, settingsFor(folders));
    if (!real) {
        std::fprintf(stderr, "cannot make the folders or the settings file under %s\n",
                     qPrintable(QDir::tempPath()));
        return 1;
    }
    MainWindow& window = real->window;
    nameControls(window);
    PaintRecorder recorder(&window, window.entryList);
    window.move(0, 0);
    window.show();
    BareWindow bare(barePlace);
    if (!processUntilPainted(recorder, 0, 5000) || !bare.show()) {
        std::fprintf(stderr, "the window did not paint\n");
        return 1;
    }
    settle();
    if (window.browser().state().entryCount != Limits::kGridRows) {
        std::fprintf(stderr, "the folder lists %d entries, not %d\n", window.browser().state().entryCount,
                     Limits::kGridRows);
        return 1;
    }
    KeyBench bench(window, recorder, bare);
    std::printf(
        "one step: the key delivered to the list, then the frame painted and drawn by the X server; %d "
        "steps each\n"
        "floor: one frame of a bare %dx%d window beside the main one, repaint() and flush, timed in "
        "blocks of %d frames between blocks of as many steps\n"
        "cpu: this program's processor time per step; the rest is waiting for the X server or for a "
        "busy processor (load average %s)\n"
        "rows: of the %d list rows in view, fewest/most/mean per step that were repainted, that show "
        "something else after the step, and of those that show it right without a repaint, the scroll having "
        "moved their pixels; excess: steps that repainted a row that did not change\n",
        steps, MainWindow::kClientSize.width(), MainWindow::kClientSize.height(), kBlock,
        loadAverage().constData(), bench.screenRows());
    std::printf("%-9s %8s %8s %8s %8s %8s %6s %6s %14s %14s %14s %6s %6s\n", "step", "mean ms", "p99 ms",
                "max ms", "cpu ms", "floor ms", "ratio", "<16.7", "repainted rows", "changed rows",
                "copied rows", "excess", "goal");
    for (const Step& step : kSteps) {
        Figures figures;
        if (!bench.run(step, steps, KeyBench::Pass::Times, figures) ||
            !bench.run(step, steps, KeyBench::Pass::Rows, figures)) {
            std::fprintf(stderr, "%s: the list did not paint\n", step.name);
            return 1;
        }
        print(step, figures);
    }
    return 0;
}
