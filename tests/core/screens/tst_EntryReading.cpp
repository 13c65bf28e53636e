/*
 * Checks what EntryReading::of gives a screen reader for one row of an EntryGrid. The rows expect
 * the name to be the cell text of column 1 as shown, and the description to count rows from 1 and
 * then add "folder" and "opened", in that order, where they apply.
 */
#include "core/screens/EntryGrid.h"
#include "core/screens/EntryReading.h"

#include <QTest>

class TestEntryReading : public QObject {
    Q_OBJECT
  private slots:
    // What a screen reader hears of a row, for each kind of row the list shows.
    void readsRow_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("file") << 4 << "clip.mp4" << false << "clip.mp4"
                              << "number 5";
        QTest::newRow("folder") << 0 << "Holidays" << false << "Holidays"
                                << "number 1, folder";
        QTest::newRow("up a folder") << 0 << ".." << false << ".."
                                     << "number 1, folder";
        QTest::newRow("opened file") << 11 << "clip.mp4" << true << "clip.mp4"
                                     << "number 12, opened";
        QTest::newRow("opened folder") << 2 << "Series" << true << "Series"
                                       << "number 3, folder, opened";
        QTest::newRow("name shown as it is") << 1 << " odd  name.mkv" << false << " odd  name.mkv"
                                             << "number 2";
        // A cell holding only a blank reads as an empty name, the same as a cell never filled.
        QTest::newRow("blank row") << 20 << " " << false << ""
                                   << "number 21";
        QTest::newRow("before the first listing") << 7 << "" << false << ""
                                                  << "number 8";
        QTest::newRow("last row") << 299 << "end.avi" << false << "end.avi"
                                  << "number 300";
    }
    void readsRow() {
        QFETCH(int, row);
        QFETCH(QString, cell);
        QFETCH(bool, opened);
        EntryGrid grid;
        // Column 1 is the cell read back as the name; the opened mark is set on the same row so
        // the description can report it.
        grid.setCell(1, row, cell);
        grid.setOpened(row, opened);
        const EntryReading reading = EntryReading::of(grid, row);
        QTEST(reading.name, "name");
        QTEST(reading.description, "description");
    }
};

QTEST_GUILESS_MAIN(TestEntryReading)
#include "tst_EntryReading.moc"
