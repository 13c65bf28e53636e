#include "ScopedEnvironment.h"
#include "TempTree.h"
#include "platform/files/XdgOpenedMarksFile.h"

#include <QTest>

#include <optional>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int modeOf(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

class TestXdgOpenedMarksFile : public QObject {
    Q_OBJECT
  private slots:
    void whereItLives_data() {
        QTest::addColumn<std::optional<QByteArray>>("stateHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_STATE_HOME")
            << std::optional<QByteArray>("/srv/state") << "/srv/state/selvora/opened-files";
        QTest::newRow("unset") << std::optional<QByteArray>()
                               << "/home/ann/.local/state/selvora/opened-files";
        QTest::newRow("empty") << std::optional<QByteArray>("")
                               << "/home/ann/.local/state/selvora/opened-files";
        QTest::newRow("relative, which the rules ignore")
            << std::optional<QByteArray>("state") << "/home/ann/.local/state/selvora/opened-files";
    }
    void whereItLives() {
        QFETCH(std::optional<QByteArray>, stateHome);
        QFETCH(QString, expected);
        ScopedEnvironment environment;
        environment.set("HOME", QByteArray("/home/ann"));
        environment.set("XDG_STATE_HOME", stateHome);
        QCOMPARE(XdgOpenedMarksFile().path(), expected);
    }

    // The folders on the way are made for the user alone; each replacement leaves the new bytes and nothing
    // beside them.
    void replacesAndReadsBack() {
        TempTree tree;
        XdgOpenedMarksFile file(tree.filePath("state/selvora/opened-files"));
        QVERIFY(!file.read());
        QVERIFY(file.replace(QByteArray("first\0", 6)));
        QCOMPARE(file.read(), std::optional(QByteArray("first\0", 6)));
        QVERIFY(file.replace("second"));
        QCOMPARE(file.read(), std::optional(QByteArray("second")));
        QCOMPARE(tree.entries("state/selvora"), QByteArrayList{"opened-files"});
        QCOMPARE(modeOf(tree.pathBytes() + "/state"), 0700);
        QCOMPARE(modeOf(tree.pathBytes() + "/state/selvora"), 0700);
    }

    void whatCannotBeRead_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a pipe") << "fifo";
        QTest::newRow("larger than any list") << "huge";
    }
    void whatCannotBeRead() {
        QFETCH(QString, kind);
        TempTree tree;
        tree.folder("s");
        if (kind == "folder") tree.folder("s/opened-files");
        if (kind == "fifo") tree.fifo("s/opened-files");
        if (kind == "huge") {
            tree.file("s/opened-files");
            QCOMPARE(::truncate((tree.pathBytes() + "/s/opened-files").constData(),
                                XdgOpenedMarksFile::kSizeLimit + 1),
                     0);
        }
        XdgOpenedMarksFile file(tree.filePath("s/opened-files"));
        QVERIFY(!file.read());
    }

    // A file where a folder must go: no list can be written, and nothing is left half-made.
    void aBlockedFolderRefuses() {
        TempTree tree;
        tree.file("state");
        XdgOpenedMarksFile file(tree.filePath("state/selvora/opened-files"));
        QVERIFY(!file.replace("x"));
        QCOMPARE(tree.entries(), QByteArrayList{"state"});
    }

    // A process that ends in the middle of replacements, as one whose last write is cut off at exit: every
    // read while it writes, and the file it leaves, hold one whole list or the other; what it left half-made
    // beside the file goes with the next start's sweep.
    void aReplacementCutOffLeavesAWholeFile() {
        TempTree tree;
        const QString path = tree.filePath("state/selvora/opened-files");
        // Large enough that a write takes many system calls.
        const QByteArray older(4 * 1024 * 1024, 'o');
        const QByteArray newer(4 * 1024 * 1024 + 1, 'n');
        XdgOpenedMarksFile file(path);
        QVERIFY(file.replace(older));
        const pid_t writer = ::fork();
        QVERIFY(writer >= 0);
        if (writer == 0) {
            XdgOpenedMarksFile own(path);
            for (int i = 0;; ++i)
                own.replace(i % 2 ? older : newer);
        }
        const auto whole = [&](const std::optional<QByteArray>& read) {
            return read && (*read == older || *read == newer);
        };
        int changes = 0;
        bool allWhole = true;
        std::optional<QByteArray> last = older;
        int status = 0;
        // Both lists seen in turn: the writer is in the middle of its replacements when it is killed.
        while (changes < 6 && allWhole && ::waitpid(writer, &status, WNOHANG) == 0) {
            const std::optional<QByteArray> read = file.read();
            allWhole = whole(read);
            if (allWhole && *read != *last) ++changes;
            last = read;
        }
        ::kill(writer, SIGKILL);
        QCOMPARE(::waitpid(writer, &status, 0), writer);
        QVERIFY(WIFSIGNALED(status));
        QVERIFY(allWhole);
        QVERIFY(whole(file.read()));
        file.removeLeftovers();
        QCOMPARE(tree.entries("state/selvora"), QByteArrayList{"opened-files"});
    }

    void leftoversGo() {
        TempTree tree;
        tree.folder("s");
        tree.file("s/.opened-files.tmp-abc", "half");
        tree.file("s/opened-files", "kept");
        XdgOpenedMarksFile file(tree.filePath("s/opened-files"));
        file.removeLeftovers();
        QCOMPARE(tree.entries("s"), QByteArrayList{"opened-files"});
    }
};

QTEST_GUILESS_MAIN(TestXdgOpenedMarksFile)
#include "tst_XdgOpenedMarksFile.moc"
