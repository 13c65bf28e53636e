#include "CoreFixture.h"

#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

const QByteArray kHeader = "Selvora opened files 1\n";

} // namespace

// Slot 2 lists "..", five files e001.mp4 … e005.mp4, names that are not plain text, and a folder.
class MarksFixture : public CoreFixture {
  public:
    MarksFixture() {
        fillSlot(2, 5);
        for (const QByteArray& name : oddNames())
            tree.file("slot2/" + name);
        tree.folder("slot2/Sub");
        writeIni(StartSettings(2).folder(slotPath(2)).slotFolder(2, slotPath(2)).text());
    }
    static QByteArrayList oddNames() { return {"odd\xFF.mp4", "line\nbreak.mp4", "back\\slash.mp4"}; }
    QByteArray pathOf(const QByteArray& name) const { return tree.pathBytes() + "/slot2/" + name; }
    int rowOf(const Browser& b, const QByteArray& name) const {
        return int(b.state().entryNameBytes.indexOf(name));
    }
    void open(const QByteArray& name) {
        browser.grid().selectRow(rowOf(browser, name));
        browser.openSelected();
        QVERIFY(settled());
    }
    QByteArray stored() const { return system.openedMarksFile->stored(); }
    void store(const QByteArray& bytes) { system.openedMarksFile->store(bytes); }
    // The rows the list marks, by name.
    QByteArrayList markedNames(const Browser& b) const {
        QByteArrayList names;
        for (int row = 0; row < EntryGrid::kRows; ++row) {
            if (b.grid().opened(row)) names.append(b.state().entryNameBytes.value(row, "<no entry>"));
            if (b.state().entryOpened.value(row) != b.grid().opened(row))
                names.append("<state and grid differ>");
        }
        return names;
    }
    // A second run of the program over the same files, as after a restart.
    struct Restarted {
        explicit Restarted(MarksFixture& f)
            : browser(f.system.folders, f.system.opener, f.system.remover, f.system.settingsFile) {
            browser.setOpenedMarksFile(f.system.openedMarksFile);
            browser.start(f.environment());
            QVERIFY(QTest::qWaitFor([this] { return browser.isSettled(); }, 20000));
        }
        Browser browser;
    };
};

class TestOpenedMarks : public QObject {
    Q_OBJECT
  private slots:
    // Only a file an application was started for counts as opened.
    void openingMarksTheEntry_data() {
        QTest::addColumn<FileOpener::Result>("result");
        QTest::addColumn<bool>("marked");
        QTest::newRow("started") << FileOpener::Result::Started << true;
        QTest::newRow("not found") << FileOpener::Result::NotFound << false;
        QTest::newRow("no opener") << FileOpener::Result::NoOpener << false;
    }
    void openingMarksTheEntry() {
        QFETCH(FileOpener::Result, result);
        QFETCH(bool, marked);
        MarksFixture f;
        f.browser.start(f.environment());
        QVERIFY(f.settled());
        QVERIFY(f.markedNames(f.browser).isEmpty());
        f.system.opener->result = result;
        f.open("e003.mp4");
        QCOMPARE(f.system.opener->opened(), QByteArrayList{f.pathOf("e003.mp4")});
        QCOMPARE(f.markedNames(f.browser), marked ? QByteArrayList{"e003.mp4"} : QByteArrayList{});
        QCOMPARE(f.stored(), marked ? kHeader + f.pathOf("e003.mp4") + '\0' : QByteArray());
    }

    void enteringAFolderMarksNothing() {
        MarksFixture f;
        f.browser.start(f.environment());
        QVERIFY(f.settled());
        f.open("Sub");
        f.open("..");
        QVERIFY(f.markedNames(f.browser).isEmpty());
        QVERIFY(f.stored().isNull());
    }

    // The mark belongs to the file's path: it comes back with its folder, after a restart too, and a file of
    // the same name elsewhere is not marked.
    void marksSurviveARestart() {
        MarksFixture f;
        f.fillSlot(3, 5);
        f.browser.start(f.environment());
        QVERIFY(f.settled());
        const QByteArrayList opened = QByteArrayList{"e002.mp4"} + MarksFixture::oddNames();
        for (const QByteArray& name : opened)
            f.open(name);
        f.browser.switchSlot(3);
        QVERIFY(f.settled());
        QVERIFY(f.markedNames(f.browser).isEmpty());
        f.browser.switchSlot(2);
        QVERIFY(f.settled());
        QCOMPARE(f.markedNames(f.browser).size(), opened.size());
        f.browser.saveOnExit();

        MarksFixture::Restarted again(f);
        QByteArrayList marked = f.markedNames(again.browser);
        QByteArrayList expected = opened;
        std::sort(marked.begin(), marked.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(marked, expected);
        // Each path as its exact bytes, oldest first.
        QByteArray stored = kHeader;
        for (const QByteArray& name : opened)
            stored += f.pathOf(name) + '\0';
        QCOMPARE(f.stored(), stored);
    }

    // A write of the list waits on a disk that hangs. The marks show at once all the same; the opens made
    // meanwhile leave only the newest list, written once the first write returns.
    void writesComeOneAtATimeNewestLast() {
        MarksFixture f;
        QVERIFY(f.started(f.environment()));
        f.system.held->hold(MemoryOpenedMarksFile::kFolder);
        const QByteArrayList names = {"e001.mp4", "e002.mp4", "e003.mp4"};
        for (const QByteArray& name : names) {
            f.browser.grid().selectRow(f.rowOf(f.browser, name));
            f.browser.openSelected();
            QTRY_VERIFY(f.markedNames(f.browser).contains(name));
            if (name == names.first()) QTRY_COMPARE(f.system.held->waiting(), 1);
        }
        QVERIFY(!f.browser.isSettled());
        QCOMPARE(f.system.held->waiting(), 1);
        f.system.held->releaseAll();
        QVERIFY(f.settled());
        QByteArray newest = kHeader;
        for (const QByteArray& name : names)
            newest += f.pathOf(name) + '\0';
        QCOMPARE(f.system.openedMarksFile->writes(),
                 (QByteArrayList{kHeader + f.pathOf(names.first()) + '\0', newest}));
        QCOMPARE(f.stored(), newest);
    }

    // At the end a write still out is waited for, with the newest list after it; one whose disk hangs past
    // the limit is left to the process's end, and the log says so.
    void theEndFinishesTheLastWrite_data() {
        QTest::addColumn<bool>("diskAnswers");
        QTest::newRow("the disk answers") << true;
        QTest::newRow("the disk hangs") << false;
    }
    void theEndFinishesTheLastWrite() {
        QFETCH(bool, diskAnswers);
        MarksFixture f;
        QVERIFY(f.started(f.environment()));
        f.system.held->hold(MemoryOpenedMarksFile::kFolder);
        for (const QByteArray& name : {QByteArray("e001.mp4"), QByteArray("e002.mp4")}) {
            f.browser.grid().selectRow(f.rowOf(f.browser, name));
            f.browser.openSelected();
            QTRY_VERIFY(f.markedNames(f.browser).contains(name));
        }
        QTRY_COMPARE(f.system.held->waiting(), 1);
        // The disk comes back while the end waits for it.
        if (diskAnswers) QTimer::singleShot(0, [&f] { f.system.held->releaseAll(); });
        f.browser.saveOnExit(diskAnswers ? 20s : 50ms);
        const QByteArray newest = kHeader + f.pathOf("e001.mp4") + '\0' + f.pathOf("e002.mp4") + '\0';
        QCOMPARE(f.browser.waitsOnFileSystem(), !diskAnswers);
        QCOMPARE(f.browser.log().lines().filter("opened files was not written").size(), diskAnswers ? 0 : 1);
        if (diskAnswers)
            QCOMPARE(f.stored(), newest);
        else
            QVERIFY(f.stored().isNull());
    }

    void theBoundDropsTheOldest() {
        OpenedMarks marks(3);
        for (const char* path : {"/a", "/b", "/c", "/d"})
            marks.add(path);
        QCOMPARE(marks.paths(), (QByteArrayList{"/b", "/c", "/d"}));
        QVERIFY(!marks.contains("/a"));
        // Opening a file again makes it the newest, so the next one to fall off is another.
        marks.add("/b");
        marks.add("/e");
        QCOMPARE(marks.paths(), (QByteArrayList{"/d", "/b", "/e"}));

        // A stored list longer than the bound keeps its newest.
        OpenedMarks fewer(2);
        QVERIFY(fewer.restore(marks.toStored()));
        QCOMPARE(fewer.paths(), (QByteArrayList{"/b", "/e"}));
    }

    // With the list full, the program's own bound drops the oldest file as a new one is opened.
    void theProgramKeepsTheLastTenThousand() {
        MarksFixture f;
        OpenedMarks full;
        for (int i = 0; i < OpenedMarks::kKept; ++i)
            full.add("/elsewhere/" + QByteArray::number(i) + ".mp4");
        full.add(f.pathOf("e001.mp4"));
        f.store(full.toStored());
        f.browser.start(f.environment());
        QVERIFY(f.settled());
        QCOMPARE(f.markedNames(f.browser), QByteArrayList{"e001.mp4"});
        f.open("e004.mp4");
        OpenedMarks after;
        QVERIFY(after.restore(f.stored()));
        QCOMPARE(after.size(), OpenedMarks::kKept);
        QCOMPARE(after.paths().first(), "/elsewhere/2.mp4");
        QCOMPARE(after.paths().last(), f.pathOf("e004.mp4"));
    }

    // A marks file that is not exactly what the program writes gives no marks at all; the start goes on with
    // its settings, and the next open writes a sound file.
    void aDamagedOrUnreadableFileStartsClean_data() {
        QTest::addColumn<QByteArray>("content");
        const QByteArray path = "/selvora-test/slot2/e001.mp4";
        QTest::newRow("no header") << path + '\0';
        QTest::newRow("another version") << "Selvora opened files 2\n" + path + '\0';
        QTest::newRow("cut short") << kHeader + path + '\0' + "/selvora-test/slot2/e0";
        QTest::newRow("a relative path") << kHeader + path + '\0' + "e002.mp4" + '\0';
        QTest::newRow("an empty path") << kHeader + path + '\0' + '\0';
        QTest::newRow("noise") << QByteArray("\x7F"
                                             "ELF\x02\x01\x01\0\0\0",
                                             10);
        QTest::newRow("unreadable") << QByteArray();
    }
    void aDamagedOrUnreadableFileStartsClean() {
        QFETCH(QByteArray, content);
        MarksFixture f;
        const bool unreadable = content.isEmpty();
        if (unreadable)
            f.system.openedMarksFile->makeUnreadable();
        else
            f.store(content);
        QVERIFY(!f.browser.start(f.environment()));
        QVERIFY(f.settled());
        QCOMPARE(f.browser.state().currentSlot, 2);
        QCOMPARE(f.browser.state().currentFolder, f.slotPath(2));
        QVERIFY(f.markedNames(f.browser).isEmpty());

        f.open("e002.mp4");
        QCOMPARE(f.markedNames(f.browser), QByteArrayList{"e002.mp4"});
        QCOMPARE(f.stored(), unreadable ? QByteArray() : kHeader + f.pathOf("e002.mp4") + '\0');
    }

    // Only the copy that holds the instance lock clears what a crashed write left behind.
    void leftoversAreClearedByTheRunningCopyOnly() {
        MarksFixture f;
        StartupEnvironment second = f.environment();
        second.anotherCopyRunning = true;
        QVERIFY(f.browser.start(second));
        QVERIFY(f.settled());
        QCOMPARE(f.system.openedMarksFile->leftoverSweeps, 0);
        MarksFixture g;
        g.browser.start(g.environment());
        QVERIFY(g.settled());
        QCOMPARE(g.system.openedMarksFile->leftoverSweeps, 1);
    }
};

QTEST_GUILESS_MAIN(TestOpenedMarks)
#include "tst_OpenedMarks.moc"
