/*
 * Tests of the browser's start-up. They cover where the window is placed for a given primary
 * screen, frame and saved position, and the log lines that report it. They also cover the log's
 * layout after the help text, the defaults when no settings file exists, how a saved entry number
 * picks the selected row, top row and caption, and the indicator kind. Further tests check what a
 * second running copy may and may not do, and that settings written at exit bring the next start
 * back to the same place. Each test builds a fresh CoreFixture, may write an ini, starts the
 * browser with a StartupEnvironment and waits until it is settled before checking state or log.
 */
#include "CoreFixture.h"

#include <QTest>

namespace {

// Takes the tail of the log, where the position report ends; the tests ask for the last four
// lines, or the last two.
QStringList lastLines(const LogView& log, int count) {
    return log.lines().mid(log.lines().size() - count);
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
  private slots:
    void positionAndReport_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QStringList>("report");
        // Both 1776x840 rows show the size without a frame. With a frame, the reported size grows
        // by it: 1776+8 by 840+37 gives 1784x877.
        const QStringList full1080 = {"PC: Screen w=1920 h=1080", "PC: My size w=1776 h=840"};
        // Worked numbers: x = screen width - window width - 10 = 1920-1776-10 = 134, and y =
        // (1080-840)/2 = 120. With the 8x37 frame, x = 1920-1784-10 = 126 and y = (1080-877)/2 =
        // 101, with the half pixel dropped.
        QTest::newRow("1920x1080, no settings file")
            << QRect(0, 0, 1920, 1080) << QSize(0, 0) << QByteArray() << QPoint(134, 120)
            << (full1080 + QStringList{" -> 134", " -> 120"});
        QTest::newRow("1920x1080 with a frame")
            << QRect(0, 0, 1920, 1080) << QSize(8, 37) << QByteArray() << QPoint(126, 101)
            << QStringList{"PC: Screen w=1920 h=1080", "PC: My size w=1784 h=877", " -> 126", " -> 101"};
        // The window is wider than the screen, so the computed place would fall off the left edge;
        // the position then sits one pixel in from the screen's top-left corner.
        QTest::newRow("1280x720: smaller than the window")
            << QRect(0, 0, 1280, 720) << QSize(0, 0) << QByteArray() << QPoint(1, 1)
            << QStringList{"PC: Screen w=1280 h=720", "PC: My size w=1776 h=840", " -> 1", " -> 1"};
        // A TV set as the primary output to the right of a monitor, or above it: the window opens on the TV,
        // 10 pixels from its right edge and centred on it.
        QTest::newRow("primary screen right of another")
            << QRect(1280, 0, 1920, 1080) << QSize(0, 0) << QByteArray() << QPoint(1280 + 134, 120)
            << QStringList{"PC: Screen w=1920 h=1080", "PC: My size w=1776 h=840", " -> 1414", " -> 120"};
        // With the screen's origin at (2560, 400), the same sums are offset by it: 1920-1778-10 =
        // 132 and (1080-865)/2 = 107, giving 2692 and 507.
        QTest::newRow("primary screen offset both ways, with a frame")
            << QRect(2560, 400, 1920, 1080) << QSize(2, 25) << QByteArray() << QPoint(2560 + 132, 400 + 107)
            << QStringList{"PC: Screen w=1920 h=1080", "PC: My size w=1778 h=865", " -> 2692", " -> 507"};
        // The one-pixel fallback is counted from the screen's own origin, so a screen at (-1280,
        // -720) gives (-1279, -719).
        QTest::newRow("smaller primary screen away from the origin")
            << QRect(-1280, -720, 1280, 720) << QSize(0, 0) << QByteArray() << QPoint(-1279, -719)
            << QStringList{"PC: Screen w=1280 h=720", "PC: My size w=1776 h=840", " -> -1279", " -> -719"};
        // Missing keys are logged as "no data" and the computed place is used.
        QTest::newRow("keys absent") << QRect(0, 0, 1920, 1080) << QSize(0, 0)
                                     << QByteArray("[Log]\ncur_file_no=1\n") << QPoint(134, 120)
                                     << (full1080 + QStringList{"Ini: start_pos_x = no data -> 134",
                                                                "Ini: start_pos_y = no data -> 120"});
        // The next rows fix the accepted range of a saved position at 0 to 10000 for x and 0 to
        // 5000 for y; anything outside it is replaced by the computed place, and the log shows the
        // arrow with the new value.
        QTest::newRow("negative saved position is computed")
            << QRect(0, 0, 1920, 1080) << QSize(0, 0)
            << QByteArray("[Log]\nstart_pos_x=-20\nstart_pos_y=-1\n") << QPoint(134, 120)
            << (full1080 + QStringList{"Ini: start_pos_x = -20 -> 134", "Ini: start_pos_y = -1 -> 120"});
        QTest::newRow("zero is a position")
            << QRect(0, 0, 1920, 1080) << QSize(0, 0) << QByteArray("[Log]\nstart_pos_x=0\nstart_pos_y=0\n")
            << QPoint(0, 0) << (full1080 + QStringList{"Ini: start_pos_x = 0", "Ini: start_pos_y = 0"});
        QTest::newRow("huge saved position is computed")
            << QRect(0, 0, 1920, 1080) << QSize(0, 0)
            << QByteArray("[Log]\nstart_pos_x=10001\nstart_pos_y=5001\n") << QPoint(134, 120)
            << (full1080 + QStringList{"Ini: start_pos_x = 10001 -> 134", "Ini: start_pos_y = 5001 -> 120"});
        QTest::newRow("largest saved position is used")
            << QRect(0, 0, 1920, 1080) << QSize(0, 0)
            << QByteArray("[Log]\nstart_pos_x=10000\nstart_pos_y=5000\n") << QPoint(10000, 5000)
            << (full1080 + QStringList{"Ini: start_pos_x = 10000", "Ini: start_pos_y = 5000"});
    }
    void positionAndReport() {
        QFETCH(QRect, screen);
        QFETCH(QSize, frame);
        QFETCH(QByteArray, ini);
        QFETCH(QPoint, position);
        QFETCH(QStringList, report);
        CoreFixture f;
        if (!ini.isEmpty()) f.writeIni(ini);
        // For a first copy, start returns false; anotherCopyEndsAfterStartup expects true when
        // another copy is running.
        QVERIFY(!f.browser.start(f.environment(screen, frame)));
        QVERIFY(f.settled());
        QCOMPARE(f.browser.startPosition(), position);
        // The four reported lines are the screen, the window's size, then x and y.
        QCOMPARE(lastLines(f.browser.log(), 4), report);
    }

    // On Wayland the compositor decides where the window opens; the log says so rather than naming a place.
    void positionLeftToTheCompositor_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("report");
        QTest::newRow("no settings file")
            << QByteArray() << QStringList{" -> placed by the compositor", " -> placed by the compositor"};
        QTest::newRow("saved position") << QByteArray("[Log]\nstart_pos_x=40\nstart_pos_y=-1\n")
                                        << QStringList{"Ini: start_pos_x = 40 -> placed by the compositor",
                                                       "Ini: start_pos_y = -1 -> placed by the compositor"};
    }
    void positionLeftToTheCompositor() {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, report);
        CoreFixture f;
        if (!ini.isEmpty()) f.writeIni(ini);
        StartupEnvironment environment = f.environment();
        environment.compositorPlacesWindow = true;
        // No settled() wait here; the two position lines are checked as soon as start returns.
        QVERIFY(!f.browser.start(environment));
        QCOMPARE(lastLines(f.browser.log(), 2), report);
    }

    void reportFollowsTheHelpText() {
        CoreFixture f;
        f.browser.start(f.environment());
        QVERIFY(f.settled());
        const QStringList& lines = f.browser.log().lines();
        // Right after the help text comes the settings-file line, and after that four more lines,
        // which the next check counts.
        QCOMPARE(lines.mid(0, LogView::helpText().size()), LogView::helpText());
        QCOMPARE(lines.at(LogView::helpText().size()), f.tree.filePath("selvora.ini") + " : Not found.");
        QCOMPARE(lines.size(), LogView::helpText().size() + 5);
    }

    void defaultsWithoutSettingsFile() {
        CoreFixture f;
        f.fillSlot(1, 3);
        f.browser.start(f.environment());
        QVERIFY(f.settled());
        const MainState& s = f.browser.state();
        QCOMPARE(s.iniPath, f.tree.filePath("selvora.ini"));
        // Eleven slot folders, index 0 to 10. Slots 1 to 10 default to their slot path and to an
        // entry number equal to the slot number; slot 0 defaults to slot 2's path with "0"
        // appended.
        QCOMPARE(s.slotFolders.size(), 11);
        QCOMPARE(s.slotFolders.at(0), f.slotPath(2) + "0");
        for (int slot = 1; slot <= 10; ++slot) {
            QCOMPARE(s.slotFolders.at(slot), f.slotPath(slot));
            QCOMPARE(s.slotEntryNo[slot], slot);
        }
        // A failed load lists slot 1's default although slot 1 is only the number shown.
        QCOMPARE(s.currentFolder, f.slotPath(1));
        QCOMPARE(s.currentSlot, 1);
        // Slot 1 holds three files, so four entries are listed.
        QCOMPARE(s.entryCount, 4); // "..", e001.mp4 … e003.mp4
        QCOMPARE(f.browser.folderButtonCaption(), "  1");
        QCOMPARE(f.browser.folderLabelCaption(), f.slotPath(1));
        // Column 0 shows the row's entry number right-aligned, and the grid has rows up to 300
        // even when the folder lists fewer entries.
        QCOMPARE(f.browser.grid().cell(0, 0), "  1");
        QCOMPARE(f.browser.grid().cell(0, 299), "  300");
        // Slot 7 was never visited: it opens on its default entry 7.
        f.fillSlot(7, 12);
        f.browser.switchSlot(7);
        QVERIFY(f.settled());
        QCOMPARE(f.browser.currentEntryNo(), 7);
        // Entry 7 is row 6, because rows count from zero.
        QCOMPARE(f.browser.grid().row(), 6);
    }

    // The entry number picks the row, which is the number less one, and the top row: 10 keeps the
    // top at 0, 11 gives top 5, and 300 gives row 299 with top 290. A number over 300 is held to
    // 300. The caption reads "File N" except for entry 1, which shows just "1".
    void selectedEntryAndTopRow_data() {
        QTest::addColumn<int>("curFileNo");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("curNumCaption");
        QTest::newRow("1") << 1 << 0 << 0 << "1";
        QTest::newRow("10") << 10 << 9 << 0 << "File 10";
        QTest::newRow("11") << 11 << 10 << 5 << "File 11";
        QTest::newRow("300") << 300 << 299 << 290 << "File 300";
        QTest::newRow("over the limit") << 301 << 299 << 290 << "File 300";
    }
    void selectedEntryAndTopRow() {
        QFETCH(int, curFileNo);
        QFETCH(int, row);
        QFETCH(int, top);
        QFETCH(QString, curNumCaption);
        CoreFixture f;
        f.fillSlot(2, 30);
        f.writeIni(StartSettings(2, curFileNo).folder(f.slotPath(2)).text());
        f.browser.start(f.environment());
        QVERIFY(f.settled());
        QCOMPARE(f.browser.grid().row(), row);
        QCOMPARE(f.browser.grid().topRow(), top);
        QCOMPARE(f.browser.curNumCaption(), curNumCaption);
    }

    void indicatorAtStart_data() {
        QTest::addColumn<int>("curFileNo");
        QTest::addColumn<IndicatorKind>("kind");
        QTest::newRow("entry 1 is ..") << 1 << IndicatorKind::Folder;
        QTest::newRow("entry 2 is a file") << 2 << IndicatorKind::File;
        QTest::newRow("entry 1 of an empty folder") << 1 << IndicatorKind::NoEntry;
        QTest::newRow("a row without entry") << 40 << IndicatorKind::NoEntry;
    }
    void indicatorAtStart() {
        QFETCH(int, curFileNo);
        QFETCH(IndicatorKind, kind);
        CoreFixture f;
        // The data tag decides the folder. For the "empty" row, slot 1 names a folder that does
        // not exist; for row 40 there is no entry to point at, since 30 files and ".." make 31
        // entries.
        const bool empty = QByteArray(QTest::currentDataTag()).contains("empty");
        if (!empty) f.fillSlot(2, 30);
        const QString folder = empty ? QStringLiteral("/") + "nonexistent-selvora-folder" : f.slotPath(2);
        f.writeIni(StartSettings(1, curFileNo).folder(folder).text());
        f.browser.start(f.environment());
        QVERIFY(f.settled());
        QCOMPARE(f.browser.state().indicatorKind, kind);
    }

    void anotherCopyEndsAfterStartup() {
        CoreFixture f;
        f.fillSlot(2, 5);
        f.writeIni(StartSettings(1).folder(f.slotPath(2)).text());
        StartupEnvironment environment = f.environment();
        environment.anotherCopyRunning = true;
        // start returns true here, telling the caller that this copy is to end.
        QVERIFY(f.browser.start(environment));
        QVERIFY(f.settled());
        // Its start-up is whole all the same: it listed its folder.
        QCOMPARE(f.browser.state().entryCount, 6);
        // What a save of the first copy has under way beside the settings file is not its to clear.
        QCOMPARE(f.system.settingsFile.sweptPaths, QStringList());
    }

    // The copy that holds the lock clears what saves cut short left beside its settings file, before reading
    // it.
    void firstCopyClearsUnfinishedSaves() {
        CoreFixture f;
        f.browser.start(f.environment());
        QVERIFY(f.settled());
        // Only the first copy's settings path is swept, once, and before the file is read.
        QCOMPARE(f.system.settingsFile.sweptPaths, QStringList{f.tree.filePath("selvora.ini")});
    }

    void shutDownWritesTheSettings() {
        CoreFixture f;
        f.fillSlot(1, 20);
        f.browser.start(f.environment());
        QVERIFY(f.settled());
        // Row 12 is entry 13. The position callable is read at save time, and a negative x is
        // written as it stands.
        f.browser.grid().selectRow(12);
        f.browser.setWindowPosition([] { return QPoint(-5, 77); });
        f.browser.saveOnExit();
        const QByteArray ini = f.iniBytes();
        QVERIFY2(ini.contains("cur_file_no=13"), ini.constData());
        QVERIFY(ini.contains("last_pos_x=-5"));
        QVERIFY(ini.contains("last_pos_y=77"));

        CoreFixture again;
        // The second fixture reads the first one's ini. Its cur_folder is an absolute path in the
        // first tree, so the expected folder is f.slotPath(1), not again's.
        again.tree.file("selvora.ini", ini);
        again.fillSlot(1, 20);
        // The next start lists the same folder on the same entry: cur_folder names the first copy's slot 1.
        again.browser.start(again.environment());
        QVERIFY(again.settled());
        QCOMPARE(again.browser.state().currentFolder, f.slotPath(1));
        QCOMPARE(again.browser.currentEntryNo(), 13);
    }
};

// The test runs under a non-GUI application object, so no windowing system is needed.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_Startup.moc"
