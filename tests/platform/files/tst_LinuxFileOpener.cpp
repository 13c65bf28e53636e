#include "OpenerRecorder.h"
#include "TempTree.h"
#include "platform/files/LinuxFileOpener.h"
#include "platform/window/WaylandActivation.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Route = OpenerRecorder::Route;
Q_DECLARE_METATYPE(FileOpener::Result)

namespace {

// When this test program is started under the name xdg-open it is the probe: it writes down how it was
// started (session, stdin, stdout, open descriptors, arguments) to the file SELVORA_PROBE_REPORT names.
const char kProbeReport[] = "SELVORA_PROBE_REPORT";

QByteArray identity(const struct stat& info) {
    return QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino));
}

QByteArray fileIdentity(int fd) {
    struct stat info;
    return ::fstat(fd, &info) == 0 ? identity(info) : QByteArray("closed");
}

QByteArray pathIdentity(const char* path) {
    struct stat info;
    return ::stat(path, &info) == 0 ? identity(info) : QByteArray("missing");
}

int runProbe(int argc) {
    const QByteArray reportPath = qgetenv(kProbeReport);
    if (reportPath.isEmpty()) return 1;
    QByteArray report;
    report += "session-leader " + QByteArray(::getsid(0) == ::getpid() ? "yes" : "no") + '\n';
    report += "session " + QByteArray::number(::getsid(0)) + '\n';
    report += "stdin " + fileIdentity(STDIN_FILENO) + '\n';
    report += "stdout " + fileIdentity(STDOUT_FILENO) + '\n';
    report += "stderr " + fileIdentity(STDERR_FILENO) + '\n';
    QByteArrayList fds;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != ".." && name.toInt() != ::dirfd(dir)) fds.append(name);
        }
        ::closedir(dir);
    }
    std::sort(fds.begin(), fds.end(),
              [](const QByteArray& a, const QByteArray& b) { return a.toInt() < b.toInt(); });
    report += "fds " + fds.join(',') + '\n';
    report += "argc " + QByteArray::number(argc - 1) + '\n';
    report += "activation-token " + qgetenv("XDG_ACTIVATION_TOKEN") + '\n';
    QFile out(QFile::decodeName(reportPath + ".part"));
    if (!out.open(QIODevice::WriteOnly) || out.write(report) != report.size()) return 1;
    out.close();
    return ::rename((reportPath + ".part").constData(), reportPath.constData()) == 0 ? 0 : 1;
}

QByteArray probeField(const QByteArray& report, const QByteArray& key) {
    for (const QByteArray& line : report.split('\n')) {
        if (line.startsWith(key + ' ')) return line.mid(key.size() + 1);
    }
    return "missing";
}

// One variable of this process, set for a scope.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedVariable() {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

  private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};

// Relative paths in the cases are relative to the tree, and a command slipped in by a name would create its
// file there.
class ScopedCurrentFolder {
  public:
    explicit ScopedCurrentFolder(const QString& path) : m_old(QDir::currentPath()) { QDir::setCurrent(path); }
    ~ScopedCurrentFolder() { QDir::setCurrent(m_old); }

  private:
    QString m_old;
};

// This test program, as the only xdg-open in PATH, writing its report into the tree.
class ProbeAsOpener {
  public:
    explicit ProbeAsOpener(TempTree& tree)
        : m_tree(tree), m_searchPath("PATH", tree.pathBytes() + "/bin"),
          m_reportPath(kProbeReport, tree.pathBytes() + "/report") {
        tree.folder("bin");
        tree.symlink("bin/xdg-open", QFile::encodeName(QCoreApplication::applicationFilePath()));
    }

    // The report of the probe started last, once it is there; empty if it never comes.
    QByteArray report() const {
        const QString path = QFile::decodeName(m_tree.pathBytes() + "/report");
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(path); }, OpenerRecorder::kWaitMs)) return {};
        return m_tree.content("report");
    }

  private:
    TempTree& m_tree;
    ScopedVariable m_searchPath;
    ScopedVariable m_reportPath;
};

bool hasXdgOpen() {
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
}

// True when no child of ours exists any more, exited or not.
bool noChildrenLeft() {
    return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

enum Kind { File, Folder, LinkToFile };

// How far a name gets through Debian 12's xdg-open (xdg-utils 1.1.3) into the application.
enum Carried {
    Always,
    // Its type finder `mimetype` (perl) dies on bytes that are not valid in the locale's encoding; `file`,
    // used when the perl tool is missing, takes them.
    WithoutPerlTypeFinder,
    // xdg-open passes the path through dash's echo inside $(...): backslash escapes become control
    // characters or cut the name, trailing newlines are dropped, and a later line that looks like
    // "scheme:" makes it a URL.
    Never,
};

struct OddName {
    const char* tag;
    QByteArray name;
    bool relative;
    QByteArray expected; // empty: the path itself
    Carried carried;
    Kind kind;
};

QList<OddName> oddNames() {
    return {
        {"plain", "clip.mp4", false, {}, Always, File},
        {"spaces", "my  holiday clip.mp4", false, {}, Always, File},
        {"blanks at both ends", " clip .mp4 ", false, {}, Always, File},
        {"single quote", "it's.mp4", false, {}, Always, File},
        {"double quotes", "say \"hi\".mp4", false, {}, Always, File},
        {"command substitution", "$(touch x).mp4", false, {}, Always, File},
        {"backticks", "`touch x`.mp4", false, {}, Always, File},
        {"semicolons", "a;touch x;.mp4", false, {}, Always, File},
        {"pipe and redirection", "a | touch x > y & .mp4", false, {}, Always, File},
        {"glob characters", "*?[a].mp4", false, {}, Always, File},
        {"tab", "a\tb.mp4", false, {}, Always, File},
        {"newline inside", "two\nlines.mp4", false, {}, Never, File},
        {"percent and hash", "100%20#1?.mp4", false, {}, Always, File},
        {"looks like a URL", "http:clip.mp4", false, {}, Always, File},
        {"non-ASCII", "Ünïcödé ßø.mp4", false, {}, Always, File},
        {"emoji", "🎬 film.mp4", false, {}, Always, File},
        {"255 bytes", QByteArray(251, 'a') + ".mp4", false, {}, Always, File},
        {"option-like", "-dash.mp4", true, "./-dash.mp4", Always, File},
        {"--help", "--help", true, "./--help", Always, File},
        {"lone dash", "-", true, "./-", Always, File},
        {"relative without dash", "clip.mp4", true, {}, Always, File},
        {"folder", "Holiday", false, {}, Always, Folder},
        {"link to a file", "link.mp4", false, {}, Always, LinkToFile},
        {"invalid UTF-8", "bad\xff\xfe name.mp4", false, {}, WithoutPerlTypeFinder, File},
        {"backslash escapes", "a\\nb\\tc\\\\d.mp4", false, {}, Never, File},
        {"backslash c", "stop\\chere.mp4", false, {}, Never, File},
        {"trailing newline", "clip.mp4\n", false, {}, Never, File},
        {"later line looks like a URL", "a\nhttp:b.mp4", false, {}, Never, File},
    };
}

void addNameColumns() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("carried");
}

void addNameRow(const OddName& n) {
    QTest::newRow(n.tag) << n.name << n.relative << n.expected << int(n.kind) << int(n.carried);
}

void make(TempTree& tree, int kind, const QByteArray& name) {
    switch (kind) {
    case File:
        tree.file(name);
        break;
    case Folder:
        tree.folder(name);
        break;
    case LinkToFile:
        tree.file("target.mp4");
        tree.symlink(name, "target.mp4");
        break;
    }
}

} // namespace

class TestLinuxFileOpener : public QObject {
    Q_OBJECT

    // Opens the row's entry and checks that the recorder was started once with exactly the expected bytes
    // and that no command hidden in the name ran.
    void openRowAndCompare(Route route) {
        QFETCH(QByteArray, name);
        QFETCH(bool, relative);
        QFETCH(QByteArray, expected);
        QFETCH(int, kind);

        TempTree tree;
        make(tree, kind, name);
        // The tree's own clean-up goes through QString and cannot remove a name that is not valid UTF-8.
        const auto removeEntry = qScopeGuard([&] {
            const QByteArray entry = tree.pathBytes() + '/' + name;
            if (::unlink(entry.constData()) != 0) ::rmdir(entry.constData());
        });
        if (QTest::currentTestFailed()) return;
        OpenerRecorder recorder;
        QVERIFY2(recorder.isReady(), qPrintable(recorder.errorText()));
        recorder.applyToCurrentProcess(route);
        ScopedCurrentFolder here(tree.path());

        const QByteArray path = relative ? name : tree.pathBytes() + '/' + name;
        QCOMPARE(LinuxFileOpener().open(path), FileOpener::Result::Started);
        QVERIFY2(recorder.waitForFinished(1), "the recorder did not run");
        QCOMPARE(recorder.invocations(), QList<QByteArrayList>{{expected.isEmpty() ? path : expected}});
        QVERIFY(!QFileInfo::exists(tree.filePath(QStringLiteral("x"))));
    }

  private slots:
    // What the opener passes, seen by an xdg-open of ours before the real one could change anything.
    void passesThePathAsOneArgument_data() {
        addNameColumns();
        for (const OddName& n : oddNames())
            if (n.carried != Never) addNameRow(n);
    }
    void passesThePathAsOneArgument() { openRowAndCompare(Route::Direct); }

    // The whole way through Debian's xdg-open to the application it picks.
    void xdgOpenHandsThePathToTheApplication_data() {
        addNameColumns();
        for (const OddName& n : oddNames()) {
            if (n.carried != Never) addNameRow(n);
        }
    }
    void xdgOpenHandsThePathToTheApplication() {
        QFETCH(int, carried);
        QVERIFY2(hasXdgOpen(), "xdg-open is missing: install the package xdg-utils");
        if (carried == WithoutPerlTypeFinder &&
            !QStandardPaths::findExecutable(QStringLiteral("mimetype")).isEmpty())
            QSKIP(
                "xdg-mime's perl type finder (libfile-mimeinfo-perl) rejects names that are not valid text");
        openRowAndCompare(Route::ThroughXdgOpen);
    }

    // Names xdg-open would turn into another path are never handed over, so they cannot reach another file.
    void refusesWhatTheOpenerWouldChange_data() {
        addNameColumns();
        for (const OddName& n : oddNames())
            if (n.carried == Never) addNameRow(n);
    }
    void refusesWhatTheOpenerWouldChange() {
        QFETCH(QByteArray, name);
        QFETCH(int, kind);
        TempTree tree;
        make(tree, kind, name);
        tree.file("clip.mp4"); // what a mangled "clip.mp4\n" would have opened
        OpenerRecorder recorder;
        QVERIFY2(recorder.isReady(), qPrintable(recorder.errorText()));
        recorder.applyToCurrentProcess(Route::Direct);
        QCOMPARE(LinuxFileOpener().open(tree.pathBytes() + '/' + name), FileOpener::Result::NoOpener);
        QVERIFY(recorder.invocations().isEmpty());
    }

    void nothingThereIsNotFound_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("inTree");
        QTest::newRow("missing file") << QByteArray("missing.mp4") << true;
        QTest::newRow("broken link") << QByteArray("broken.mp4") << true;
        QTest::newRow("link loop") << QByteArray("loop-a") << true;
        QTest::newRow("below a file") << QByteArray("witness.mp4/clip.mp4") << true;
        QTest::newRow("missing, option-like") << QByteArray("-missing.mp4") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // Cut at the NUL, the path would name the witness.
        QTest::newRow("NUL inside") << QByteArray("witness.mp4\0.mp4", 16) << true;
    }
    void nothingThereIsNotFound() {
        QFETCH(QByteArray, path);
        QFETCH(bool, inTree);

        TempTree tree;
        tree.file("witness.mp4");
        tree.symlink("broken.mp4", "missing.mp4");
        tree.symlink("loop-a", "loop-b");
        tree.symlink("loop-b", "loop-a");
        if (QTest::currentTestFailed()) return;
        OpenerRecorder recorder;
        QVERIFY2(recorder.isReady(), qPrintable(recorder.errorText()));
        recorder.applyToCurrentProcess(Route::Direct);
        ScopedCurrentFolder here(tree.path());

        LinuxFileOpener opener;
        QCOMPARE(opener.open(inTree ? tree.pathBytes() + '/' + path : path), FileOpener::Result::NotFound);
        // Had the first call started anything, its record would come before the witness's.
        const QByteArray witness = tree.pathBytes() + "/witness.mp4";
        QCOMPARE(opener.open(witness), FileOpener::Result::Started);
        QVERIFY(recorder.waitForFinished(1));
        QCOMPARE(recorder.invocations(), QList<QByteArrayList>{{witness}});
    }

    // PATH holds folders made for the row, in order: "empty", "not executable" (a file named xdg-open
    // without execute bits), "folder" (a folder named xdg-open), "no #!" (an executable script without an
    // interpreter line, which would touch the file "ran" if a shell were asked to run it), "recorder".
    void openerThatCannotStart_data() {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<FileOpener::Result>("result");
        QTest::newRow("not in PATH") << QStringList{"empty"} << FileOpener::Result::NoOpener;
        QTest::newRow("not executable") << QStringList{"not executable"} << FileOpener::Result::NoOpener;
        QTest::newRow("a folder") << QStringList{"folder"} << FileOpener::Result::NoOpener;
        QTest::newRow("no interpreter line") << QStringList{"no #!"} << FileOpener::Result::NoOpener;
        QTest::newRow("unusable ones before a usable one")
            << QStringList{"empty", "not executable", "folder", "recorder"} << FileOpener::Result::Started;
    }
    void openerThatCannotStart() {
        QFETCH(QStringList, path);
        QFETCH(FileOpener::Result, result);

        TempTree tree;
        tree.file("clip.mp4");
        OpenerRecorder recorder;
        QVERIFY2(recorder.isReady(), qPrintable(recorder.errorText()));
        recorder.applyToCurrentProcess(Route::Direct);
        const QString recorderFolder = QString::fromLocal8Bit(qgetenv("PATH")).section(u':', 0, 0);
        QByteArrayList folders;
        for (int i = 0; i < path.size(); ++i) {
            const QByteArray folder = "path" + QByteArray::number(i);
            if (path[i] == QLatin1String("recorder")) {
                folders.append(QFile::encodeName(recorderFolder));
                continue;
            }
            tree.folder(folder);
            if (path[i] == QLatin1String("not executable"))
                tree.file(folder + "/xdg-open", "#!/bin/sh\n", 0644);
            if (path[i] == QLatin1String("folder")) tree.folder(folder + "/xdg-open");
            if (path[i] == QLatin1String("no #!"))
                tree.file(folder + "/xdg-open", "touch '" + tree.pathBytes() + "/ran'\n", 0755);
            folders.append(tree.pathBytes() + '/' + folder);
        }
        if (QTest::currentTestFailed()) return;
        ScopedVariable searchPath("PATH", folders.join(':'));

        const QByteArray clip = tree.pathBytes() + "/clip.mp4";
        QCOMPARE(LinuxFileOpener().open(clip), result);
        if (result == FileOpener::Result::Started) {
            QVERIFY(recorder.waitForFinished(1));
            QCOMPARE(recorder.invocations(), QList<QByteArrayList>{{clip}});
        }
        QVERIFY(!QFileInfo::exists(tree.filePath(QStringLiteral("ran"))));
        QVERIFY(noChildrenLeft());
    }

    // The real xdg-open waits for the application it starts; we must not.
    void returnsWhileTheApplicationRuns() {
        QVERIFY2(hasXdgOpen(), "xdg-open is missing: install the package xdg-utils");
        TempTree tree;
        tree.file("clip.mp4");
        OpenerRecorder recorder;
        QVERIFY2(recorder.isReady(), qPrintable(recorder.errorText()));
        recorder.applyToCurrentProcess(Route::ThroughXdgOpen);
        recorder.setLinger(2000);

        const QByteArray clip = tree.pathBytes() + "/clip.mp4";
        QCOMPARE(LinuxFileOpener().open(clip), FileOpener::Result::Started);
        QCOMPARE(recorder.finishedCount(), 0);
        // The go-between has been reaped and the opener is not our child.
        QVERIFY(noChildrenLeft());
        QVERIFY(recorder.waitForArguments(1));
        QVERIFY(recorder.waitForFinished(1));
        QCOMPARE(recorder.arguments(), QByteArrayList{clip});
        QVERIFY(noChildrenLeft());
    }

    // The started program leads its own session, reads /dev/null, writes where we write, and has none of
    // our other descriptors, not even one we opened without close-on-exec.
    void startedProgramIsOnItsOwn() {
        TempTree tree;
        tree.file("clip.mp4");
        const ProbeAsOpener probe(tree);
        if (QTest::currentTestFailed()) return;
        FileOpener::Result result = FileOpener::Result::NoOpener;
        {
            // Our stdin is some file during the call, so that a child that kept it would show.
            const int savedStdin = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
            const int clipFd = ::open((tree.pathBytes() + "/clip.mp4").constData(), O_RDONLY | O_CLOEXEC);
            if (clipFd != STDIN_FILENO) {
                ::dup2(clipFd, STDIN_FILENO);
                ::close(clipFd);
            }
            const int inheritable = ::open(tree.pathBytes().constData(), O_RDONLY);
            const auto restore = qScopeGuard([&] {
                ::close(inheritable);
                if (savedStdin < 0) { // we had none
                    ::close(STDIN_FILENO);
                    return;
                }
                ::dup2(savedStdin, STDIN_FILENO);
                ::close(savedStdin);
            });
            QVERIFY(clipFd >= 0);
            QVERIFY(inheritable > STDERR_FILENO);
            result = LinuxFileOpener().open(tree.pathBytes() + "/clip.mp4");
        }
        QCOMPARE(result, FileOpener::Result::Started);
        const QByteArray report = probe.report();

        QCOMPARE(probeField(report, "session-leader"), QByteArray("yes"));
        QVERIFY(probeField(report, "session") != QByteArray::number(::getsid(0)));
        QCOMPARE(probeField(report, "stdin"), pathIdentity("/dev/null"));
        QCOMPARE(probeField(report, "stdout"), fileIdentity(STDOUT_FILENO));
        QCOMPARE(probeField(report, "stderr"), fileIdentity(STDERR_FILENO));
        QCOMPARE(probeField(report, "fds"), QByteArray("0,1,2"));
        QCOMPARE(probeField(report, "argc"), QByteArray("1"));
        QCOMPARE(probeField(report, "activation-token"), QByteArray());
        QVERIFY(noChildrenLeft());
    }

    // The window's focus token is in the environment only while the window asks for the focus; a file opened
    // on a worker meanwhile starts its program once the token is gone, which would otherwise take it along
    // (and spend it, or find the environment half rewritten).
    void openedProgramNeverSeesTheWindowsToken() {
        TempTree tree;
        tree.file("clip.mp4");
        const ProbeAsOpener probe(tree);
        if (QTest::currentTestFailed()) return;
        std::future<FileOpener::Result> opened;
        WaylandActivation::activateWith("token-of-the-window", [&] {
            opened = std::async(std::launch::async,
                                [&] { return LinuxFileOpener().open(tree.pathBytes() + "/clip.mp4"); });
            // Long enough for an opener that does not wait to have started its program; one that waits is
            // still waiting when this returns.
            opened.wait_for(std::chrono::milliseconds(500));
        });
        QCOMPARE(opened.get(), FileOpener::Result::Started);
        QCOMPARE(probeField(probe.report(), "activation-token"), QByteArray());
        QVERIFY(qgetenv("XDG_ACTIVATION_TOKEN").isEmpty());
    }
};

int main(int argc, char** argv) {
    if (argc > 0 && QByteArray(argv[0]).split('/').last() == "xdg-open") return runProbe(argc);
    QCoreApplication app(argc, argv);
    TestLinuxFileOpener test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_LinuxFileOpener.moc"
