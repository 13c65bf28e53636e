#include "HeldShare.h"
#include "TempTree.h"
#include "platform/files/InotifyFolderWatch.h"

#include <QTest>

#include <cstdio>

namespace {

constexpr int kReportMs = 10000;

// The ids reported, in order.
struct Reports {
    explicit Reports(InotifyFolderWatch& watch) {
        watch.setChangeReport([this](FolderWatch::Id id) { ids.append(id); });
    }
    QList<FolderWatch::Id> ids;
};

QByteArray pathIn(const TempTree& tree, const QByteArray& relative) {
    return tree.pathBytes() + '/' + relative;
}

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
        QTRY_VERIFY_WITH_TIMEOUT(!reports.ids.isEmpty(), kReportMs);
        QCOMPARE(reports.ids.toList(), QList<FolderWatch::Id>{*id});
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
        QTRY_COMPARE_WITH_TIMEOUT(reports.ids.size(), 1, kReportMs);
        watch.remove(*second);
        QCOMPARE(watch.watchCount(), 0);
    }

    // A folder that goes away lets its watch go; one that is not there, or a file, gets none.
    void folderGoneOrMissing() {
        TempTree tree;
        tree.folder("listed");
        tree.file("file.mp4");
        InotifyFolderWatch watch;
        Reports reports(watch);
        QVERIFY(!watch.add(pathIn(tree, "missing")));
        QVERIFY(!watch.add(pathIn(tree, "file.mp4")));
        QVERIFY(watch.add(pathIn(tree, "listed")));
        QVERIFY(QDir(tree.filePath("listed")).removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(watch.watchCount(), 0, kReportMs);
        QVERIFY(!reports.ids.isEmpty());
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
