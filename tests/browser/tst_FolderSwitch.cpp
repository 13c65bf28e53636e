#include "BrowserFixture.h"

#include <QSignalSpy>
#include <QtTest>

// Starts on slot 2 of a fixture whose slots 2 and 5 hold 60 and 8 files.
class SwitchFixture : public BrowserFixture {
  public:
    SwitchFixture() {
        fillSlot(2, 60);
        fillSlot(5, 8);
        writeIni("[Log]\ncur_folder_no=2\ncur_folder=" + slotPath(2).toUtf8() + "\n");
        browser.FormCreate(environment());
    }
};

class TestFolderSwitch : public QObject {
    Q_OBJECT
  private slots:
    void roundTripKeepsEntryAndTopRow() {
        SwitchFixture f;
        f.browser.grid().setTopRow(20);
        f.browser.grid().selectRow(24);
        QCOMPARE(f.browser.state().CurFileNo, 25);
        f.browser.SwitchFolder(5);
        QCOMPARE(f.browser.state().CurFolderNo, 5);
        QCOMPARE(f.browser.state().CurFolder, f.slotPath(5));
        QCOMPARE(f.browser.state().CurFileNo, 5); // slot 5's default entry
        QCOMPARE(f.browser.grid().row(), 4);
        QCOMPARE(f.browser.state().FolderFileNo[2], 25);
        QCOMPARE(f.browser.state().FolderTopRow[2], 20);
        f.browser.SwitchFolder(2);
        QCOMPARE(f.browser.state().CurFileNo, 25);
        QCOMPARE(f.browser.grid().row(), 24);
        QCOMPARE(f.browser.grid().topRow(), 20);
        QCOMPARE(f.browser.state().FolderFileNo[5], 5);
    }

    void captionsNameTheSlot() {
        SwitchFixture f;
        f.browser.SwitchFolder(7);
        QCOMPARE(f.browser.folderButtonCaption(), "  7");
        QCOMPARE(f.browser.folderLabelCaption(), f.slotPath(7));
    }

    void outOfRangeChangesNothing_data() {
        QTest::addColumn<int>("slot");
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
        f.browser.SwitchFolder(slot);
        QCOMPARE(f.browser.state().CurFolderNo, 2);
        QCOMPARE(f.browser.state().CurFileNo, 10);
        QCOMPARE(captions.size(), 0);
        QCOMPARE(cells.size(), 0);
    }

    void stepStopsAtTheEnds_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected");
        QTest::newRow("next from 2") << 2 << 1 << 3;
        QTest::newRow("previous from 2") << 2 << -1 << 1;
        QTest::newRow("next at 10") << 10 << 1 << 10;
        QTest::newRow("previous at 1") << 1 << -1 << 1;
        QTest::newRow("next from 9") << 9 << 1 << 10;
    }
    void stepStopsAtTheEnds() {
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(int, expected);
        SwitchFixture f;
        f.browser.SwitchFolder(start);
        QSignalSpy captions(&f.browser, &Browser::captionsChanged);
        f.browser.StepFolder(delta);
        QCOMPARE(f.browser.state().CurFolderNo, expected);
        QCOMPARE(captions.isEmpty(), expected == start);
    }

    void stepRoundTrip() {
        SwitchFixture f;
        f.browser.grid().selectRow(40);
        const int top = f.browser.grid().topRow();
        f.browser.StepFolder(+1);
        f.browser.StepFolder(-1);
        QCOMPARE(f.browser.state().CurFolderNo, 2);
        QCOMPARE(f.browser.grid().row(), 40);
        QCOMPARE(f.browser.grid().topRow(), top);
    }

    void sameSlotListsAfreshFromTheSlotPath() {
        SwitchFixture f;
        f.browser.grid().selectRow(30);
        f.browser.state().CurFolder = f.slotPath(5); // as after entering another folder
        f.fillSlot(2, 70);                           // ten more files appear meanwhile
        f.browser.SwitchFolder(2);
        QCOMPARE(f.browser.state().CurFolder, f.slotPath(2));
        QCOMPARE(f.browser.state().FileCount, 71);
        QCOMPARE(f.browser.state().CurFileNo, 31);
    }

    void fewerEntriesLeaveTheSelectionOnABlankRow() {
        SwitchFixture f;
        f.browser.state().FolderFileNo[5] = 40;
        f.browser.state().FolderTopRow[5] = 35;
        f.browser.SwitchFolder(5);
        QCOMPARE(f.browser.state().CurFileNo, 40);
        QCOMPARE(f.browser.grid().cell(1, 39), " ");
        QCOMPARE(f.browser.state().IndicatorGlyphNo, 0);
        QCOMPARE(f.browser.curNumCaption(), "File 40");
    }

    // Moving between rows of the same kind keeps the picture; another kind swaps it.
    void indicatorFollowsTheKind() {
        SwitchFixture f;
        f.tree.folder("slot2/Videos");
        f.tree.folder("slot2/Vol.2");
        f.browser.SwitchFolder(2);
        const QStringList& list = f.browser.state().FileList;
        QSignalSpy indicator(&f.browser, &Browser::indicatorChanged);
        const auto select = [&](const QString& name) { f.browser.grid().selectRow(int(list.indexOf(name))); };
        select("e001.mp4");
        select("e002.mp4");
        QCOMPARE(indicator.size(), 1);
        select("..");
        QCOMPARE(f.browser.state().IndicatorGlyphNo, 1);
        select("Videos");
        QCOMPARE(f.browser.state().IndicatorGlyphNo, 1);
        select("Vol.2"); // judged by its name: a dot means a file
        QCOMPARE(f.browser.state().IndicatorGlyphNo, 3);
        f.browser.grid().selectRow(200);
        QCOMPARE(f.browser.state().IndicatorGlyphNo, 0);
        QCOMPARE(indicator.size(), 4);
    }
};

QTEST_GUILESS_MAIN(TestFolderSwitch)
#include "tst_FolderSwitch.moc"
