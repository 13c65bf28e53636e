/*
 * Checks the after_open setting on a browser started in slot 2. With the value next, in any letter
 * case, pressing Enter on a file that opens moves the selection to the entry after it. The last
 * entry, a folder, a failed open, any other value and no key at all leave the usual selection.
 * Each test sets the fake opener's result before pressing Enter, then reads the current folder,
 * the selection and the paths handed to the opener.
 */
#include "CoreFixture.h"

#include <QFile>
#include <QTest>

using namespace std::chrono_literals;

// Slot 2 lists "..", the folder Sub and the files e001.mp4 … e005.mp4, in that order.
class AfterOpenFixture : public CoreFixture {
  public:
    explicit AfterOpenFixture(const QByteArray& afterOpen) {
        tree.folder("slot2/Sub");
        fillSlot(2, 5);
        StartSettings settings = StartSettings(2).folder(slotPath(2)).slotFolder(2, slotPath(2));
        // A null array writes no after_open key, which the "no key" row relies on; an empty but
        // non-null array would write the key with an empty value.
        if (!afterOpen.isNull()) settings.setting("after_open", afterOpen);
        writeIni(settings.text());
        browser.start(environment());
        QVERIFY(settled());
    }
    void select(const QByteArray& name) {
        // Grid rows count from zero in the same order as entryNameBytes, so the index of the name
        // is its row.
        browser.grid().selectRow(int(browser.state().entryNameBytes.indexOf(name)));
    }
    QByteArray selectedName() const {
        // Gives "<no entry>" when the grid row lies outside the list, so a failed comparison shows
        // a readable value instead of an empty one.
        return browser.state().entryNameBytes.value(browser.grid().row(), "<no entry>");
    }
    // The path as the opener receives it, built from the tree's byte path and not from a decoded
    // QString.
    QByteArray pathOf(const QByteArray& name) const { return tree.pathBytes() + "/slot2/" + name; }
    // Enter, and whatever it set going has answered.
    bool enter() { return browser.take(Input::ofCharacter(u'\r')) && settled(); }
};

class TestAfterOpen : public QObject {
    Q_OBJECT
  private slots:
    void selectionAfterEnter_data() {
        QTest::addColumn<QByteArray>("afterOpen");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<FileOpener::Result>("result");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("selected");
        const auto started = FileOpener::Result::Started;
        QTest::newRow("a middle entry")
            << QByteArray("next") << QByteArray("e003.mp4") << started << "slot2" << QByteArray("e004.mp4");
        QTest::newRow("the last entry stays")
            << QByteArray("next") << QByteArray("e005.mp4") << started << "slot2" << QByteArray("e005.mp4");
        // Entering a folder lists it with ".." first, and that is what ends up selected whatever
        // after_open says.
        QTest::newRow("a folder is entered as always")
            << QByteArray("next") << QByteArray("Sub") << started << "slot2/Sub" << QByteArray("..");
        // Any result other than Started leaves the selection on the file that was opened.
        QTest::newRow("a file not found")
            << QByteArray("next") << QByteArray("e003.mp4") << FileOpener::Result::NotFound << "slot2"
            << QByteArray("e003.mp4");
        QTest::newRow("no application") << QByteArray("next") << QByteArray("e003.mp4")
                                        << FileOpener::Result::NoOpener << "slot2" << QByteArray("e003.mp4");
        QTest::newRow("NEXT") << QByteArray("NEXT") << QByteArray("e003.mp4") << started << "slot2"
                              << QByteArray("e004.mp4");
        QTest::newRow("Next") << QByteArray("Next") << QByteArray("e001.mp4") << started << "slot2"
                              << QByteArray("e002.mp4");
        // Only the word itself counts: "next entry" behaves like no key.
        QTest::newRow("another value") << QByteArray("next entry") << QByteArray("e003.mp4") << started
                                       << "slot2" << QByteArray("e003.mp4");
        QTest::newRow("no key") << QByteArray() << QByteArray("e003.mp4") << started << "slot2"
                                << QByteArray("e003.mp4");
    }
    void selectionAfterEnter() {
        QFETCH(QByteArray, afterOpen);
        QFETCH(QByteArray, entry);
        QFETCH(FileOpener::Result, result);
        QFETCH(QString, folder);
        QFETCH(QByteArray, selected);
        AfterOpenFixture f(afterOpen);
        // Set before Enter, so the fake opener answers this open with the chosen result.
        f.system.opener->result = result;
        f.select(entry);
        QVERIFY(f.enter());
        QCOMPARE(f.browser.state().currentFolder, f.tree.filePath(folder));
        QCOMPARE(f.selectedName(), selected);
        // Entering Sub is not an open, so the opener's list is checked only for files.
        if (entry != "Sub") QCOMPARE(f.system.opener->opened(), QByteArrayList{f.pathOf(entry)});
    }

    // Enter, Enter: one episode after the other.
    void enterAgainOpensTheNextFile() {
        AfterOpenFixture f("next");
        f.select("e002.mp4");
        f.enter();
        // The first Enter moved the selection to e003.mp4, so the second opens that file and moves
        // the selection on to e004.mp4.
        f.enter();
        QCOMPARE(f.system.opener->opened(), (QByteArrayList{f.pathOf("e002.mp4"), f.pathOf("e003.mp4")}));
        QCOMPARE(f.selectedName(), "e004.mp4");
    }

    // The application starts late on a slow share; the person has meanwhile moved on by hand, and the
    // selection stays where they put it.
    void aSelectionMovedMeanwhileStays() {
        AfterOpenFixture f("next");
        f.browser.setPatience(20ms, 60s);
        f.select("e003.mp4");
        // Calls on the slot 2 folder hang until releaseAll, so the open started by Enter cannot
        // answer yet.
        f.system.held->hold(QFile::encodeName(f.slotPath(2)));
        f.browser.take(Input::ofCharacter(u'\r'));
        // The key waits for the open's answer only as long as the patience.
        f.browser.take(Input::ofKey(VirtualKey::Up));
        // Polled, because Up is only handled once the patience for the open's answer has run out.
        QTRY_COMPARE(f.selectedName(), "e002.mp4");
        f.system.held->releaseAll();
        // Waits up to the same 60 s for the late open to log its line. The selection must then
        // still be where Up put it.
        QTRY_VERIFY_WITH_TIMEOUT(f.browser.log().lines().contains("e003.mp4 42"), 60000);
        QCOMPARE(f.selectedName(), "e002.mp4");
    }
};

QTEST_GUILESS_MAIN(TestAfterOpen)
#include "tst_AfterOpen.moc"
