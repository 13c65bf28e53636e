/*
 * Scans real folders built in the test tree through browser.listFolder, then checks the entry list
 * and the grid. The helper scan lists a path and waits for the browser to settle. It checks that
 * entryCount, entryNames and entryNameBytes agree and that column 1 of every grid row shows its
 * name or a single space, then returns the names. The tests cover which kinds of names are listed
 * and in what order, paths that list nothing, the root and the 300-entry cap. They also cover the
 * opt-in natural order and names whose bytes are not plain UTF-8.
 */
#include "BrowserFixture.h"

#include <QTest>

// Scans of real folders through the browser: what the list holds and what the grid shows.
class TestFolderScan : public QObject {
    Q_OBJECT
  private:
    static QStringList scan(BrowserFixture& f, const QString& path) {
        f.browser.listFolder(path, std::nullopt);
        const MainState& s = f.browser.state();
        // QVERIFY and QCOMPARE return from the function they sit in, and scan returns a value, so
        // the immediately called lambda gives them a void function to leave while the failure is
        // still recorded.
        [&] {
            QVERIFY(f.settled());
            QCOMPARE(s.entryCount, int(s.entryNames.size()));
            QCOMPARE(s.entryNameBytes.size(), s.entryNames.size());
            // All kRows grid rows are checked, so rows past the list must have been blanked to a
            // single space rather than left over from an earlier scan.
            for (int r = 0; r < EntryGrid::kRows; ++r)
                QCOMPARE(f.browser.grid().cell(1, r),
                         r < s.entryCount ? s.entryNames.at(r) : QStringLiteral(" "));
        }();
        return s.entryNames;
    }

  private slots:
    void listsInOrderWithTheRules() {
        BrowserFixture f;
        f.tree.folder("d");
        for (const char* name : {"b.mp4", "A.MP4", "a_.mp4", "c.png", "README", ".hidden.mp4", "x.jp",
                                 "x.png", ".cache", "-lead.mov", "with space.avi"})
            f.tree.file(QByteArray("d/") + name);
        f.tree.folder("d/Sub");
        f.tree.folder("d/Vol.2");
        f.tree.folder("d/x.png.d");
        f.tree.fifo("d/pipe.mp4");
        f.tree.symlink("d/broken.mp4", "nowhere");
        f.tree.symlink("d/linked", "Sub");
        // Folders, including the symlink to one, are mixed in with files, and the names are
        // ordered without regard to case. Of the files, c.png, x.png, README, the dot-names, the
        // fifo and the broken link are left out.
        const QStringList expected = {"..",  "-lead.mov", "A.MP4",          "a_.mp4", "b.mp4",  "linked",
                                      "Sub", "Vol.2",     "with space.avi", "x.jp",   "x.png.d"};
        QCOMPARE(scan(f, f.tree.filePath("d")), expected);
    }

    void emptyOrMissing_data() {
        QTest::addColumn<QString>("path");
        // Every row names a path that lists nothing: empty, blank, absent, a regular file, or a
        // symlink to itself. FILE and LOOP are replaced by tree paths in the test.
        QTest::newRow("empty path") << "";
        QTest::newRow("blank path") << "   ";
        QTest::newRow("missing folder") << "/nonexistent-selvora/x";
        QTest::newRow("a file") << "FILE";
        QTest::newRow("symlink loop") << "LOOP";
    }
    void emptyOrMissing() {
        QFETCH(QString, path);
        BrowserFixture f;
        f.tree.file("f.mp4");
        f.tree.symlink("loop", "loop");
        if (path == "FILE") path = f.tree.filePath("f.mp4");
        if (path == "LOOP") path = f.tree.filePath("loop");
        f.fillSlot(1, 3);
        // A full grid first lets the check inside scan prove that the failing scan blanks the rows
        // instead of keeping the old names.
        scan(f, f.slotPath(1)); // a full grid first, so that blanking shows
        QVERIFY(scan(f, path).isEmpty());
        // A path that cannot be listed yields no '..' row either, unlike an empty folder.
        QCOMPARE(f.browser.state().entryCount, 0);
    }

    void emptyFolderListsOnlyTheParent() {
        BrowserFixture f;
        // Slot 3's folder has no files here, so the list holds only '..'.
        QCOMPARE(scan(f, f.slotPath(3)), QStringList{".."});
    }

    void pathWithTrailingSeparatorAndSymlink() {
        BrowserFixture f;
        f.fillSlot(4, 2);
        f.tree.symlink("link4", "slot4");
        const QStringList expected = {"..", "e001.mp4", "e002.mp4"};
        // A trailing separator, and a symlink to the folder, list the same entries as the plain
        // path.
        QCOMPARE(scan(f, f.slotPath(4) + "/"), expected);
        QCOMPARE(scan(f, f.tree.filePath("link4")), expected);
    }

    void rootListsNoParent() {
        BrowserFixture f;
        // The root gets no '..' row; tmp is expected to exist under it.
        const QStringList list = scan(f, "/");
        QVERIFY(!list.isEmpty());
        QVERIFY(!list.contains(".."));
        QVERIFY(list.contains("tmp"));
    }

    void keepsTheFirst300_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("expectedCount");
        // The list holds at most 300 entries including '..', so 299 files fill it exactly and 300
        // or 350 files lose their tail beyond e299.
        QTest::newRow("299 files and ..") << 299 << 300;
        QTest::newRow("300 files and ..") << 300 << 300;
        QTest::newRow("350 files and ..") << 350 << 300;
    }
    void keepsTheFirst300() {
        QFETCH(int, files);
        QFETCH(int, expectedCount);
        BrowserFixture f;
        f.fillSlot(5, files);
        // With these in the folder the cap still keeps e001 to e299, since only listed names take
        // places.
        for (int i = 0; i < 500; ++i) // not listed, so not counted
            f.tree.file("slot5/n" + QByteArray::number(i) + ".txt");
        const QStringList list = scan(f, f.slotPath(5));
        QCOMPARE(list.size(), expectedCount);
        QCOMPARE(list.first(), "..");
        QCOMPARE(list.at(1), "e001.mp4");
        QCOMPARE(list.last(), "e299.mp4");
        // The last of the 300 entries shows on grid row 299.
        QVERIFY(f.browser.grid().cell(1, 299) != " ");
    }

    // Episode order is asked for in the settings file; without it the names keep today's order.
    void naturalOrderIsOptIn_data() {
        QTest::addColumn<QByteArray>("sortOrder");
        QTest::addColumn<QStringList>("expected");
        // Without the key the order compares character by character, ignoring case, so Ep 02 comes
        // before Ep 1, Ep 10 before Ep 2, and x 10 before x 2. The 'name' value gives the same
        // order.
        QTest::newRow("no key") << QByteArray()
                                << QStringList{"..",       "Ep 02.mp4", "Ep 1.mp4",  "Ep 10.mp4",
                                               "Ep 2.mp4", "ep 3.mp4",  "Season 10", "Season 9",
                                               "x 1.mp4",  "x 10.mp4",  "x 100.mp4", "x 101.mp4"};
        QTest::newRow("name") << QByteArray("name")
                              << QStringList{"..",       "Ep 02.mp4", "Ep 1.mp4",  "Ep 10.mp4",
                                             "Ep 2.mp4", "ep 3.mp4",  "Season 10", "Season 9",
                                             "x 1.mp4",  "x 10.mp4",  "x 100.mp4", "x 101.mp4"};
        // Natural order compares digit runs by value: Ep 1, then Ep 02 and Ep 2, then ep 3 and Ep
        // 10. Season 9 comes before Season 10, and x 1 to x 4 follow.
        QTest::newRow("natural") << QByteArray("natural")
                                 << QStringList{"..",       "Ep 1.mp4",  "Ep 02.mp4", "Ep 2.mp4",
                                                "ep 3.mp4", "Ep 10.mp4", "Season 9",  "Season 10",
                                                "x 1.mp4",  "x 2.mp4",   "x 3.mp4",   "x 4.mp4"};
    }
    void naturalOrderIsOptIn() {
        QFETCH(QByteArray, sortOrder);
        QFETCH(QStringList, expected);
        BrowserFixture f;
        for (const char* name : {"Ep 10.mp4", "Ep 2.mp4", "ep 3.mp4", "Ep 1.mp4", "Ep 02.mp4"})
            f.tree.file(QByteArray("slot2/") + name);
        f.tree.folder("slot2/Season 9");
        f.tree.folder("slot2/Season 10");
        // More than the list holds: the first 300 of the asked order are listed, in that order.
        for (int i = 1; i <= 400; ++i)
            f.tree.file("slot2/x " + QByteArray::number(i) + ".mp4");
        StartSettings settings = StartSettings(2).folder(f.slotPath(2)).slotFolder(2, f.slotPath(2));
        // The key is written only for rows that name an order, so the 'no key' row really has
        // none.
        if (!sortOrder.isEmpty()) settings.setting("sort_order", sortOrder);
        f.writeIni(settings.text());
        f.browser.start(f.environment());
        QVERIFY(f.settled());
        const QStringList list = f.browser.state().entryNames;
        QCOMPARE(list.size(), 300);
        QCOMPARE(list.mid(0, expected.size()), expected);
        // In natural order the 300 places go to '..', the five Ep files, the two Season folders
        // and x 1 to x 292: 1 + 5 + 2 + 292 = 300.
        if (sortOrder == "natural") QCOMPARE(list.last(), "x 292.mp4");
        QCOMPARE(f.browser.grid().cell(1, 1), expected.at(1));
    }

    void namesThatAreNotPlainText() {
        BrowserFixture f;
        const QByteArray invalid("bad\xff\xfe.mp4");
        const QByteArray newline("two\nlines.mp4");
        const QByteArray longName = QByteArray(251, 'x') + ".mp4"; // 255 bytes, the most a name may have
        // A character outside the Basic Multilingual Plane, which UTF-16 stores as a surrogate
        // pair.
        const QByteArray pair = QString::fromUtf8("\U0001F3B5 song.mp3").toUtf8();
        for (const QByteArray& name : {invalid, newline, longName, pair})
            f.tree.file("slot6/" + name);
        const QStringList list = scan(f, f.slotPath(6));
        // All four names are listed alongside '..'; none is dropped for its bytes.
        QCOMPARE(list.size(), 5);
        const MainState& s = f.browser.state();
        // Every name keeps its exact bytes beside the text shown, whatever the text became.
        for (const QByteArray& name : {invalid, newline, longName, pair})
            QVERIFY2(s.entryNameBytes.contains(name), name.constData());
        // Names that are valid UTF-8, including the one with a newline, show as their decoded
        // text.
        QVERIFY(list.contains(QString::fromUtf8(pair)));
        QVERIFY(list.contains(QString::fromUtf8(newline)));
        // The invalid name is found by its bytes, and its shown text is whatever QFile::decodeName
        // makes of them.
        QCOMPARE(list.at(int(s.entryNameBytes.indexOf(invalid))), QFile::decodeName(invalid));
    }
};

QTEST_GUILESS_MAIN(TestFolderScan)
#include "tst_FolderScan.moc"
