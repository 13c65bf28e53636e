/*
 * Checks switching between folder slots with switchSlot and stepSlot, on a browser started on slot
 * 2 of SwitchFixture. Leaving a slot stores its entry number and top row in slotEntryNo and
 * slotTopRow. Arriving at a slot lists its folder afresh and restores what was stored. The tests
 * also cover out-of-range slots, steps past the ends, stored entries beyond a short list, and the
 * captions and indicator kind that follow the selected row.
 */
#include "CoreFixture.h"

#include <QSignalSpy>
#include <QTest>

// Starts on slot 2 of a fixture whose slots 2 and 5 hold 60 and 8 files.
class SwitchFixture : public CoreFixture {
  public:
    SwitchFixture() {
        fillSlot(2, 60);
        fillSlot(5, 8);
        writeIni(StartSettings(2).folder(slotPath(2)).text());
        browser.start(environment());
        QVERIFY(settled());
    }
};

class TestFolderSwitch : public QObject {
    Q_OBJECT
  private slots:
    void roundTripKeepsEntryAndTopRow() {
        SwitchFixture f;
        f.browser.grid().setTopRow(20);
        f.browser.grid().selectRow(24);
        // Row 24, counting from zero, is entry 25.
        QCOMPARE(f.browser.currentEntryNo(), 25);
        f.browser.switchSlot(5);
        QVERIFY(f.settled());
        QCOMPARE(f.browser.state().currentSlot, 5);
        QCOMPARE(f.browser.state().currentFolder, f.slotPath(5));
        QCOMPARE(f.browser.currentEntryNo(), 5); // slot 5's default entry
        QCOMPARE(f.browser.grid().row(), 4);
        // Slot 2's entry and top row were stored when it was left, and the return below restores
        // both.
        QCOMPARE(f.browser.state().slotEntryNo[2], 25);
        QCOMPARE(f.browser.state().slotTopRow[2], 20);
        f.browser.switchSlot(2);
        QVERIFY(f.settled());
        QCOMPARE(f.browser.currentEntryNo(), 25);
        QCOMPARE(f.browser.grid().row(), 24);
        QCOMPARE(f.browser.grid().topRow(), 20);
        // Leaving slot 5 stores its entry in the same way.
        QCOMPARE(f.browser.state().slotEntryNo[5], 5);
    }

    void captionsNameTheSlot() {
        SwitchFixture f;
        f.browser.switchSlot(7);
        QVERIFY(f.settled());
        // The button shows the slot number after two spaces; the label shows the slot's folder.
        QCOMPARE(f.browser.folderButtonCaption(), "  7");
        QCOMPARE(f.browser.folderLabelCaption(), f.slotPath(7));
    }

    void outOfRangeChangesNothing_data() {
        QTest::addColumn<int>("slot");
        // The tests accept slots 1 to 10 only, and each row lies just outside that range.
        QTest::newRow("0") << 0;
        QTest::newRow("11") << 11;
        QTest::newRow("-1") << -1;
    }
    void outOfRangeChangesNothing() {
        QFETCH(int, slot);
        SwitchFixture f;
        f.browser.grid().selectRow(9);
        QSignalSpy captions(&f.browser, &Browser::captionsChanged);
        QSignalSpy cells(&f.browser.grid(), &EntryGrid::rowsChanged);
        f.browser.switchSlot(slot);
        QVERIFY(f.settled());
        QCOMPARE(f.browser.state().currentSlot, 2);
        // Row 9 is entry 10; it stays, and neither captions nor grid rows are signalled.
        QCOMPARE(f.browser.currentEntryNo(), 10);
        QCOMPARE(captions.size(), 0);
        QCOMPARE(cells.size(), 0);
    }

    void stepStopsAtTheEnds_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected");
        QTest::newRow("next from 2") << 2 << 1 << 3;
        QTest::newRow("previous from 2") << 2 << -1 << 1;
        // Steps stop at 1 and 10 instead of wrapping, and no captionsChanged is emitted when the
        // slot stays the same.
        QTest::newRow("next at 10") << 10 << 1 << 10;
        QTest::newRow("previous at 1") << 1 << -1 << 1;
        QTest::newRow("next from 9") << 9 << 1 << 10;
    }
    void stepStopsAtTheEnds() {
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(int, expected);
        SwitchFixture f;
        f.browser.switchSlot(start);
        QVERIFY(f.settled());
        QSignalSpy captions(&f.browser, &Browser::captionsChanged);
        f.browser.stepSlot(delta);
        QVERIFY(f.settled());
        QCOMPARE(f.browser.state().currentSlot, expected);
        QCOMPARE(captions.isEmpty(), expected == start);
    }

    void stepRoundTrip() {
        SwitchFixture f;
        f.browser.grid().selectRow(40);
        // The top row is read after selecting row 40, whatever scrolling that caused, and must
        // come back the same after the round trip.
        const int top = f.browser.grid().topRow();
        f.browser.stepSlot(+1);
        QVERIFY(f.settled());
        f.browser.stepSlot(-1);
        QVERIFY(f.settled());
        QCOMPARE(f.browser.state().currentSlot, 2);
        QCOMPARE(f.browser.grid().row(), 40);
        QCOMPARE(f.browser.grid().topRow(), top);
    }

    void sameSlotListsAfreshFromTheSlotPath() {
        SwitchFixture f;
        f.browser.grid().selectRow(30);
        // currentFolder is moved off slot 2's path, yet switching to the slot already current
        // still lists slotPath(2).
        f.browser.state().currentFolder = f.slotPath(5); // as after entering another folder
        f.fillSlot(2, 70);                               // ten more files appear meanwhile
        f.browser.switchSlot(2);
        QVERIFY(f.settled());
        QCOMPARE(f.browser.state().currentFolder, f.slotPath(2));
        // 70 files and '..' make 71 entries, and the selection stays on entry 31, row 30.
        QCOMPARE(f.browser.state().entryCount, 71);
        QCOMPARE(f.browser.currentEntryNo(), 31);
    }

    void fewerEntriesLeaveTheSelectionOnABlankRow() {
        SwitchFixture f;
        // Slot 5 lists only 9 entries, 8 files and '..', so entry 40 and top row 35 point past its
        // end.
        f.browser.state().slotEntryNo[5] = 40;
        f.browser.state().slotTopRow[5] = 35;
        f.browser.switchSlot(5);
        QVERIFY(f.settled());
        QCOMPARE(f.browser.currentEntryNo(), 40);
        // The selection stays on row 39, which is blank; the indicator shows no entry and the
        // caption still names File 40.
        QCOMPARE(f.browser.grid().cell(1, 39), " ");
        QCOMPARE(f.browser.state().indicatorKind, IndicatorKind::NoEntry);
        QCOMPARE(f.browser.curNumCaption(), "File 40");
    }

    // Moving between rows of the same kind keeps the picture; another kind swaps it.
    void indicatorFollowsTheKind() {
        SwitchFixture f;
        f.tree.folder("slot2/Videos");
        f.tree.folder("slot2/Vol.2");
        f.browser.switchSlot(2);
        QVERIFY(f.settled());
        // Refers to the list the browser holds, so each name maps to its current row.
        const QStringList& list = f.browser.state().entryNames;
        QSignalSpy indicator(&f.browser, &Browser::indicatorChanged);
        const auto select = [&](const QString& name) { f.browser.grid().selectRow(int(list.indexOf(name))); };
        select("e001.mp4");
        select("e002.mp4");
        // e001 and e002 together emit one change, as both are files.
        QCOMPARE(indicator.size(), 1);
        select("..");
        QCOMPARE(f.browser.state().indicatorKind, IndicatorKind::Folder);
        select("Videos");
        QCOMPARE(f.browser.state().indicatorKind, IndicatorKind::Folder);
        select("Vol.2"); // judged by its name: a dot means a file
        QCOMPARE(f.browser.state().indicatorKind, IndicatorKind::File);
        // Row 200 lies past the 63 entries: 60 files, '..', Videos and Vol.2.
        f.browser.grid().selectRow(200);
        QCOMPARE(f.browser.state().indicatorKind, IndicatorKind::NoEntry);
        // One change for the two files, then '..' to Folder, Vol.2 to File and row 200 to NoEntry;
        // Videos after '..' adds none.
        QCOMPARE(indicator.size(), 4);
    }
};

QTEST_GUILESS_MAIN(TestFolderSwitch)
#include "tst_FolderSwitch.moc"
