#include "HeldShare.h"
#include "TempTree.h"
#include "platform/files/InotifyFolderWatch.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include <sys/mount.h>

namespace {

constexpr int kReportMs = 10000;

// What the watch reported, in order.
struct Reports {
    explicit Reports(InotifyFolderWatch& watch) {
        FolderWatch::Reports reports;
        reports.changed = [this](FolderWatch::Id id) { changed.append(id); };
        reports.ended = [this](FolderWatch::Id id) { ended.append(id); };
        reports.mountsChanged = [this] { ++mountChanges; };
        watch.setReports(std::move(reports));
    }
    QList<FolderWatch::Id> changed;
    QList<FolderWatch::Id> ended;
    int mountChanges = 0;
};

QByteArray pathIn(const TempTree& tree, const QByteArray& relative) {
    return tree.pathBytes() + '/' + relative;
}

// The watches the kernel holds for this process, as /proc lists them for its inotify descriptors.
int kernelWatches() {
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fdinfo"));
    for (const QString& fd : fds.entryList(QDir::Files)) {
        QFile info(fds.filePath(fd));
        if (info.open(QIODevice::ReadOnly)) count += int(info.readAll().count("inotify wd:"));
    }
    return count;
}

// A small tmpfs mounted on a folder until unmounted or let go. Mounting needs root (as in CI); error() says
// why it could not be mounted.
class TmpfsMount {
  public:
    explicit TmpfsMount(const QByteArray& on) : m_on(on) {
        if (::mount("selvora-test", m_on.constData(), "tmpfs", 0, "size=1m") != 0)
            m_error =
                QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno));
    }
    ~TmpfsMount() {
        if (m_error.isEmpty() && !m_unmounted) ::umount2(m_on.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    QString error() const { return m_error; }
    bool unmount() {
        m_unmounted = ::umount2(m_on.constData(), 0) == 0;
        return m_unmounted;
    }

  private:
    QByteArray m_on;
    QString m_error;
    bool m_unmounted = false;
};

} // namespace

class TestInotifyFolderWatch : public QObject {
    Q_OBJECT
  private slots:
    // Each way an entry comes or goes is reported with the folder's id; a change in a subfolder is not.
    void reportsEntriesComingAndGoing_data() {
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("made") << QByteArray("made");
        QTest::newRow("removed") << QByteArray("removed");
        QTest::newRow("renamed in") << QByteArray("renamed in");
        QTest::newRow("renamed out") << QByteArray("renamed out");
    }
    void reportsEntriesComingAndGoing() {
        QFETCH(QByteArray, kind);
        TempTree tree;
        tree.folder("listed");
        tree.folder("listed/sub");
        tree.folder("elsewhere");
        tree.file("listed/old.mp4");
        tree.file("elsewhere/in.mp4");
        InotifyFolderWatch watch;
        Reports reports(watch);
        const std::optional<FolderWatch::Id> id = watch.add(pathIn(tree, "listed"));
        QVERIFY(id);

        // Not about the listed folder's entries: nothing is reported for it.
        tree.file("listed/sub/deeper.mp4");
        tree.file("elsewhere/other.mp4");
        if (kind == "made") tree.file("listed/new.mp4");
        if (kind == "removed") QVERIFY(QFile::remove(tree.filePath("listed/old.mp4")));
        if (kind == "renamed in")
            QCOMPARE(std::rename(pathIn(tree, "elsewhere/in.mp4"), pathIn(tree, "listed/in.mp4")), 0);
        if (kind == "renamed out")
            QCOMPARE(std::rename(pathIn(tree, "listed/old.mp4"), pathIn(tree, "elsewhere/old.mp4")), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!reports.changed.isEmpty(), kReportMs);
        QCOMPARE(reports.changed, QList<FolderWatch::Id>{*id});
        QVERIFY(reports.ended.isEmpty());
    }

    // One watch per folder however often it is added; it lasts until the last add is removed.
    void addsOfOneFolderShareAWatch() {
        TempTree tree;
        tree.folder("listed");
        InotifyFolderWatch watch;
        Reports reports(watch);
        const std::optional<FolderWatch::Id> first = watch.add(pathIn(tree, "listed"));
        const std::optional<FolderWatch::Id> second = watch.add(pathIn(tree, "listed/"));
        QVERIFY(first && second);
        QCOMPARE(*second, *first);
        QCOMPARE(watch.watchCount(), 1);
        watch.remove(*first);
        tree.file("listed/a.mp4");
        QTRY_COMPARE_WITH_TIMEOUT(reports.changed.size(), 1, kReportMs);
        watch.remove(*second);
        QCOMPARE(watch.watchCount(), 0);
    }

    // A folder that stops being at its path ends its watch, reported once; its add is still removed, and a
    // new add of what is at the path now gets a watch that reports. One that is not there, or a file, gets
    // none.
    void watchEndsWhenTheFolderGoes_data() {
        QTest::addColumn<QByteArray>("how");
        QTest::newRow("removed") << QByteArray("removed");
        QTest::newRow("moved away") << QByteArray("moved away");
        QTest::newRow("its disk unmounted") << QByteArray("its disk unmounted");
    }
    void watchEndsWhenTheFolderGoes() {
        QFETCH(QByteArray, how);
        TempTree tree;
        tree.folder("disk");
        tree.file("file.mp4");
        std::optional<TmpfsMount> disk;
        if (how == "its disk unmounted") {
            disk.emplace(pathIn(tree, "disk"));
            if (!disk->error().isEmpty()) QSKIP(qPrintable(disk->error()));
        }
        const QByteArray listed = pathIn(tree, "disk/listed");
        QVERIFY(QDir().mkpath(QFile::decodeName(listed)));
        InotifyFolderWatch watch;
        Reports reports(watch);
        QVERIFY(!watch.add(pathIn(tree, "missing")));
        QVERIFY(!watch.add(pathIn(tree, "file.mp4")));
        const std::optional<FolderWatch::Id> id = watch.add(listed);
        QVERIFY(id);

        if (how == "removed") QVERIFY(QDir().rmdir(QFile::decodeName(listed)));
        if (how == "moved away") QCOMPARE(std::rename(listed, pathIn(tree, "moved")), 0);
        if (how == "its disk unmounted") QVERIFY(disk->unmount());
        QTRY_COMPARE_WITH_TIMEOUT(reports.ended, QList<FolderWatch::Id>{*id}, kReportMs);
        watch.remove(*id);
        QCOMPARE(watch.watchCount(), 0);
        QCOMPARE(kernelWatches(), 0);

        QVERIFY(QDir().mkpath(QFile::decodeName(listed)));
        const std::optional<FolderWatch::Id> again = watch.add(listed);
        QVERIFY(again);
        tree.file(listed.mid(tree.pathBytes().size() + 1) + "/new.mp4");
        QTRY_VERIFY_WITH_TIMEOUT(reports.changed.contains(*again), kReportMs);
        QCOMPARE(reports.ended, QList<FolderWatch::Id>{*id});
        watch.remove(*again);
        QCOMPARE(watch.watchCount(), 0);
    }

    // An outdated add of a folder is removed while a newer add of the same folder is under way (its share
    // holds the lookup): the kernel's watch, which the newer add is about to be given, stays and keeps
    // working.
    void outdatedRemoveKeepsTheWatchOfAnAddUnderway() {
        HeldShare share({"media/"});
        if (!share.unavailable().isEmpty()) QSKIP(qPrintable(share.unavailable()));
        const QByteArray media = QFile::encodeName(share.path(QStringLiteral("media")));
        // A local disk reached through the share: its folder gets a watch, and its lookup waits on the share.
        TmpfsMount disk(media);
        if (!disk.error().isEmpty()) QSKIP(qPrintable(disk.error()));
        InotifyFolderWatch watch;
        Reports reports(watch);
        const std::optional<FolderWatch::Id> outdated = watch.add(media);
        QVERIFY(outdated);

        QVERIFY(share.hold());
        std::optional<FolderWatch::Id> newer;
        std::thread adding([&] { newer = watch.add(media); });
        const auto joined = qScopeGuard([&] {
            share.release();
            if (adding.joinable()) adding.join();
        });
        QVERIFY(share.waitForHeldCalls(1, kReportMs));
        watch.remove(*outdated);
        QCOMPARE(watch.watchCount(), 0);
        QCOMPARE(kernelWatches(), 1);
        QVERIFY(share.release());
        adding.join();
        QVERIFY(newer);
        QCOMPARE(watch.watchCount(), 1);
        QCOMPARE(kernelWatches(), 1);

        QFile made(QFile::decodeName(media) + QStringLiteral("/new.mp4"));
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.close();
        QTRY_COMPARE_WITH_TIMEOUT(reports.changed, QList<FolderWatch::Id>{*newer}, kReportMs);
        watch.remove(*newer);
        QCOMPARE(watch.watchCount(), 0);
        QCOMPARE(kernelWatches(), 0);
        QVERIFY(disk.unmount());
    }

    // A disk mounted on a folder, and taken away again, is reported as a change of the mounts: the folder's
    // own watch says nothing of it.
    void mountsChangingAreReported() {
        TempTree tree;
        tree.folder("disk");
        InotifyFolderWatch watch;
        Reports reports(watch);
        QVERIFY(watch.add(pathIn(tree, "disk")));
        TmpfsMount disk(pathIn(tree, "disk"));
        if (!disk.error().isEmpty()) QSKIP(qPrintable(disk.error()));
        QTRY_VERIFY_WITH_TIMEOUT(reports.mountChanges > 0, kReportMs);
        const int mounted = reports.mountChanges;
        QVERIFY(disk.unmount());
        QTRY_VERIFY_WITH_TIMEOUT(reports.mountChanges > mounted, kReportMs);
        QVERIFY(reports.changed.isEmpty());
    }

    // Reports the kernel could not queue any more are lost: every watched folder counts as changed then.
    void lostReportsCountAsChanges() {
        QFile limit(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
        const int queued = limit.open(QIODevice::ReadOnly) ? limit.readAll().trimmed().toInt() : 0;
        if (queued <= 0 || queued > 100000) QSKIP("the kernel's queue of reports is too long to fill here");
        TempTree tree;
        tree.folder("busy");
        tree.folder("quiet");
        InotifyFolderWatch watch;
        Reports reports(watch);
        QVERIFY(watch.add(pathIn(tree, "busy")));
        const std::optional<FolderWatch::Id> quiet = watch.add(pathIn(tree, "quiet"));
        QVERIFY(quiet);
        // Nothing is read while the test runs no event loop: the busy folder fills the queue, and the quiet
        // folder's report finds no room.
        for (int i = 0; i <= queued; ++i)
            tree.file("busy/" + QByteArray::number(i));
        tree.file("quiet/late.mp4");
        QTRY_VERIFY_WITH_TIMEOUT(reports.changed.contains(*quiet), kReportMs);
    }

    // A FUSE file system (as sshfs or a network share) reports nothing of changes made behind it: no watch.
    void fuseFolderGetsNoWatch() {
        HeldShare share({"media/", "media/a.mp4"});
        if (!share.unavailable().isEmpty()) QSKIP(qPrintable(share.unavailable()));
        const QByteArray media = QFile::encodeName(share.path(QStringLiteral("media")));
        QVERIFY(!InotifyFolderWatch::reportsForeignChanges(media));
        InotifyFolderWatch watch;
        QVERIFY(!watch.add(media));
        QCOMPARE(watch.watchCount(), 0);
        TempTree tree;
        QVERIFY(InotifyFolderWatch::reportsForeignChanges(tree.pathBytes()));
    }
};

QTEST_GUILESS_MAIN(TestInotifyFolderWatch)
#include "tst_InotifyFolderWatch.moc"
