/*
 * Checks what the browser does with an item dropped on its window. Each test builds a DropFixture,
 * hands a path to takeDroppedItem and waits with settled. It then compares the log lines written
 * since start and the resulting state. The folder the drop resolves to replaces the current slot's
 * folder. The tests check that the selection, the other slots and the saved settings behave as
 * expected around that change.
 */
#include "CoreFixture.h"

#include <QTest>

// Slot 2 lists 20 files with entry 15 selected; slots 3 and 4 hold other folders.
class DropFixture : public CoreFixture {
  public:
    DropFixture() {
        fillSlot(2, 20);
        fillSlot(3, 5);
        tree.folder("slot3/My.Videos");
        tree.file("slot3/My.Videos/a.mp4");
        // Starts on slot 2 at entry 15, with both the current folder and slot 2's table entry set
        // to slot 2's path, so a drop has a known folder to replace.
        writeIni(StartSettings(2, 15).folder(slotPath(2)).slotFolder(2, slotPath(2)).text());
        browser.start(environment());
        QVERIFY(settled());
        // Lines written during start are counted here so that reported() returns only what later
        // calls add.
        startLog = int(browser.log().lines().size());
    }
    QStringList reported() const { return browser.log().lines().mid(startLog); }
    int startLog = 0;
};

class TestDropOnWindow : public QObject {
    Q_OBJECT
  private slots:
    void pointsTheSlotAtTheDroppedFolder_data() {
        QTest::addColumn<QString>("item");      // relative to the tree
        QTest::addColumn<QString>("folder");    // relative to the tree
        QTest::addColumn<QStringList>("lines"); // with %1 for the tree's path
        // Each row gives the dropped item and the expected folder, both relative to the tree; a
        // folder row expects one log line only.
        QTest::newRow("a folder") << "slot3"
                                  << "slot3" << QStringList{"Drop folder : %1/slot3"};
        // A file row logs the drop together with the folder it maps to, then a second line holding
        // that folder alone.
        QTest::newRow("a file stands for its folder")
            << "slot3/e002.mp4"
            << "slot3" << QStringList{"Drop file : %1/slot3/e002.mp4-> %1/slot3", "%1/slot3"};
        // The name decides, not the disk: My.Videos is a real folder, but the dot makes it handled
        // like a file, so its parent is taken.
        QTest::newRow("a folder with a dot counts as a file")
            << "slot3/My.Videos"
            << "slot3" << QStringList{"Drop file : %1/slot3/My.Videos-> %1/slot3", "%1/slot3"};
        // README is a real file, made at the start of the test, but with no dot it is taken as the
        // folder itself.
        QTest::newRow("a file without extension counts as a folder")
            << "slot4/README"
            << "slot4/README" << QStringList{"Drop folder : %1/slot4/README"};
        // gone does not exist in the tree, yet the name alone still maps it to its parent gone.
        QTest::newRow("an item that no longer exists")
            << "gone/clip.mp4"
            << "gone" << QStringList{"Drop file : %1/gone/clip.mp4-> %1/gone", "%1/gone"};
    }
    void pointsTheSlotAtTheDroppedFolder() {
        QFETCH(QString, item);
        QFETCH(QString, folder);
        QFETCH(QStringList, lines);
        DropFixture f;
        // Made per test rather than in the fixture, so the README row drops an existing file.
        f.tree.file("slot4/README");
        const auto inTree = [&](const QString& relative) { return f.tree.path() + u'/' + relative; };
        f.browser.takeDroppedItem(inTree(item));
        QVERIFY(f.settled());
        // Fills %1 with the tree's path so the expected lines match the absolute paths the browser
        // logs.
        for (QString& line : lines)
            line = line.arg(f.tree.path());
        QCOMPARE(f.reported(), lines);
        const MainState& s = f.browser.state();
        QCOMPARE(s.currentFolder, inTree(folder));
        QCOMPARE(s.slotFolders[2], inTree(folder));
        QCOMPARE(f.browser.folderLabelCaption(), inTree(folder));
        // The button caption is the slot number after two spaces, here slot 2.
        QCOMPARE(f.browser.folderButtonCaption(), "  2");
        // What was selected stays selected, also where the new folder has no entry there.
        QCOMPARE(s.currentSlot, 2);
        // Entry 15 sits on grid row 14 because rows count from zero; the number stays even when
        // the new folder lists fewer entries.
        QCOMPARE(f.browser.currentEntryNo(), 15);
        QCOMPARE(f.browser.grid().row(), 14);
        // Slot 3 keeps its entry number and folder: the drop touches only the current slot.
        QCOMPARE(s.slotEntryNo[3], 3);
        QCOMPARE(s.slotFolders[3], f.slotPath(3));
        // Column 1 of row 0 shows the first name when the new folder lists anything, and a single
        // space when it lists nothing.
        QCOMPARE(f.browser.grid().cell(1, 0), s.entryCount > 0 ? s.entryNames.first() : " ");
    }

    void theRootIsKeptWhole() {
        DropFixture f;
        // A file directly under the root maps to / itself, not to an empty path, so the root is
        // listed.
        f.browser.takeDroppedItem("/clip.mp4");
        QVERIFY(f.settled());
        QCOMPARE(f.reported(), (QStringList{"Drop file : /clip.mp4-> /", "/"}));
        QCOMPARE(f.browser.state().currentFolder, "/");
        QVERIFY(f.browser.state().entryCount > 0);
    }

    void theDroppedFolderIsSavedAndRestored() {
        DropFixture f;
        f.browser.takeDroppedItem(f.slotPath(3));
        QVERIFY(f.settled());
        // saveOnExit writes the settings, and a second fixture started from those bytes must come
        // back on the dropped folder.
        f.browser.saveOnExit();
        CoreFixture again;
        again.writeIni(f.iniBytes());
        again.browser.start(again.environment());
        QVERIFY(again.settled());
        QCOMPARE(again.browser.state().slotFolders[2], f.slotPath(3));
        QCOMPARE(again.browser.state().currentFolder, f.slotPath(3));
    }
};

QTEST_GUILESS_MAIN(TestDropOnWindow)
#include "tst_DropOnWindow.moc"
