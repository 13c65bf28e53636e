/*
 * Drives a Browser started on slot 2 over a generated folder and checks where the paging buttons,
 * arrow keys, the "#" toggle, digits and media keys leave the selected row, the top row and the
 * current slot. It also checks what Enter, space, "(" and Delete do. Each test builds a fresh
 * KeyFixture, sets the starting rows with place() or selectRow, and sends the command through
 * press() or a Browser paging call. Only then does it read the grid, the state, the log and the
 * fake opener. Whenever the row moves, the number reported through selectedEntryChanged must be
 * the new row plus one.
 */
#include "CoreFixture.h"

#include <QTest>

Q_DECLARE_METATYPE(VirtualKey)
Q_DECLARE_METATYPE(FileOpener::Result)

namespace {

// A key stroke as the window delivers it: a key code, a character, or both.
struct Stroke {
    // None means the stroke carries no key code, only its character, as the "#" and digit strokes
    // do.
    VirtualKey key = VirtualKey::None;
    // A default QChar stands for a stroke that types no character, as the arrow and media keys
    // here.
    QChar character;
    bool ctrl = false;
};

// Builds the Input from code and ctrl, then sets the character separately so that a stroke may
// carry either or both. The wait on isSettled makes callers read the state only after the
// command's work is done. On a 20 s timeout, QVERIFY fails the test but returns only from this
// helper, so the caller's own checks still run.
void press(Browser& browser, const Stroke& stroke) {
    Input input = Input::ofKey(stroke.key, stroke.ctrl);
    input.character = stroke.character;
    browser.take(input);
    QVERIFY(QTest::qWaitFor([&browser] { return browser.isSettled(); }, 20000));
}

} // namespace

Q_DECLARE_METATYPE(Stroke)

// Starts on slot 2 with `files` files (plus ".."), from a given row and top row.
class KeyFixture : public CoreFixture {
  public:
    // The default of 299 files gives 300 rows counting "..". The connection is made only after
    // start-up has settled, so told holds no selection changes from loading the folder.
    explicit KeyFixture(int files = 299) {
        fillSlot(2, files);
        writeIni(StartSettings(2).folder(slotPath(2)).slotFolder(2, slotPath(2)).text());
        browser.start(environment());
        QVERIFY(settled());
        QObject::connect(&browser, &Browser::selectedEntryChanged,
                         [this] { told.append(browser.currentEntryNo()); });
    }
    // Sets the top row before selecting, then empties told so that it holds only the reports
    // caused by the command under test.
    void place(int row, int top) {
        browser.grid().setTopRow(top);
        browser.grid().selectRow(row);
        told.clear();
    }
    // The entry number the browser gave whoever it told that the selection moved, as they read it then.
    QList<int> told;
};

class TestKeyCommands : public QObject {
    Q_OBJECT
  private slots:
    // Where each paging command leaves the selection, from every kind of starting row.
    void resultingMoves_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // With 300 entries the last row is 299. Each case names the row the command must end on:
        // page forward from 150 goes to 160 and from 289 stops at 299, and ctrl+left from 50 goes
        // to 41.
        const QList<std::tuple<const char*, bool, int, int>> cases = {
            {"page forward button", false, 0, 10},
            {"page forward button", false, 150, 160},
            {"page forward button", false, 289, 299},
            {"page forward button", false, 290, 291},
            {"page forward button", false, 291, 291},
            {"page forward button", false, 299, 299},
            {"page back button", false, 11, 1},
            {"page back button", false, 299, 289},
            {"page back button", false, 10, 10},
            {"page back button", false, 0, 0},
            {"left", false, 10, 0},
            {"left", false, 299, 289},
            {"left", false, 9, 8},
            {"left", false, 1, 0},
            {"left", false, 0, 0},
            {"right", false, 0, 10},
            {"right", false, 289, 299},
            {"right", false, 290, 299},
            {"right", false, 291, 292},
            {"right", false, 298, 299},
            {"right", false, 299, 299},
            {"left", true, 50, 41},
            {"right", true, 50, 59},
            {"left", true, 5, 5},
        };
        // Row names read like "ctrl left from 50", so a failure shows the command, the modifier
        // and the start.
        for (const auto& [command, ctrl, from, to] : cases)
            QTest::addRow("%s%s from %d", ctrl ? "ctrl " : "", command, from)
                << command << ctrl << from << to;
    }
    void resultingMoves() {
        QFETCH(QString, command);
        QFETCH(bool, ctrl);
        QFETCH(int, from);
        QFETCH(int, to);
        KeyFixture f;
        // Starts with the top row four above the selection, clamped at 0: from 150 the top is 146,
        // and from 2 it is 0.
        f.place(from, qMax(0, from - 4));
        if (command == "page forward button")
            f.browser.pageForward();
        else if (command == "page back button")
            f.browser.pageBack();
        else
            press(f.browser, {command == "left" ? VirtualKey::Left : VirtualKey::Right, {}, ctrl});
        QCOMPARE(f.browser.grid().row(), to);
        // Checked only when the row moved: with no move, told may be empty, and last() needs a
        // non-empty list.
        if (to != from) QCOMPARE(f.told.last(), to + 1);
        // The selected row is always in view.
        QVERIFY(f.browser.grid().topRow() <= to && to <= f.browser.grid().lastVisibleRow());
    }

    void toggleTopBottom_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("top");
        // The folder also lists "..", so the entry count is files + 1.
        QTest::newRow("30 entries from the top") << 29 << 0 << 29 << 19;
        QTest::newRow("30 entries from the end") << 29 << 29 << 0 << 0;
        QTest::newRow("30 entries from just below half") << 29 << 14 << 29 << 19;
        QTest::newRow("30 entries from half") << 29 << 15 << 0 << 0;
        QTest::newRow("5 entries from row 2") << 4 << 2 << 0 << 0;
        QTest::newRow("5 entries from row 1") << 4 << 1 << 4 << 0;
        QTest::newRow("1 entry") << 0 << 0 << 0 << 0;
        QTest::newRow("11 entries") << 10 << 0 << 10 << 0;
        // 12 entries end with top 1 where 11 entries keep top 0, so the last row is shown with ten
        // rows above it, as 30 entries put the top at 19.
        QTest::newRow("12 entries") << 11 << 0 << 11 << 1;
        QTest::newRow("300 entries") << 299 << 0 << 299 << 289;
        // Row 200 lies below the 30 entries, yet the toggle still goes to row 0.
        QTest::newRow("from an empty row below the entries") << 29 << 200 << 0 << 0;
    }
    void toggleTopBottom() {
        QFETCH(int, files);
        QFETCH(int, from);
        QFETCH(int, row);
        QFETCH(int, top);
        KeyFixture f(files);
        // Top row three above the start, clamped at 0.
        f.place(from, qMax(0, from - 3));
        // Only the "#" character is sent, with no key code.
        press(f.browser, {VirtualKey::None, u'#'});
        QCOMPARE(f.browser.grid().row(), row);
        QCOMPARE(f.browser.grid().topRow(), top);
        if (row != from) QCOMPARE(f.told.last(), row + 1);
    }

    void toggleInAFolderWithoutEntriesDoesNothing() {
        KeyFixture f(20);
        // Points slot 3 at a path that does not exist in the tree, so switching to it gives an
        // empty folder.
        f.browser.state().slotFolders[3] = f.tree.filePath("missing");
        f.browser.switchSlot(3);
        QVERIFY(f.settled());
        QCOMPARE(f.browser.state().entryCount, 0);
        // With no entries, the toggle must neither move the row nor scroll.
        press(f.browser, {VirtualKey::None, u'#'});
        QCOMPARE(f.browser.grid().row(), 2);
        QCOMPARE(f.browser.grid().topRow(), 0);
    }

    // Three media-next presses step slot 7 to 10, one slot each. Media-previous on slot 1 stays on
    // slot 1.
    void digitsAndMediaKeysSwitchSlots() {
        KeyFixture f(20);
        press(f.browser, {VirtualKey::None, u'7'});
        QCOMPARE(f.browser.state().currentSlot, 7);
        press(f.browser, {VirtualKey::MediaNext, {}});
        press(f.browser, {VirtualKey::MediaNext, {}});
        press(f.browser, {VirtualKey::MediaNext, {}});
        QCOMPARE(f.browser.state().currentSlot, 10);
        press(f.browser, {VirtualKey::None, u'1'});
        press(f.browser, {VirtualKey::MediaPrevious, {}});
        QCOMPARE(f.browser.state().currentSlot, 1);
        press(f.browser, {VirtualKey::None, u'0'}); // the Folder Edit dialog's key switches nothing
        QCOMPARE(f.browser.state().currentSlot, 1);
    }

    // Enter, space and "(" act only where the selected row holds an entry; Delete leaves the test to the
    // delete itself, which finds nothing to delete there.
    void keysOnARowWithoutEntry_data() {
        QTest::addColumn<Stroke>("stroke");
        // Return and space arrive as characters only; Delete arrives as a key code only.
        QTest::newRow("return") << Stroke{VirtualKey::None, u'\r'};
        QTest::newRow("space") << Stroke{VirtualKey::None, u' '};
        QTest::newRow("(") << Stroke{VirtualKey::None, u'('};
        QTest::newRow("delete") << Stroke{VirtualKey::Delete, {}};
    }
    void keysOnARowWithoutEntry() {
        QFETCH(Stroke, stroke);
        KeyFixture f(5);
        // Row 20 lies past the six rows that 5 files plus ".." fill.
        f.browser.grid().selectRow(20);
        // The log is copied before the stroke so that any new line makes the comparison fail. The
        // folder must stay slot 2's, no delete dialog may show and the opener gets nothing.
        const QStringList log = f.browser.log().lines();
        press(f.browser, stroke);
        QCOMPARE(f.browser.grid().row(), 20);
        QCOMPARE(f.browser.state().currentFolder, f.slotPath(2));
        QCOMPARE(f.browser.log().lines(), log);
        QVERIFY(f.dialogs.shownDeletes.isEmpty());
        QVERIFY(f.system.opener->opened().isEmpty());
    }

    // Enter and space hand the selected file to the opener by its path, and the log names the entry with the
    // opener's result as a number.
    void openKeysHandTheFileOn_data() {
        QTest::addColumn<QChar>("character");
        QTest::addColumn<FileOpener::Result>("result");
        QTest::addColumn<QString>("line");
        QTest::newRow("return, started") << QChar(u'\r') << FileOpener::Result::Started << "e003.mp4 42";
        QTest::newRow("space, started") << QChar(u' ') << FileOpener::Result::Started << "e003.mp4 42";
        QTest::newRow("return, no opener") << QChar(u'\r') << FileOpener::Result::NoOpener << "e003.mp4 31";
        QTest::newRow("return, gone") << QChar(u'\r') << FileOpener::Result::NotFound << "e003.mp4 2";
    }
    void openKeysHandTheFileOn() {
        QFETCH(QChar, character);
        QFETCH(FileOpener::Result, result);
        QFETCH(QString, line);
        KeyFixture f(5);
        // The fake opener answers with the preset result, whatever file it is given.
        f.system.opener->result = result;
        f.browser.grid().selectRow(3);
        press(f.browser, {VirtualKey::None, character});
        // Row 3 must be the file e003.mp4, and the opener must receive its full path as bytes
        // under slot2. The last log line must pair that name with the number the data row gives
        // for the result.
        QCOMPARE(f.system.opener->opened(), QByteArrayList{f.tree.pathBytes() + "/slot2/e003.mp4"});
        QCOMPARE(f.browser.log().lines().last(), line);
    }
};

QTEST_GUILESS_MAIN(TestKeyCommands)
#include "tst_KeyCommands.moc"
