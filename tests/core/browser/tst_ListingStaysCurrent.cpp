#include "CoreFixture.h"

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
        QTRY_VERIFY_WITH_TIMEOUT(!browser.rereadPending() && !browser.waitsOnFileSystem(), kAnswerMs);
        QCoreApplication::processEvents();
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
        QVERIFY(!f.browser.waitsOnFileSystem() && !f.browser.rereadPending());
        f.system.folderWatch->change(f.folder(2)); // the folder left: its news is no longer wanted
        QVERIFY(!f.browser.waitsOnFileSystem());
        f.browser.switchSlot(2);
        f.waitForCalls();
        QCOMPARE(f.system.folderWatch->watchCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestListingStaysCurrent)
#include "tst_ListingStaysCurrent.moc"
