/*
 * Drives DeleteConfirmation, an OK/Cancel question with a folder and a file caption, through the
 * calls the window makes. prepare sets the captions and resets the question, and take feeds key
 * input and reports whether it was used. focusReceived reports the focus reaching a button by
 * other means, while press and closeRequested answer by pointer. Signal spies record focusChanged
 * with the new button, finished with the answer, and captionsChanged. The rows expect the bin
 * marker to show while OK has the focus and the exit marker while Cancel has it.
 */
#include "core/input/Input.h"
#include "core/screens/DeleteConfirmation.h"

#include <QSignalSpy>
#include <QTest>

// The metatype lets VirtualKey serve as a test data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(VirtualKey)

using Button = DeleteConfirmation::Button;
using Result = DeleteConfirmation::Result;

namespace {

// One key press of a sequence: the key and whether Shift is held with it.
struct Press {
    VirtualKey key;
    bool shift;
};

// Key sequences are written as words, e.g. "Right Right Return"; "ShiftTab" is Tab with Shift held,
// "PadBack" a game controller's "back".
QList<Press> pressesOf(const QString& sequence) {
    // Built once and shared by every call; each word maps to a key and its Shift state.
    static const QHash<QString, Press> names = {
        {"Right", {VirtualKey::Right, false}},     {"Left", {VirtualKey::Left, false}},
        {"Up", {VirtualKey::Up, false}},           {"Down", {VirtualKey::Down, false}},
        {"Tab", {VirtualKey::Tab, false}},         {"ShiftTab", {VirtualKey::Tab, true}},
        {"ShiftRight", {VirtualKey::Right, true}}, {"Return", {VirtualKey::Return, false}},
        {"Escape", {VirtualKey::Escape, false}},   {"ShiftReturn", {VirtualKey::Return, true}},
        {"Space", {VirtualKey::Space, false}},     {"PadBack", {VirtualKey::Back, false}},
    };
    QList<Press> presses;
    // Empty parts are skipped, so extra spaces in a sequence never reach the lookup as an empty
    // word.
    for (const QString& word : sequence.split(u' ', Qt::SkipEmptyParts)) {
        // An unknown word stops the run at once, so a mistyped sequence cannot pass as fewer
        // presses.
        if (!names.contains(word)) qFatal("unknown key word %s", qPrintable(word));
        presses.append(names.value(word));
    }
    return presses;
}

} // namespace

class TestDeleteConfirmation : public QObject {
    Q_OBJECT
  private slots:
    // A dialog that was never prepared starts with no answer, empty captions and the focus on OK.
    void startsOnOK() {
        DeleteConfirmation dialog;
        QCOMPARE(dialog.focus(), Button::OK);
        QVERIFY(dialog.binMarkerVisible());
        QVERIFY(!dialog.exitMarkerVisible());
        QCOMPARE(dialog.result(), Result::None);
        QCOMPARE(dialog.folderCaption(), QString());
        QCOMPARE(dialog.fileCaption(), QString());
    }

    // From a fresh question, the keys pressed in turn: where the focus ends, which marker shows, the answer,
    // and how many times the focus moved.
    void keys_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<Button>("focus");
        QTest::addColumn<bool>("bin");
        QTest::addColumn<bool>("exit");
        QTest::addColumn<Result>("result");
        QTest::addColumn<int>("moves");
        // With only two buttons every step, in either direction, toggles between OK and Cancel, so
        // moves counts each press that changes the focus.
        QTest::newRow("right") << "Right" << Button::Cancel << false << true << Result::None << 1;
        QTest::newRow("down") << "Down" << Button::Cancel << false << true << Result::None << 1;
        QTest::newRow("left wraps to the last")
            << "Left" << Button::Cancel << false << true << Result::None << 1;
        QTest::newRow("up wraps to the last") << "Up" << Button::Cancel << false << true << Result::None << 1;
        QTest::newRow("right past the last wraps to the first")
            << "Right Right" << Button::OK << true << false << Result::None << 2;
        QTest::newRow("right then left") << "Right Left" << Button::OK << true << false << Result::None << 2;
        QTest::newRow("down then up") << "Down Up" << Button::OK << true << false << Result::None << 2;
        QTest::newRow("three steps") << "Down Right Down" << Button::Cancel << false << true << Result::None
                                     << 3;
        QTest::newRow("shift does not turn an arrow round")
            << "ShiftRight" << Button::Cancel << false << true << Result::None << 1;
        QTest::newRow("tab") << "Tab" << Button::Cancel << false << true << Result::None << 1;
        QTest::newRow("tab twice") << "Tab Tab" << Button::OK << true << false << Result::None << 2;
        QTest::newRow("shift tab wraps back")
            << "ShiftTab" << Button::Cancel << false << true << Result::None << 1;
        QTest::newRow("tab then shift tab")
            << "Tab ShiftTab" << Button::OK << true << false << Result::None << 2;
        // Answering emits no focus change, so moves counts only the steps before the answer;
        // Return and Space answer with the focused button, while Escape and the pad's back cancel
        // wherever the focus stands.
        QTest::newRow("enter on OK") << "Return" << Button::OK << true << false << Result::OK << 0;
        QTest::newRow("shift enter is enter")
            << "ShiftReturn" << Button::OK << true << false << Result::OK << 0;
        QTest::newRow("enter on cancel")
            << "Right Return" << Button::Cancel << false << true << Result::Cancel << 1;
        QTest::newRow("enter after going round")
            << "Right Right Return" << Button::OK << true << false << Result::OK << 2;
        QTest::newRow("enter after wrapping back")
            << "Up Return" << Button::Cancel << false << true << Result::Cancel << 1;
        QTest::newRow("escape on OK") << "Escape" << Button::OK << true << false << Result::Cancel << 0;
        QTest::newRow("space on cancel")
            << "Right Space" << Button::Cancel << false << true << Result::Cancel << 1;
        QTest::newRow("space on OK") << "Space" << Button::OK << true << false << Result::OK << 0;
        QTest::newRow("the pad's back on OK")
            << "PadBack" << Button::OK << true << false << Result::Cancel << 0;
        QTest::newRow("escape on cancel")
            << "Left Escape" << Button::Cancel << false << true << Result::Cancel << 1;
    }
    void keys() {
        QFETCH(QString, keys);
        QFETCH(Button, focus);
        QFETCH(bool, bin);
        QFETCH(bool, exit);
        QFETCH(Result, result);
        QFETCH(int, moves);
        DeleteConfirmation dialog;
        // The spies attach after prepare, so any signal prepare itself emits is not counted.
        dialog.prepare("/home/user/Videos", "clip.mp4");
        QSignalSpy focusSpy(&dialog, &DeleteConfirmation::focusChanged);
        QSignalSpy finishedSpy(&dialog, &DeleteConfirmation::finished);
        for (const Press& press : pressesOf(keys))
            QVERIFY(dialog.take(Input::ofKey(press.key, false, press.shift)));
        QCOMPARE(dialog.focus(), focus);
        QCOMPARE(dialog.binMarkerVisible(), bin);
        QCOMPARE(dialog.exitMarkerVisible(), exit);
        QCOMPARE(dialog.result(), result);
        QCOMPARE(focusSpy.count(), moves);
        // The last focus signal carries the button the focus ended on.
        if (moves > 0) QCOMPARE(focusSpy.last().at(0).value<Button>(), focus);
        // An answer is reported exactly once, and presses that only move the focus report none.
        QCOMPARE(finishedSpy.count(), result == Result::None ? 0 : 1);
        if (result != Result::None) QCOMPARE(finishedSpy.first().at(0).value<Result>(), result);
    }

    // Keys the dialog has no use for leave it as it was, so that the window can pass them on.
    void otherKeysAreNotTaken_data() {
        QTest::addColumn<VirtualKey>("key");
        QTest::newRow("page down") << VirtualKey::PageDown;
        QTest::newRow("home") << VirtualKey::Home;
        QTest::newRow("delete") << VirtualKey::Delete;
        QTest::newRow("media next") << VirtualKey::MediaNext;
        QTest::newRow("none") << VirtualKey::None;
    }
    void otherKeysAreNotTaken() {
        QFETCH(VirtualKey, key);
        DeleteConfirmation dialog;
        // The focus is moved off OK first, so the checks below can tell that the key left it alone
        // rather than resetting it.
        dialog.focusReceived(Button::Cancel);
        QSignalSpy focusSpy(&dialog, &DeleteConfirmation::focusChanged);
        QSignalSpy finishedSpy(&dialog, &DeleteConfirmation::finished);
        QVERIFY(!dialog.take(Input::ofKey(key)));
        QCOMPARE(dialog.focus(), Button::Cancel);
        QCOMPARE(dialog.result(), Result::None);
        QCOMPARE(focusSpy.count(), 0);
        QCOMPARE(finishedSpy.count(), 0);
    }

    // However the focus reaches a button (a click, the window's own focus chain), the marker follows it.
    void buttonsEntered() {
        DeleteConfirmation dialog;
        QSignalSpy focusSpy(&dialog, &DeleteConfirmation::focusChanged);
        // The focus already stands on OK, so reporting OK again emits nothing; only a real change
        // is signalled.
        dialog.focusReceived(Button::OK);
        QCOMPARE(focusSpy.count(), 0);
        dialog.focusReceived(Button::Cancel);
        QCOMPARE(dialog.focus(), Button::Cancel);
        QVERIFY(!dialog.binMarkerVisible());
        QVERIFY(dialog.exitMarkerVisible());
        // A repeated Cancel likewise adds no signal, leaving the count at one.
        dialog.focusReceived(Button::Cancel);
        QCOMPARE(focusSpy.count(), 1);
        dialog.focusReceived(Button::OK);
        QCOMPARE(dialog.focus(), Button::OK);
        QVERIFY(dialog.binMarkerVisible());
        QVERIFY(!dialog.exitMarkerVisible());
        QCOMPARE(focusSpy.count(), 2);
        QCOMPARE(dialog.result(), Result::None);
    }

    // A click answers with the clicked button, and the close box goes back, wherever the focus stands.
    void pointerAnswers_data() {
        QTest::addColumn<bool>("focusOnCancel");
        QTest::addColumn<QString>("action");
        QTest::addColumn<Result>("result");
        QTest::newRow("click OK") << false << "OK" << Result::OK;
        QTest::newRow("click OK while cancel has the focus") << true << "OK" << Result::OK;
        QTest::newRow("click cancel") << false << "Cancel" << Result::Cancel;
        QTest::newRow("close box") << false << "close" << Result::Cancel;
        QTest::newRow("close box while cancel has the focus") << true << "close" << Result::Cancel;
    }
    void pointerAnswers() {
        QFETCH(bool, focusOnCancel);
        QFETCH(QString, action);
        QFETCH(Result, result);
        DeleteConfirmation dialog;
        // The spy attaches after the focus move, so only the answer is recorded.
        if (focusOnCancel) dialog.focusReceived(Button::Cancel);
        QSignalSpy finishedSpy(&dialog, &DeleteConfirmation::finished);
        if (action == "OK")
            dialog.press(Button::OK);
        else if (action == "Cancel")
            dialog.press(Button::Cancel);
        else
            dialog.closeRequested();
        QCOMPARE(dialog.result(), result);
        QCOMPARE(finishedSpy.count(), 1);
        QCOMPARE(finishedSpy.first().at(0).value<Result>(), result);
    }

    // Each question starts afresh: new captions exactly as given, the focus back on OK, no answer yet.
    void prepareStartsANewQuestion() {
        DeleteConfirmation dialog;
        dialog.prepare("/home/user/Videos", "first.mp4");
        // Right then Return answers Cancel, leaving a finished question that the next prepare must
        // clear.
        dialog.take(Input::ofKey(VirtualKey::Right));
        dialog.take(Input::ofKey(VirtualKey::Return));
        QCOMPARE(dialog.result(), Result::Cancel);

        QSignalSpy captionSpy(&dialog, &DeleteConfirmation::captionsChanged);
        QSignalSpy focusSpy(&dialog, &DeleteConfirmation::focusChanged);
        // Blanks at either end and markup characters check that the caption is kept as given,
        // neither trimmed nor escaped.
        const QString name = "  <b>Holiday</b> & more.mp4 ";
        dialog.prepare("/media/usb/A folder", name);
        QCOMPARE(dialog.folderCaption(), "/media/usb/A folder");
        QCOMPARE(dialog.fileCaption(), name);
        QCOMPARE(dialog.focus(), Button::OK);
        QVERIFY(dialog.binMarkerVisible());
        QVERIFY(!dialog.exitMarkerVisible());
        QCOMPARE(dialog.result(), Result::None);
        // One prepare emits one caption signal for both captions, and one focus signal because the
        // focus goes back from Cancel to OK.
        QCOMPARE(captionSpy.count(), 1);
        QCOMPARE(focusSpy.count(), 1);
        QCOMPARE(focusSpy.first().at(0).value<Button>(), Button::OK);

        // After the reset Return answers OK, so the earlier Cancel does not linger.
        dialog.take(Input::ofKey(VirtualKey::Return));
        QCOMPARE(dialog.result(), Result::OK);
    }
};

QTEST_GUILESS_MAIN(TestDeleteConfirmation)
#include "tst_DeleteConfirmation.moc"
