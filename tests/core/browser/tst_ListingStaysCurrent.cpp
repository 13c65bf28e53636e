#include "CoreFixture.h"

#include <QScopeGuard>
#include <QTest>

using namespace std::chrono_literals;

namespace {

constexpr int kAnswerMs = 10000;
constexpr int kFiles = 40;

// Slot 2 lists ".." and e001.mp4 … e040.mp4, watched; slot 3 remembers an entry of the same folder.
class Fixture : public CoreFixture {
  public:
    explicit Fixture(int startEntry, int slot3Entry = 1, std::chrono::milliseconds gap = 20ms) {
        fillSlot(2, kFiles);
        fillSlot(4, 3);
        writeIni(StartSettings(2, startEntry)
                     .folder(slotPath(2))
                     .slotFolder(3, slotPath(2))
                     .slotEntry(3, slot3Entry)
                     .text());
        browser.setRereadPace(gap, 1h);
        browser.setFolderWatch(system.folderWatch);
    }

    void start() {
        browser.start(environment());
        waitForCalls();
    }
    QByteArray folder(int slot) const { return QFile::encodeName(slotPath(slot)); }
    QByteArray entry(int no) const {
        return "slot2/e" + QByteArray::number(no).rightJustified(3, '0') + ".mp4";
    }
    // Every read asked for has run and its answer has been shown.
    void waitForCalls() {
        QTRY_VERIFY_WITH_TIMEOUT(!browser.rereadPending() && browser.isSettled(), kAnswerMs);
    }
    // The slot's folder goes with its entries; made again, it holds `count` files "<prefix>NNN.mp4".
    void removeFolder(int slot) {
        const QByteArray path = folder(slot);
        for (const QByteArray& name : tree.list(path).value_or(QByteArrayList()))
            QVERIFY(tree.erase(path + '/' + name));
        QVERIFY(tree.erase(path));
    }
    void makeFolder(int slot, int count, const QByteArray& prefix) {
        tree.folder("slot" + QByteArray::number(slot));
        fillSlot(slot, count, prefix);
    }
    const MainState& state() const { return browser.state(); }
    QByteArray selectedName() const {
        const int row = browser.grid().row();
        return row < state().entryNameBytes.size() ? state().entryNameBytes.at(row) : QByteArray();
    }
};

} // namespace

// A folder that changes while it is listed: the list follows within a read, the person stays where they were,
// and the reads stay few however many changes come.
class TestListingStaysCurrent : public QObject {
    Q_OBJECT
  private slots:
    void selectionFollowsItsEntry_data() {
        QTest::addColumn<int>("startEntry");
        QTest::addColumn<QByteArrayList>("removed");
        QTest::addColumn<QByteArrayList>("added");
        QTest::addColumn<QByteArray>("selected");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("topRow"); // -1: where it was
        QTest::addColumn<int>("slot3Entry");
        // Row 10 holds e010.mp4; slot 3 remembers entry 21, e020.mp4.
        QTest::newRow("added after it") << 11 << QByteArrayList{} << QByteArrayList{"new.mp4"}
                                        << QByteArray("e010.mp4") << 10 << -1 << 21;
        QTest::newRow("removed before it") << 11 << QByteArrayList{"e001.mp4", "e002.mp4"} << QByteArrayList{}
                                           << QByteArray("e010.mp4") << 8 << -1 << 19;
        QTest::newRow("it went away") << 11 << QByteArrayList{"e010.mp4"} << QByteArrayList{}
                                      << QByteArray("e011.mp4") << 10 << -1 << 20;
        // Everything before e030 goes and comes back after it: e030 moves up out of the view, which moves
        // just as far as shows it.
        QTest::newRow("moved above the view")
            << 31 << QByteArrayList{} << QByteArrayList{} << QByteArray("e030.mp4") << 1 << 1 << 32;
        QTest::newRow("the last entry went away")
            << 41 << QByteArrayList{"e040.mp4"} << QByteArrayList{} << QByteArray() << 40 << -1 << 21;
    }
    void selectionFollowsItsEntry() {
        QFETCH(int, startEntry);
        QFETCH(QByteArrayList, removed);
        QFETCH(QByteArrayList, added);
        QFETCH(QByteArray, selected);
        QFETCH(int, row);
        QFETCH(int, topRow);
        QFETCH(int, slot3Entry);
        Fixture f(startEntry, 21);
        f.start();
        QVERIFY(f.browser.listedFolderWatched());
        const int topBefore = f.browser.grid().topRow();
        for (const QByteArray& name : removed)
            QVERIFY(f.tree.erase(f.tree.pathBytes() + "/slot2/" + name));
        if (QTest::currentDataTag() == QByteArray("moved above the view")) {
            for (int no = 1; no < 30; ++no) {
                QVERIFY(f.tree.erase(f.tree.pathBytes() + '/' + f.entry(no)));
                f.tree.file(f.entry(no));
            }
        }
        for (const QByteArray& name : added)
            f.tree.file("slot2/" + name);
        const int reads = f.system.folders->reads();
        f.system.folderWatch->change(f.folder(2));
        QTRY_VERIFY_WITH_TIMEOUT(f.system.folders->reads() > reads, kAnswerMs);
        f.waitForCalls();
        const int count = 1 + kFiles - int(removed.size()) + int(added.size());
        QCOMPARE(f.state().entryCount, count);

        QCOMPARE(f.selectedName(), selected);
        QCOMPARE(f.browser.grid().row(), row);
        QCOMPARE(f.browser.curNumCaption(), QStringLiteral("File %1").arg(row + 1));
        QCOMPARE(f.browser.grid().topRow(), topRow < 0 ? topBefore : topRow);
        QCOMPARE(f.state().indicatorKind, selected.isEmpty() ? IndicatorKind::NoEntry : IndicatorKind::File);
        QCOMPARE(f.state().slotEntryNo[3], slot3Entry);
        QCOMPARE(f.browser.grid().cell(1, count - 1), QFile::decodeName(f.state().entryNameBytes.last()));
        QCOMPARE(f.browser.grid().cell(1, count), QStringLiteral(" "));

        // Enter opens the entry the selection followed, and the slot comes back to it.
        if (!selected.isEmpty()) {
            f.browser.take(Input::ofCharacter(u'\r'));
            f.waitForCalls();
            QCOMPARE(f.system.opener->opened(), QByteArrayList{f.folder(2) + '/' + selected});
        }
        f.browser.switchSlot(4);
        QVERIFY(f.settled());
        f.browser.switchSlot(2);
        f.waitForCalls();
        QCOMPARE(f.browser.grid().row(), row);
    }

    // The usual case: a change reported, the folder read again, and it holds what is shown already.
    void unchangedFolderRedrawsNothing() {
        Fixture f(11);
        f.start();
        QSignalSpy rows(&f.browser.grid(), &EntryGrid::rowsChanged);
        QSignalSpy top(&f.browser.grid(), &EntryGrid::topRowChanged);
        QSignalSpy captions(&f.browser, &Browser::captionsChanged);
        QSignalSpy indicator(&f.browser, &Browser::indicatorChanged);
        QSignalSpy wait(&f.browser, &Browser::waitChanged);
        const int reads = f.system.folders->reads();
        f.system.folderWatch->change(f.folder(2));
        f.waitForCalls();
        QCOMPARE(f.system.folders->reads(), reads + 1);
        QCOMPARE(rows.size() + top.size() + captions.size() + indicator.size() + wait.size(), 0);
    }

    // A burst of changes within the gap after a read is one read at the gap's end, which finds all of them.
    void burstIsOneReadPerGap() {
        Fixture f(2, 1, 0ms);
        f.start();
        const int reads = f.system.folders->reads();
        f.tree.file("slot2/burst0.mp4");
        f.system.folderWatch->change(f.folder(2));
        f.waitForCalls();
        QCOMPARE(f.system.folders->reads(), reads + 1);
        QCOMPARE(f.state().entryCount, 2 + kFiles);

        f.browser.setRereadPace(1h, 1h);
        for (int i = 1; i <= 20; ++i) {
            f.tree.file("slot2/burst" + QByteArray::number(i) + ".mp4");
            f.system.folderWatch->change(f.folder(2));
        }
        QVERIFY(f.browser.rereadPending());
        QVERIFY(!f.browser.waitsOnFileSystem());
        QCOMPARE(f.state().entryCount, 2 + kFiles);

        f.browser.setRereadPace(0ms, 1h); // the gap is over
        f.waitForCalls();
        QCOMPARE(f.system.folders->reads(), reads + 2);
        QCOMPARE(f.state().entryCount, 1 + kFiles + 21);
        QCOMPARE(f.selectedName(), QByteArray("e001.mp4"));
    }

    // A read that hangs leaves the list as it is, without a waiting sign, and no second read of the folder
    // goes after it; once it answers, one more read catches up with what changed meanwhile.
    void hangingRereadKeepsTheList() {
        Fixture f(5, 1, 0ms);
        f.start();
        const int reads = f.system.folders->reads();
        f.system.held->hold(f.folder(2));
        f.tree.file("slot2/first.mp4");
        f.system.folderWatch->change(f.folder(2));
        QTRY_COMPARE_WITH_TIMEOUT(f.system.held->waiting(), 1, kAnswerMs);
        for (int i = 1; i <= 5; ++i)
            f.system.folderWatch->change(f.folder(2));
        QCOMPARE(f.state().entryCount, 1 + kFiles);
        QCOMPARE(f.browser.grid().cell(1, 4), QStringLiteral("e004.mp4"));
        QVERIFY(f.browser.waitSign().isEmpty());
        QVERIFY(f.state().awaitedFolder.isEmpty());
        f.browser.take(Input::ofKey(VirtualKey::Down));
        QCOMPARE(f.browser.currentEntryNo(), 6);

        f.system.held->releaseAll();
        f.waitForCalls();
        QCOMPARE(f.system.folders->reads(), reads + 2);
        QCOMPARE(f.state().entryCount, 2 + kFiles);
        QCOMPARE(f.selectedName(), QByteArray("e005.mp4"));
    }

    // A delete made in Selvora, reported by the watch like any other change: the row stays selected and shows
    // the entry that followed.
    void deleteKeepsTheRow() {
        Fixture f(11);
        f.start();
        f.dialogs.deleteAnswers = {true};
        // A read while the question is shown, done before the removal changes the tree.
        f.dialogs.meanwhile = [&f] {
            f.system.folderWatch->change(f.folder(2));
            QTRY_VERIFY_WITH_TIMEOUT(!f.browser.waitsOnFileSystem(), kAnswerMs);
        };
        f.browser.deleteSelected();
        QVERIFY(f.settled());
        f.system.folderWatch->change(f.folder(2));
        f.waitForCalls();
        QVERIFY(f.tree.content(f.entry(10)).isNull());
        QCOMPARE(f.state().entryCount, kFiles);
        QCOMPARE(f.browser.grid().row(), 10);
        QCOMPARE(f.selectedName(), QByteArray("e011.mp4"));
    }

    // A folder without a watch (a share) is read when a Selvora window becomes active and while it stays so;
    // a watched one is left alone then. Leaving the folder lets its watch go.
    void unwatchedFolderIsReadOnReturn() {
        Fixture f(3);
        f.system.folderWatch->refuse(f.folder(2));
        f.start();
        QVERIFY(!f.browser.listedFolderWatched());
        f.tree.file("slot2/while-away.mp4");
        f.browser.setWindowActive(true);
        f.waitForCalls();
        QCOMPARE(f.state().entryCount, 2 + kFiles);
        QCOMPARE(f.selectedName(), QByteArray("e002.mp4"));

        // The poll: a read comes by itself (held here, so that the tree changes while no read is in it).
        f.browser.setRereadPace(20ms, 50ms);
        f.browser.setWindowActive(false);
        QVERIFY(f.settled());
        f.browser.setWindowActive(true);
        f.waitForCalls();
        f.system.held->hold(f.folder(2));
        QTRY_COMPARE_WITH_TIMEOUT(f.system.held->waiting(), 1, kAnswerMs);
        f.tree.file("slot2/while-here.mp4");
        f.system.held->releaseAll();
        QTRY_COMPARE_WITH_TIMEOUT(f.state().entryCount, 3 + kFiles, kAnswerMs);
        f.browser.setWindowActive(false);
        f.waitForCalls();

        f.browser.switchSlot(4);
        f.waitForCalls();
        QVERIFY(f.browser.listedFolderWatched());
        QCOMPARE(f.system.folderWatch->watchCount(), 1);
        f.browser.setWindowActive(true);
        QVERIFY(f.settled());
        QVERIFY(!f.browser.waitsOnFileSystem() && !f.browser.rereadPending());
        f.system.folderWatch->change(f.folder(2)); // the folder left: its news is no longer wanted
        QVERIFY(!f.browser.waitsOnFileSystem());
        f.browser.switchSlot(2);
        f.waitForCalls();
        QCOMPARE(f.system.folderWatch->watchCount(), 0);
    }

    // The listed folder is removed and made again with other files: its watch ended, so it is read when the
    // window returns or by the poll while the window stays, and it is watched again once it lists.
    void folderMadeAgainAfterItsWatchEnded_data() {
        QTest::addColumn<bool>("byPoll");
        QTest::newRow("the window returns") << false;
        QTest::newRow("the poll while the window stays") << true;
    }
    void folderMadeAgainAfterItsWatchEnded() {
        QFETCH(bool, byPoll);
        Fixture f(3);
        f.start();
        f.browser.setWindowActive(true);
        f.waitForCalls();
        QVERIFY(f.browser.listedFolderWatched());

        f.removeFolder(2);
        f.system.folderWatch->end(f.folder(2));
        f.waitForCalls();
        QCOMPARE(f.state().entryCount, 0);
        QVERIFY(!f.browser.listedFolderWatched());
        QCOMPARE(f.system.folderWatch->watchCount(), 0);
        // Missing, it is read on return but has nothing to watch.
        f.browser.setWindowActive(false);
        f.browser.setWindowActive(true);
        f.waitForCalls();
        QCOMPARE(f.system.folderWatch->watchCount(), 0);

        f.makeFolder(2, 3, "new");
        if (byPoll) {
            f.browser.setRereadPace(20ms, 50ms);
        } else {
            f.browser.setWindowActive(false);
            f.browser.setWindowActive(true);
        }
        QTRY_COMPARE_WITH_TIMEOUT(f.state().entryCount, 4, kAnswerMs);
        QTRY_VERIFY_WITH_TIMEOUT(f.browser.listedFolderWatched(), kAnswerMs);
        f.waitForCalls();
        QCOMPARE(f.selectedName(), QByteArray("new002.mp4"));
        QCOMPARE(f.system.folderWatch->watchCount(), 1);
        // The new watch reports.
        f.tree.file("slot2/new000.mp4");
        f.system.folderWatch->change(f.folder(2));
        QTRY_COMPARE_WITH_TIMEOUT(f.state().entryCount, 5, kAnswerMs);
    }

    // A disk mounted or unmounted somewhere: the listed folder is read again, and its watch decided anew for
    // what its path leads to now. A watch that never lapsed costs no second read.
    void mountChangeReadsAndDecidesTheWatch_data() {
        QTest::addColumn<bool>("shareBefore");
        QTest::addColumn<bool>("shareAfter");
        QTest::addColumn<bool>("otherEntries");
        QTest::newRow("a share mounted on the folder") << false << true << true;
        QTest::newRow("its share taken away") << true << false << true;
        QTest::newRow("a mount elsewhere") << false << false << false;
        QTest::newRow("a mount elsewhere, the folder a share") << true << true << false;
    }
    void mountChangeReadsAndDecidesTheWatch() {
        QFETCH(bool, shareBefore);
        QFETCH(bool, shareAfter);
        QFETCH(bool, otherEntries);
        Fixture f(3);
        if (shareBefore) f.system.folderWatch->refuse(f.folder(2));
        f.start();
        QCOMPARE(f.browser.listedFolderWatched(), !shareBefore);
        if (otherEntries) {
            f.removeFolder(2);
            f.makeFolder(2, 3, "m");
        }
        if (shareAfter)
            f.system.folderWatch->refuse(f.folder(2));
        else
            f.system.folderWatch->accept(f.folder(2));
        QSignalSpy rows(&f.browser.grid(), &EntryGrid::rowsChanged);
        const int reads = f.system.folders->reads();

        f.system.folderWatch->changeMounts();
        f.waitForCalls();
        QCOMPARE(f.state().entryCount, otherEntries ? 4 : 1 + kFiles);
        QCOMPARE(rows.isEmpty(), !otherEntries);
        QCOMPARE(f.browser.listedFolderWatched(), !shareAfter);
        QCOMPARE(f.system.folderWatch->watchCount(), shareAfter ? 0 : 1);
        QCOMPARE(f.system.folders->reads(), reads + (shareBefore && !shareAfter ? 2 : 1));

        // From now on the folder is followed as what it is.
        f.tree.file("slot2/later.mp4");
        if (shareAfter)
            f.browser.setWindowActive(true);
        else
            f.system.folderWatch->change(f.folder(2));
        QTRY_COMPARE_WITH_TIMEOUT(f.state().entryCount, otherEntries ? 5 : 2 + kFiles, kAnswerMs);
    }

    // The watch being added for the folder ends before its add has answered (the folder went at that moment):
    // the browser does not take it for a watch, and reads the folder as one without.
    void watchEndingWhileAddedIsNotKept() {
        Fixture f(3);
        f.system.folderWatch->holdAnswers(f.folder(2));
        const auto release = qScopeGuard([&f] { f.system.folderWatch->releaseAnswers(); });
        f.browser.start(f.environment());
        QTRY_COMPARE_WITH_TIMEOUT(f.system.folderWatch->answersHeld(), 1, kAnswerMs);
        f.removeFolder(2);
        f.system.folderWatch->end(f.folder(2));
        f.system.folderWatch->releaseAnswers();
        f.waitForCalls();
        QCOMPARE(f.state().entryCount, 0);
        QVERIFY(!f.browser.listedFolderWatched());
        QCOMPARE(f.system.folderWatch->watchCount(), 0);

        f.makeFolder(2, 2, "back");
        f.browser.setWindowActive(true);
        f.waitForCalls();
        QCOMPARE(f.state().entryCount, 3);
        QVERIFY(f.browser.listedFolderWatched());
    }
};

QTEST_GUILESS_MAIN(TestListingStaysCurrent)
#include "tst_ListingStaysCurrent.moc"
