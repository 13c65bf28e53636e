// How much a folder scan costs beyond the bare reading of the folder, and whether its memory stays flat as
// the folder grows: in name order, in natural order, and in name order with a full list of opened files
// looked up for the listed entries. Usage: bench_scan [folder] [--sizes=10000,100000,1000000] [--runs=N]
// The test folders are made once under `folder` (default /tmp/selvora-bench) and reused by later runs.

#include "BareFolderRead.h"
#include "Measures.h"
#include "core/browser/MainState.h"
#include "core/browser/OpenedMarks.h"
#include "core/rules/ScanRules.h"
#include "core/rules/TextRules.h"
#include "platform/files/LinuxFolderEnumerator.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kLimit = 300;

// The listing rule of the program itself, with its default extension list.
bool takesLikeTheScan(const EnumeratedEntry& entry) {
    static const QString lowerViewFileExt = TextRules::lowerCase(kDefaultViewFileExt);
    return ScanRules::takes(entry, lowerViewFileExt);
}

// A small, fast and repeatable source of names.
struct SplitMix {
    quint64 state;
    quint64 next() {
        quint64 z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

// Mostly listable files, some that the filter refuses, some folders, some hidden and some non-ASCII names.
void makeName(SplitMix& random, int index, std::string& name, bool& folder) {
    static const char* const words[] = {"clip",  "Holiday", "IMG_",    "vacation", "movie", "Song",
                                        "track", "DSC",     "episode", "Rec",      "a",     "zz",
                                        "_tmp",  "-draft",  "Übung",   "写真",     "Été",   "ßtraße"};
    static const char* const listable[] = {".mp4", ".MP4", ".jpg", ".jpeg", ".mp3",
                                           ".avi", ".MOV", ".ts",  ".wav"};
    static const char* const unlisted[] = {".txt", ".png", ".srt", ".nfo", ""};
    const quint64 r = random.next();
    const unsigned kind = unsigned(r % 100);
    folder = kind >= 90 && kind < 92;
    name.clear();
    if (kind >= 92 && kind < 94) name += '.';
    name += words[(r >> 8) % std::size(words)];
    name += ' ';
    name += std::to_string(index);
    if (folder) return;
    if (kind >= 80 && kind < 90)
        name += unlisted[(r >> 16) % std::size(unlisted)];
    else
        name += listable[(r >> 16) % std::size(listable)];
}

bool ensureFolder(const std::string& base, int count, std::string& folder) {
    folder = base + "/files-" + std::to_string(count);
    const std::string marker = folder + ".complete";
    if (::access(marker.c_str(), F_OK) == 0) return true;
    std::printf("creating %d entries in %s ...\n", count, folder.c_str());
    std::fflush(stdout);
    ::mkdir(base.c_str(), 0755);
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return false;
    SplitMix random{quint64(count)};
    std::string name;
    bool isFolder = false;
    for (int i = 0; i < count; ++i) {
        makeName(random, i, name, isFolder);
        if (isFolder) {
            if (::mkdirat(dirFd, name.c_str(), 0755) != 0 && errno != EEXIST) return false;
            continue;
        }
        const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        ::close(fd);
    }
    ::close(dirFd);
    const int markerFd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (markerFd >= 0) ::close(markerFd);
    return true;
}

// The three ways a scan is measured.
enum class ScanKind { Name, Natural, Marked };

const char* labelOf(ScanKind kind) {
    switch (kind) {
    case ScanKind::Name:
        return "name";
    case ScanKind::Natural:
        return "natural";
    case ScanKind::Marked:
        return "marks";
    }
    return "";
}

// A list of opened files as full as the program keeps it, with this folder's first listed entries among
// the newest, so that the look-ups after the scan find some of them.
OpenedMarks fullMarks(const std::string& folder) {
    OpenedMarks marks;
    for (int i = 0; i < OpenedMarks::kKept; ++i)
        marks.add("/media/elsewhere/episode " + QByteArray::number(i) + ".mp4");
    LinuxFolderEnumerator enumerator;
    QList<EnumeratedEntry> taken;
    const QByteArray path = QByteArray::fromStdString(folder);
    enumerator.firstTaken(QFile::decodeName(path), takesLikeTheScan, kLimit, taken);
    for (qsizetype i = 0; i < taken.size(); i += 3)
        marks.add(path + '/' + taken.at(i).nameBytes);
    return marks;
}

// The scan as the program runs it: the enumeration, and for the marked kind the look-up of every listed
// entry in the list of opened files.
int scan(const std::string& folder, ScanKind kind = ScanKind::Name, const OpenedMarks* marks = nullptr) {
    LinuxFolderEnumerator enumerator;
    QList<EnumeratedEntry> taken;
    const QByteArray path = QByteArray::fromStdString(folder);
    if (!enumerator.firstTaken(QFile::decodeName(path), takesLikeTheScan, kLimit, taken,
                               kind == ScanKind::Natural ? EntryOrder::Natural : EntryOrder::Name))
        return -1;
    if (kind == ScanKind::Marked && marks) {
        QByteArrayList names;
        for (const EnumeratedEntry& entry : taken)
            names.append(entry.nameBytes);
        const QList<bool> opened = marks->marksOf(path, names);
        if (opened.size() != taken.size()) return -1;
    }
    return int(taken.size());
}

template <typename F> double millisecondsOf(F&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Peak resident growth of one scan, measured in a child so that no earlier scan of a large folder has grown
// its allocator. A scan of a tiny folder of the same kind first pages in the code and Qt's tables, which do
// not grow.
long scanPeakGrowthKilobytes(const std::string& folder, const std::string& tinyFolder, ScanKind kind,
                             const OpenedMarks* marks) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        scan(tinyFolder, kind, marks);
        // Start the high-water mark from the present size.
        if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", clear);
            std::fclose(clear);
        }
        const long before = statusKilobytes("VmRSS");
        scan(folder, kind, marks);
        const long growth = statusKilobytes("VmHWM") - before;
        [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &growth, sizeof growth);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    long growth = -1;
    if (child < 0 || ::read(pipeFds[0], &growth, sizeof growth) != ssize_t(sizeof growth)) growth = -1;
    ::close(pipeFds[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return growth;
}

struct Options {
    std::string base = "/tmp/selvora-bench";
    std::vector<int> sizes = {10000, 100000, 1000000};
    int runs = 9;
};

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--sizes=", 0) == 0) {
            options.sizes.clear();
            for (const QByteArray& size : QByteArray::fromStdString(arg.substr(8)).split(','))
                options.sizes.push_back(size.toInt());
        } else if (arg.rfind("--runs=", 0) == 0) {
            options.runs = std::max(1, std::atoi(arg.c_str() + 7));
        } else {
            options.base = arg;
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    std::vector<std::string> folders;
    for (int size : options.sizes) {
        std::string folder;
        if (!ensureFolder(options.base, size, folder)) {
            std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), std::strerror(errno));
            return 1;
        }
        folders.push_back(folder);
    }

    constexpr ScanKind kinds[] = {ScanKind::Name, ScanKind::Natural, ScanKind::Marked};
    std::vector<OpenedMarks> marks;
    for (const std::string& folder : folders)
        marks.push_back(fullMarks(folder));

    // Memory first, in children that have run no scan of a large folder.
    std::vector<std::vector<long>> growth(folders.size());
    for (std::size_t f = 0; f < folders.size(); ++f)
        for (const ScanKind kind : kinds)
            growth[f].push_back(scanPeakGrowthKilobytes(folders[f], options.base, kind, &marks[f]));

    const std::unique_ptr<char[]> buffer(new char[kFloorBufferSize]);
    std::printf("%10s %8s %8s %10s %10s %7s %6s %14s\n", "entries", "order", "taken", "floor ms", "scan ms",
                "ratio", "goal", "peak growth");
    for (std::size_t f = 0; f < folders.size(); ++f) {
        const std::string& folder = folders[f];
        for (std::size_t k = 0; k < std::size(kinds); ++k) {
            const ScanKind kind = kinds[k];
            // Warm the caches for both sides alike, then alternate them so that neither gains from the other.
            long entries = 0;
            int taken = 0;
            for (int i = 0; i < 2; ++i) {
                entries = bareRead(folder, buffer.get());
                taken = scan(folder, kind, &marks[f]);
            }
            std::vector<double> floorTimes;
            std::vector<double> scanTimes;
            for (int run = 0; run < options.runs; ++run) {
                floorTimes.push_back(millisecondsOf([&] { bareRead(folder, buffer.get()); }));
                scanTimes.push_back(millisecondsOf([&] { scan(folder, kind, &marks[f]); }));
            }
            const double floorMs = median(floorTimes);
            const double scanMs = median(scanTimes);
            const double ratio = scanMs / floorMs;
            const double goal = options.sizes[f] >= 100000 ? 1.3 : 2.0;
            std::printf("%10ld %8s %8d %10.2f %10.2f %7.3f %6s %11ld kB\n", entries, labelOf(kind), taken,
                        floorMs, scanMs, ratio, ratio <= goal ? "met" : "MISSED", growth[f][k]);
            std::fflush(stdout);
        }
    }
    return 0;
}
