/*
 * Tests where pad buttons go. They reach the main window while no dialog is open, the Folder Edit
 * dialog or the delete confirmation while either is shown, and nothing while another program's
 * window is active. RouterFixture starts on slot 2 and turns each PadButton into an input through
 * PadMap, waiting for the browser to settle after each press. newLines returns only the log lines
 * written since its previous call. The dialog tests press buttons from inside the fixture's dialog
 * hooks, which run while the dialog is up.
 */
#include "CoreFixture.h"
#include "core/input/PadMap.h"

#include <QSignalSpy>
#include <QTest>

// Slot 2 lists "..", the folder "a" and 20 files; the selection starts on the first row.
class RouterFixture : public CoreFixture {
  public:
    RouterFixture() {
        tree.folder("slot2/a");
        fillSlot(2, 20);
        writeIni(StartSettings(2, 1).folder(slotPath(2)).text());
        browser.start(environment());
        QVERIFY(settled());
        // The mark starts past the start's own lines, so newLines reports only what the presses
        // log.
        m_seen = browser.log().lines().size();
    }

    // repeat marks the repeat of a held button; settling after each press lets every check see
    // that press's effect.
    void press(PadButton button, bool repeat = false) {
        browser.input().deliver(PadMap::inputOf(button, repeat));
        QVERIFY(settled());
    }
    // Moves the mark to the end, so a second call with nothing new logged returns an empty list.
    QStringList newLines() {
        const QStringList lines = browser.log().lines().mid(m_seen);
        m_seen = browser.log().lines().size();
        return lines;
    }
    int row() const { return browser.grid().row(); }

  private:
    qsizetype m_seen = 0;
};

class TestInputRouter : public QObject {
    Q_OBJECT
  private slots:
    void mainWindowTakesThePadWhileNoDialogIsOpen() {
        RouterFixture f;
        f.press(PadButton::Down);
        f.press(PadButton::Down);
        QCOMPARE(f.row(), 2);
        QVERIFY(!f.browser.log().isVisible());
        f.press(PadButton::Start);
        QVERIFY(f.browser.log().isVisible());
        // Up goes back to row 1, the folder "a".
        f.press(PadButton::Up);
        f.press(PadButton::A); // into "a"
        QCOMPARE(f.browser.state().currentFolder, f.slotPath(2) + "/a");
        f.press(PadButton::B);
        QCOMPARE(f.browser.state().currentFolder, f.slotPath(2));
        QCOMPARE(f.newLines(), QStringList());
        // A button without a command is named once, also while held.
        f.press(PadButton::Guide);
        // The repeat of a held Guide adds no second line.
        f.press(PadButton::Guide, true);
        QCOMPARE(f.newLines(), QStringList{"Pad button without command : Guide"});
    }

    // While the Folder Edit dialog is open, the pad is the dialog's: B cancels it and is no "up" behind it,
    // and the main window's buttons are named as having no command there.
    void folderEditTakesThePadWhileOpen() {
        RouterFixture f;
        f.press(PadButton::Down);
        // Row 1 must still be selected once the dialog has closed.
        QCOMPARE(f.row(), 1);
        int cancels = 0;
        // Runs while the dialog is shown, so the presses inside it go to the dialog.
        f.dialogs.editFolders = [&](FolderEditState& state) {
            QSignalSpy cancelled(&state, &FolderEditState::cancelRequested);
            f.press(PadButton::Down);
            f.press(PadButton::Down);
            // From the current slot 2, two Downs select slot 4.
            QCOMPARE(state.selectedSlot(), 4);
            // RB and Start are main-window buttons, so inside the dialog they are logged as having
            // no command.
            f.press(PadButton::RightShoulder);
            f.press(PadButton::Start);
            QCOMPARE(f.newLines(),
                     (QStringList{"Pad button without command : RB", "Pad button without command : Start"}));
            f.press(PadButton::B);
            cancels = int(cancelled.size());
        };
        // Back opens Folder Edit, which runs the hook above.
        f.press(PadButton::Back);
        QCOMPARE(f.dialogs.folderEditShowings, 1);
        QCOMPARE(cancels, 1);
        // B only cancelled: the browser did not go up out of the slot's folder, and Start did not
        // show the log.
        QCOMPARE(f.browser.state().currentSlot, 2);
        QCOMPARE(f.browser.state().currentFolder, f.slotPath(2));
        QCOMPARE(f.row(), 1);
        QVERIFY(!f.browser.log().isVisible());
        // Closed, the dialog takes nothing any more.
        f.press(PadButton::Down);
        QCOMPARE(f.row(), 2);
    }

    void deleteConfirmationTakesThePadWhileOpen() {
        RouterFixture f;
        f.press(PadButton::Down);
        f.press(PadButton::Down);
        QCOMPARE(f.row(), 2);
        DeleteConfirmation::Result answered = DeleteConfirmation::Result::None;
        f.dialogs.meanwhile = [&] {
            DeleteConfirmation& question = *f.dialogs.asking;
            // Right moves the focus to Cancel, so the A below answers Cancel.
            f.press(PadButton::Right);
            QCOMPARE(question.focus(), DeleteConfirmation::Button::Cancel);
            f.press(PadButton::X);
            f.press(PadButton::Y);
            QCOMPARE(f.newLines(),
                     (QStringList{"Pad button without command : X", "Pad button without command : Y"}));
            f.press(PadButton::A);
            answered = question.result();
        };
        // Y asks to delete the selected row 2, the first file after ".." and "a".
        f.press(PadButton::Y);
        QCOMPARE(f.dialogs.shownDeletes, (QStringList{f.slotPath(2), "e001.mp4"}));
        QCOMPARE(answered, DeleteConfirmation::Result::Cancel);
        QCOMPARE(f.row(), 2);
        // Still "..", "a" and 20 files: the cancelled removal took nothing away.
        QCOMPARE(f.browser.state().entryCount, 22);
    }

    void nothingWhileAnotherProgramsWindowIsActive() {
        RouterFixture f;
        f.browser.input().setSelvoraWindowActive(false);
        for (const PadButton button : {PadButton::Down, PadButton::Start, PadButton::Guide, PadButton::Back})
            f.press(button);
        // A button held down while the window is inactive.
        f.browser.input().padButtonChanged(PadButton::Down, true);
        QCOMPARE(f.row(), 0);
        QVERIFY(!f.browser.log().isVisible());
        QCOMPARE(f.dialogs.folderEditShowings, 0);
        QCOMPARE(f.newLines(), QStringList());

        // The button held since then is no press when the window becomes active again; the next one is.
        f.browser.input().setSelvoraWindowActive(true);
        // Releasing the button held since then counts as no press; only the next press does.
        f.browser.input().padButtonChanged(PadButton::Down, false);
        f.browser.input().padButtonChanged(PadButton::Down, true);
        f.browser.input().padButtonChanged(PadButton::Down, false);
        // Raw button changes are not followed by settled(), so these checks retry until the effect
        // shows.
        QTRY_COMPARE(f.row(), 1);
        f.browser.input().padButtonChanged(PadButton::Start, true);
        QTRY_VERIFY(f.browser.log().isVisible());
        QCOMPARE(f.row(), 1);
    }
};

QTEST_GUILESS_MAIN(TestInputRouter)
#include "tst_InputRouter.moc"
