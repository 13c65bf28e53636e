/*
 * Checks EntryGrid, a list of rows 0..299 with a first-shown row and a selected row, as the main
 * window drives it. Keys reach the grid through MainWindowKeys::meaningOf, and only its list move
 * is applied, with move. selectRow, setTopRow, setCell and setOpened are called directly. The rows
 * expect ten whole rows on view, so the top row stops at 290, selecting a row scrolls just enough
 * to show it, and signals name only the rows that changed.
 */
#include "core/input/MainWindowKeys.h"
#include "core/screens/EntryGrid.h"

#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(VirtualKey)

namespace {

// The list's step for a key, as the main window's table gives it.
void press(EntryGrid& grid, VirtualKey key, bool ctrl) {
    // Keys whose meaning has no list move leave the grid untouched, which the Delete and Ctrl+Left
    // rows rely on.
    if (const auto move = MainWindowKeys::meaningOf(Input::ofKey(key, ctrl)).listMove) grid.move(*move);
}

} // namespace

class TestEntryGrid : public QObject {
    Q_OBJECT
  private slots:
    // The list's own navigation by its keys: rows are clamped to 0..299 and the view to 0..290.
    void navigate_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("top");
        QTest::addColumn<VirtualKey>("key");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<int>("expectedRow");
        QTest::addColumn<int>("expectedTop");
        using K = VirtualKey;
        QTest::newRow("down") << 0 << 0 << K::Down << false << 1 << 0;
        // At top 0 the last whole row shown is 9, so stepping to 10 pushes the top to 1.
        QTest::newRow("down scrolls at the last shown row") << 9 << 0 << K::Down << false << 10 << 1;
        QTest::newRow("down at the end") << 299 << 290 << K::Down << false << 299 << 290;
        QTest::newRow("up") << 5 << 0 << K::Up << false << 4 << 0;
        QTest::newRow("up scrolls at the first shown row") << 20 << 20 << K::Up << false << 19 << 19;
        QTest::newRow("up at the top") << 0 << 0 << K::Up << false << 0 << 0;
        QTest::newRow("left is up") << 5 << 0 << K::Left << false << 4 << 0;
        QTest::newRow("right is down") << 5 << 0 << K::Right << false << 6 << 0;
        // A page moves both row and top by ten, 3 to 13 and 0 to 10, each then clamped at the end.
        QTest::newRow("page down") << 3 << 0 << K::PageDown << false << 13 << 10;
        QTest::newRow("page down near the end") << 295 << 289 << K::PageDown << false << 299 << 290;
        QTest::newRow("page up") << 25 << 20 << K::PageUp << false << 15 << 10;
        QTest::newRow("page up near the top") << 3 << 2 << K::PageUp << false << 0 << 0;
        QTest::newRow("home") << 150 << 145 << K::Home << false << 0 << 0;
        QTest::newRow("end") << 3 << 0 << K::End << false << 299 << 290;
        QTest::newRow("ctrl home") << 150 << 145 << K::Home << true << 0 << 0;
        QTest::newRow("ctrl end") << 3 << 0 << K::End << true << 299 << 290;
        QTest::newRow("ctrl down scrolls only") << 5 << 0 << K::Down << true << 5 << 1;
        QTest::newRow("ctrl up scrolls only") << 25 << 20 << K::Up << true << 25 << 19;
        QTest::newRow("ctrl up at the top") << 5 << 0 << K::Up << true << 5 << 0;
        QTest::newRow("ctrl down at the end") << 295 << 290 << K::Down << true << 295 << 290;
        QTest::newRow("ctrl page up: first shown row") << 25 << 20 << K::PageUp << true << 20 << 20;
        // Ctrl+Page Down selects the last whole row of the current view, 20 + 9 = 29, without
        // scrolling.
        QTest::newRow("ctrl page down: last whole row") << 22 << 20 << K::PageDown << true << 29 << 20;
        QTest::newRow("ctrl left adds no step") << 25 << 20 << K::Left << true << 25 << 20;
        QTest::newRow("ctrl right adds no step") << 25 << 20 << K::Right << true << 25 << 20;
        QTest::newRow("a key without navigation") << 25 << 20 << K::Delete << false << 25 << 20;
    }
    void navigate() {
        QFETCH(int, row);
        QFETCH(int, top);
        QFETCH(VirtualKey, key);
        QFETCH(bool, ctrl);
        QFETCH(int, expectedRow);
        QFETCH(int, expectedTop);
        EntryGrid grid;
        // The top is set before the row, so the selection, which scrolls into view, finds the row
        // already shown and keeps the chosen top.
        grid.setTopRow(top);
        grid.selectRow(row);
        QCOMPARE(grid.row(), row);
        QCOMPARE(grid.topRow(), top);
        press(grid, key, ctrl);
        QCOMPARE(grid.row(), expectedRow);
        QCOMPARE(grid.topRow(), expectedTop);
    }

    void selectionStepRunsOnlyWhenTheRowChanges() {
        EntryGrid grid;
        QList<int> steps;
        grid.setSelectionStep([&](int row) {
            // The grid holds the selection alone: whoever the step tells reads the new row back from it.
            QCOMPARE(grid.row(), row);
            steps.append(row);
        });
        // A new grid's row is already 0, so selecting it is no change.
        grid.selectRow(0);
        QVERIFY(steps.isEmpty());
        grid.selectRow(5);
        grid.selectRow(5);
        grid.move(EntryGrid::Move::ScrollUp); // scrolling alone selects nothing
        // Clamped, -3 becomes 0, a change from 5, so it runs the step.
        grid.selectRow(-3);                   // clamped to row 0
        grid.selectRow(400);                  // clamped to row 299
        QCOMPARE(steps, (QList<int>{5, 0, 299}));
    }

    void selectingScrollsTheRowIntoView_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("expectedTop");
        QTest::newRow("visible stays") << 20 << 25 << 20;
        QTest::newRow("last whole row stays") << 20 << 29 << 20;
        // Row 45, below the view, becomes the last whole row, so the top is 45 - 9 = 36.
        QTest::newRow("below becomes the last whole row") << 20 << 45 << 36;
        QTest::newRow("above becomes the first row") << 20 << 7 << 7;
    }
    void selectingScrollsTheRowIntoView() {
        QFETCH(int, top);
        QFETCH(int, row);
        QFETCH(int, expectedTop);
        EntryGrid grid;
        grid.setTopRow(top);
        grid.selectRow(row);
        QCOMPARE(grid.topRow(), expectedTop);
    }

    void changesNameOnlyTheRowsInvolved() {
        EntryGrid grid;
        QSignalSpy rows(&grid, &EntryGrid::rowsChanged);
        QSignalSpy scrolled(&grid, &EntryGrid::topRowChanged);
        // rowsChanged carries the first and last changed row; a cell change names only its row,
        // and a new selection names the old row and then the new.
        grid.setCell(1, 7, QStringLiteral("a.mp4"));
        grid.setCell(1, 7, QStringLiteral("a.mp4")); // unchanged text repaints nothing
        grid.selectRow(3);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0), (QList<QVariant>{7, 7}));
        QCOMPARE(rows.at(1), (QList<QVariant>{0, 0}));
        QCOMPARE(rows.at(2), (QList<QVariant>{3, 3}));
        QCOMPARE(scrolled.size(), 0);
        // An out-of-range top is clamped to kMaxTopRow and signalled once; setting the same top
        // again emits nothing.
        grid.setTopRow(500);
        QCOMPARE(grid.topRow(), EntryGrid::kMaxTopRow);
        grid.setTopRow(EntryGrid::kMaxTopRow);
        QCOMPARE(scrolled.size(), 1);

        rows.clear();
        grid.setOpened(5, true);
        grid.setOpened(5, true); // an unchanged mark repaints nothing
        // kRows is one past the last row, so this mark is ignored and reads back false.
        grid.setOpened(EntryGrid::kRows, true);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0), (QList<QVariant>{5, 5}));
        QVERIFY(grid.opened(5));
        QVERIFY(!grid.opened(4));
        QVERIFY(!grid.opened(EntryGrid::kRows));
    }
};

QTEST_GUILESS_MAIN(TestEntryGrid)
#include "tst_EntryGrid.moc"
