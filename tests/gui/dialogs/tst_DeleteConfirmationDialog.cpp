/*
 * Checks the delete confirmation dialog: its fixed size, where each control stands and how it
 * looks, which answer each key, click or close gives, and how the focus and the marker picture
 * beside the focused button move together. It also covers centring, reuse of one dialog across
 * questions, what a screen reader is told, and the window host that keeps the one dialog. Every
 * question goes through ask, which prepares a fresh DeleteConfirmation, opens the dialog with
 * confirm through runScriptedModal and hands the open dialog to a script. Inside that script, act
 * turns a line of words into the keys and clicks it sends.
 */
#include "FullHdScreen.h"
#include "ScriptedModal.h"
#include "gui/dialogs/DeleteConfirmationDialog.h"
#include "gui/mainwindow/WindowDialogHost.h"
#include "gui/widgets/PictureButton.h"
#include "gui/widgets/Pictures.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

// Holds both halves of one question's outcome: the bool confirm returned and the dialog's result
// code read afterwards. The result starts at -1 so that a question which never sets it differs
// from both 1 and 2, the codes the tests expect.
struct Answer {
    bool confirmed = false;
    int result = -1;
};

// The question's return value would be lost inside runScriptedModal, so the lambda stores it in a
// local that is returned once the modal run is over.
bool runModal(DeleteConfirmationDialog& dialog, const std::function<bool()>& question,
              const std::function<void(QWidget* modal)>& script) {
    bool answer = false;
    runScriptedModal(
        dialog, [&] { answer = question(); }, script);
    return answer;
}

// A new DeleteConfirmation is prepared with the folder and name on each call, so every call starts
// from a question never answered before. The dialog's result is read only after runModal returns,
// once the dialog has closed.
Answer ask(DeleteConfirmationDialog& dialog, const QString& folder, const QString& name,
           const std::function<void(QWidget* modal)>& script) {
    DeleteConfirmation question;
    question.prepare(folder, name);
    Answer answer;
    answer.confirmed = runModal(
        dialog, [&] { return dialog.confirm(question); }, script);
    answer.result = dialog.result();
    return answer;
}

// Input written as words, e.g. "Right Right Return"; sent through the window, so it reaches whatever widget
// has the focus, as real keys would.
void act(QWidget* modal, const QString& sequence) {
    // Backtab carries Shift and Enter carries the keypad modifier, as a real keyboard sends them,
    // so the dialog sees keypad Enter as a key distinct from Return.
    static const QHash<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {"Right", {Qt::Key_Right, Qt::NoModifier}},   {"Left", {Qt::Key_Left, Qt::NoModifier}},
        {"Up", {Qt::Key_Up, Qt::NoModifier}},         {"Down", {Qt::Key_Down, Qt::NoModifier}},
        {"Tab", {Qt::Key_Tab, Qt::NoModifier}},       {"Backtab", {Qt::Key_Backtab, Qt::ShiftModifier}},
        {"Return", {Qt::Key_Return, Qt::NoModifier}}, {"Enter", {Qt::Key_Enter, Qt::KeypadModifier}},
        {"Escape", {Qt::Key_Escape, Qt::NoModifier}}, {"PageDown", {Qt::Key_PageDown, Qt::NoModifier}},
        {"Space", {Qt::Key_Space, Qt::NoModifier}},
    };
    // Buttons and markers are reached through the dialog's members, so the modal must be this
    // dialog type; QVERIFY leaves act at once if it is not.
    auto* dialog = qobject_cast<DeleteConfirmationDialog*>(modal);
    QVERIFY(dialog);
    // Splitting skips empty parts, so an empty sequence sends nothing and doubled blanks are
    // harmless. Words are sent in order, and a QFAIL ends act, so nothing after an unknown word is
    // sent.
    for (const QString& word : sequence.split(u' ', Qt::SkipEmptyParts)) {
        // Close shuts the window as its close box would. For ClickCancelEdge, cancel spans x 710
        // to 800 of its panel and the exit marker x 632 to 720, so the point 4 pixels into the
        // button, x 714, lies in both. Sending the click through the window lets whichever widget
        // is on top there take it.
        if (word == "Close")
            modal->windowHandle()->close();
        else if (word == "ClickOK")
            QTest::mouseClick(dialog->okButton, Qt::LeftButton);
        else if (word == "ClickCancel")
            QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
        else if (word == "ClickCancelEdge") // where the exit marker's rectangle overlaps the button
            QTest::mouseClick(
                modal->windowHandle(), Qt::LeftButton, {},
                dialog->cancelButton->mapTo(dialog, QPoint(4, dialog->cancelButton->height() / 2)));
        else if (word == "ClickBin")
            QTest::mouseClick(dialog->binMarker, Qt::LeftButton);
        else if (keys.contains(word))
            QTest::keyClick(modal->windowHandle(), keys[word].first, keys[word].second);
        else
            QFAIL(qPrintable("unknown input word " + word));
    }
}

} // namespace

// Each private slot is one test; a slot ending in _data fills the rows that QTest then runs its
// twin with, one row at a time.
class TestDeleteConfirmationDialog : public QObject {
    Q_OBJECT
  private slots:
    // The dialog is built but not shown. A resize followed by processEvents must leave it at 1700
    // by 375, because its minimum and maximum sizes are equal. The title bar may offer only the
    // close box, with no minimize or maximize button.
    void clientAreaIsFixed() {
        DeleteConfirmationDialog dialog;
        QCOMPARE(dialog.size(), QSize(1700, 375));
        dialog.resize(900, 300);
        QCoreApplication::processEvents();
        QCOMPARE(dialog.size(), QSize(1700, 375));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.windowTitle(), "Selvora Folder Delete");
        QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    }

    // An empty size means the control is as large as its caption needs.
    void controlsStandAtTheirPlaces_data() {
        // Each row names a child, the object name of its parent widget, its position in that
        // parent, its size, and the font its text must come out in. The two markers carry an empty
        // family, so no font is checked for them.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::newRow("folderPanel") << "folderPanel"
                                     << "DeleteConfirmationDialog" << QPoint(1, 8) << QSize(1664, 81)
                                     << "IPAPGothic" << 32 << false;
        QTest::newRow("folderHeading")
            << "folderHeading"
            << "folderPanel" << QPoint(780, 0) << QSize() << "DejaVu Sans" << 16 << true;
        QTest::newRow("filePanel") << "filePanel"
                                   << "DeleteConfirmationDialog" << QPoint(8, 95) << QSize(1657, 92)
                                   << "IPAPGothic" << 35 << false;
        QTest::newRow("fileHeading") << "fileHeading"
                                     << "filePanel" << QPoint(773, 0) << QSize() << "DejaVu Sans" << 16
                                     << true;
        QTest::newRow("questionPanel") << "questionPanel"
                                       << "DeleteConfirmationDialog" << QPoint(297, 193) << QSize(833, 129)
                                       << "IPAPGothic" << 27 << false;
        QTest::newRow("okButton") << "okButton"
                                  << "questionPanel" << QPoint(392, 63) << QSize(114, 50) << "DejaVu Sans"
                                  << 27 << false;
        QTest::newRow("cancelButton")
            << "cancelButton"
            << "questionPanel" << QPoint(710, 32) << QSize(91, 49) << "IPAPGothic" << 27 << false;
        QTest::newRow("binMarker") << "binMarker"
                                   << "questionPanel" << QPoint(512, 32) << QSize(97, 89) << "" << 0 << false;
        QTest::newRow("exitMarker") << "exitMarker"
                                    << "questionPanel" << QPoint(632, 8) << QSize(89, 81) << "" << 0 << false;
    }
    // Family and bold come from QFontInfo, the font actually matched on this system, while the
    // pixel size is read from the font as set on the control. An invalid size in the row means the
    // control must match its own size hint.
    void controlsStandAtTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QPoint, place);
        QFETCH(QSize, size);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        DeleteConfirmationDialog dialog;
        // The dialog's own object name is checked because the rows placed directly on it name it
        // as their parent.
        QCOMPARE(dialog.objectName(), "DeleteConfirmationDialog");
        auto* control = dialog.findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->pos(), place);
        QCOMPARE(control->size(), size.isValid() ? size : control->sizeHint());
        if (family.isEmpty()) return;
        const QFontInfo font(control->font());
        QCOMPARE(font.family(), family);
        QCOMPARE(control->font().pixelSize(), pixelSize);
        QCOMPARE(font.bold(), bold);
    }

    void controlsLook() {
        DeleteConfirmationDialog dialog;
        const QColor navy(0, 0, 128);
        // The three panels share navy text, no frame and plain text without wrapping, and none
        // takes the focus, so only the two buttons can hold it.
        for (QLabel* panel : {dialog.folderPanel, dialog.filePanel, dialog.questionPanel}) {
            QCOMPARE(panel->palette().color(QPalette::WindowText), navy);
            QCOMPARE(panel->frameShape(), QFrame::NoFrame);
            QCOMPARE(panel->textFormat(), Qt::PlainText);
            QVERIFY(!panel->wordWrap());
            QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(dialog.folderPanel->alignment(), Qt::AlignCenter);
        QCOMPARE(dialog.filePanel->alignment(), Qt::AlignCenter);
        QCOMPARE(dialog.questionPanel->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(dialog.questionPanel->text(), "   ファイルを消去 しますか？");
        // The question panel fills its own background, in a light colour set on its palette.
        QVERIFY(dialog.questionPanel->autoFillBackground());
        QCOMPARE(dialog.questionPanel->palette().color(QPalette::Window), QColor(166, 202, 240));
        QCOMPARE(dialog.folderHeading->text(), "Folder");
        QCOMPARE(dialog.fileHeading->text(), "File");
        // The headings are disabled and drawn greyed, not in their panel's navy.
        for (QLabel* heading : {dialog.folderHeading, dialog.fileHeading}) {
            QVERIFY(!heading->isEnabled());
            QCOMPARE(heading->palette().color(QPalette::Disabled, QPalette::WindowText),
                     QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
        }
        QCOMPARE(dialog.okButton->text(), "消す");
        QCOMPARE(dialog.cancelButton->text(), "戻る");
        QCOMPARE(dialog.okButton->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(dialog.cancelButton->focusPolicy(), Qt::StrongFocus);
        // The markers are pictures beside the buttons and never take the focus. Both pictures are
        // 64 by 64 and differ, so the one showing tells which button is meant.
        QCOMPARE(dialog.binMarker->focusPolicy(), Qt::NoFocus);
        QCOMPARE(dialog.exitMarker->focusPolicy(), Qt::NoFocus);
        QCOMPARE(dialog.binMarker->picture().size(), QSize(64, 64));
        QCOMPARE(dialog.exitMarker->picture().size(), QSize(64, 64));
        QCOMPARE(dialog.binMarker->picture().toImage(), Pictures::wasteBin().toImage());
        QCOMPARE(dialog.exitMarker->picture().toImage(), Pictures::exitBox().toImage());
        QVERIFY(dialog.binMarker->picture().toImage() != dialog.exitMarker->picture().toImage());
        // isHidden is used because the dialog was never shown, so isVisible would be false for
        // both. The bin marker is the one not hidden, matching OK as the opening focus.
        QVERIFY(!dialog.binMarker->isHidden());
        QVERIFY(dialog.exitMarker->isHidden());
    }

    // Each input, from the question's start, and the answer it gives: the dialog's result and whether the
    // file is to be deleted.
    void answers_data() {
        // Result 1 goes with a confirmed answer and 2 with a refusal, as answers checks. With two
        // buttons, any arrow flips the focus between them: from OK, Left and Up wrap to Cancel
        // just as Right and Down do, and Right Right comes back to OK. PageDown has no use and
        // leaves OK focused.
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("result");
        QTest::newRow("enter") << "Return" << 1;
        QTest::newRow("keypad enter") << "Enter" << 1;
        QTest::newRow("escape") << "Escape" << 2;
        QTest::newRow("close box") << "Close" << 2;
        QTest::newRow("right then enter") << "Right Return" << 2;
        QTest::newRow("down then keypad enter") << "Down Enter" << 2;
        QTest::newRow("left wraps to cancel") << "Left Return" << 2;
        QTest::newRow("up wraps to cancel") << "Up Return" << 2;
        QTest::newRow("right twice is back on OK") << "Right Right Return" << 1;
        QTest::newRow("tab then enter") << "Tab Return" << 2;
        QTest::newRow("shift tab then enter") << "Backtab Return" << 2;
        QTest::newRow("escape after right") << "Right Escape" << 2;
        QTest::newRow("close box after right twice") << "Right Right Close" << 2;
        QTest::newRow("a key without use then enter") << "PageDown Return" << 1;
        QTest::newRow("space presses the focused button") << "Right Space" << 2;
        QTest::newRow("click OK") << "ClickOK" << 1;
        QTest::newRow("click OK while cancel has the focus") << "Right ClickOK" << 1;
        QTest::newRow("click cancel") << "ClickCancel" << 2;
        QTest::newRow("click cancel at its left edge, beside its marker") << "Right ClickCancelEdge" << 2;
        QTest::newRow("the marker is no button") << "ClickBin Return" << 1;
    }
    // Whatever the input, the dialog must be closed when ask returns, and the bool confirm gave
    // must agree with the result code.
    void answers() {
        QFETCH(QString, input);
        QFETCH(int, result);
        DeleteConfirmationDialog dialog;
        const Answer answer = ask(dialog, "/home/user/Videos", "clip.mp4", [&](QWidget* modal) {
            // The script also checks that the modal it is handed is this very dialog.
            QCOMPARE(modal, &dialog);
            act(modal, input);
        });
        QCOMPARE(answer.result, result);
        QCOMPARE(answer.confirmed, result == 1);
        QVERIFY(!dialog.isVisible());
    }

    // The focus after each run of keys, in Qt's focus chain and in the marker picture beside it.
    void focusAndMarker_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("onCancel");
        // An empty input checks the opening state: OK focused and the bin marker showing.
        QTest::newRow("at the start") << "" << false;
        QTest::newRow("right") << "Right" << true;
        QTest::newRow("down") << "Down" << true;
        QTest::newRow("left wraps") << "Left" << true;
        QTest::newRow("up wraps") << "Up" << true;
        QTest::newRow("right twice") << "Right Right" << false;
        QTest::newRow("right then left") << "Right Left" << false;
        QTest::newRow("tab") << "Tab" << true;
        QTest::newRow("tab then shift tab") << "Tab Backtab" << false;
        QTest::newRow("a key without use") << "PageDown" << false;
        // A press on the button moves the focus, which must bring the marker along.
        QTest::newRow("press on cancel held") << "PressCancel" << true;
    }
    void focusAndMarker() {
        QFETCH(QString, input);
        QFETCH(bool, onCancel);
        DeleteConfirmationDialog dialog;
        const Answer answer = ask(dialog, "/home/user/Videos", "clip.mp4", [&](QWidget* modal) {
            // A press without a release moves the focus to Cancel but does not click it, so the
            // checks run with the button still held.
            if (input == "PressCancel") {
                QTest::mousePress(dialog.cancelButton, Qt::LeftButton);
            } else {
                act(modal, input);
            }
            QPushButton* focused = onCancel ? dialog.cancelButton : dialog.okButton;
            QCOMPARE(QApplication::focusWidget(), focused);
            QVERIFY(focused->hasFocus());
            QCOMPARE(dialog.binMarker->isVisible(), !onCancel);
            QCOMPARE(dialog.exitMarker->isVisible(), onCancel);
            // Besides Qt's focus, the dialog's question object records which button is focused,
            // and the two must agree.
            QCOMPARE(dialog.question()->focus(),
                     onCancel ? DeleteConfirmation::Button::Cancel : DeleteConfirmation::Button::OK);
            // A release over the held button completes the click, which closes the dialog with
            // Cancel. Escape is sent only when the dialog is still open, so either way the result
            // is 2.
            if (input == "PressCancel") QTest::mouseRelease(dialog.cancelButton, Qt::LeftButton);
            if (dialog.isVisible()) act(modal, "Escape");
        });
        QCOMPARE(answer.result, 2);
    }

    void centredOnTheScreen() {
        DeleteConfirmationDialog dialog;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The frame must be the client area grown by the window's frame margins. The left and
        // right gaps may differ by one pixel, because an odd leftover cannot be split evenly: a
        // leftover of 221 pixels gives 110 and 111.
        auto checkCentred = [&](QWidget* modal) {
            const QRect frame = modal->frameGeometry();
            QCOMPARE(frame.size(), QSize(1700, 375).grownBy(modal->windowHandle()->frameMargins()));
            QVERIFY(qAbs((frame.left() - screen.left()) - (screen.right() - frame.right())) <= 1);
            QVERIFY(qAbs((frame.top() - screen.top()) - (screen.bottom() - frame.bottom())) <= 1);
            act(modal, "Escape");
        };
        ask(dialog, "/a", "b.mp4", checkCentred);
        // Moved away between two questions, it comes back to the middle.
        dialog.move(screen.topLeft() + QPoint(5, 5));
        // The second ask proves that the dialog is centred again each time it is shown, not only
        // the first time.
        ask(dialog, "/a", "b.mp4", checkCentred);
    }

    // The one dialog serves every question: the captions are replaced, and each question starts on OK
    // whichever button the last one ended on.
    void reuseStartsAfresh() {
        DeleteConfirmationDialog dialog;
        Answer answer = ask(dialog, "/home/user/Videos", "first.mp4", [&](QWidget* modal) {
            QCOMPARE(dialog.folderPanel->text(), "/home/user/Videos");
            QCOMPARE(dialog.filePanel->text(), "first.mp4");
            act(modal, "Right Return");
        });
        QCOMPARE(answer.result, 2);
        // A hidden dialog's focusWidget still names the child that last had the focus, Cancel
        // here, so the next question must move the focus back to OK itself.
        QCOMPARE(dialog.focusWidget(), dialog.cancelButton);

        answer = ask(dialog, "/media/usb", "second.mp4", [&](QWidget* modal) {
            QCOMPARE(dialog.folderPanel->text(), "/media/usb");
            QCOMPARE(dialog.filePanel->text(), "second.mp4");
            // Starting on OK while the last answer ended on Cancel shows that the focus, the
            // markers and the captions are all reset for each question.
            QCOMPARE(QApplication::focusWidget(), dialog.okButton);
            QVERIFY(dialog.binMarker->isVisible());
            QVERIFY(!dialog.exitMarker->isVisible());
            act(modal, "Return");
        });
        QCOMPARE(answer.result, 1);
        QVERIFY(answer.confirmed);
    }

    // A screen reader says the dialog's name and description as it comes up: the question and the file of
    // this question, not of the last one.
    void readsTheQuestionAndTheFile() {
        DeleteConfirmationDialog dialog;
        // The second name looks like markup. It must reach the description exactly as written,
        // which also proves that the description is rebuilt from the current question each time.
        for (const QString name : {"first.mp4", "<b>second</b>.mp4"}) {
            ask(dialog, "/home/user/Videos", name, [&](QWidget* modal) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(modal);
                QCOMPARE(accessible->role(), QAccessible::Dialog);
                QCOMPARE(accessible->text(QAccessible::Name), "Selvora Folder Delete");
                // The description is the question panel's text without its leading blanks, then
                // one space, then the file name.
                QCOMPARE(accessible->text(QAccessible::Description), "ファイルを消去 しますか？ " + name);
                act(modal, "Escape");
            });
        }
    }

    // Names are shown exactly as listed, also when they look like markup or run past the panel.
    void captionsShowTheTextAsItIs_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        // The rows are markup in both captions, leading and inner blanks, and a folder of 271 code
        // units with a 304-unit file name.
        QTest::newRow("markup") << "/home/user/<i>Videos</i>"
                                << "<b>Holiday</b> &amp; more.mp4";
        QTest::newRow("blanks kept") << "/home/user/Videos"
                                     << "  clip  .mp4";
        QTest::newRow("long") << "/media/" + QString("very long folder name ").repeated(12)
                              << QString("x").repeated(300) + ".mp4";
    }
    // Both captions must match the input character for character, and the panels keep their place
    // and size however long the text is.
    void captionsShowTheTextAsItIs() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        DeleteConfirmationDialog dialog;
        ask(dialog, folder, name, [&](QWidget* modal) {
            QCOMPARE(dialog.folderPanel->text(), folder);
            QCOMPARE(dialog.filePanel->text(), name);
            // Drawn as plain text, every character takes room; markup would have swallowed the tags.
            for (QLabel* panel : {dialog.folderPanel, dialog.filePanel})
                QVERIFY(panel->sizeHint().width() >=
                        QFontMetrics(panel->font()).horizontalAdvance(panel->text()));
            // A long name runs past the panel; it neither grows the panel nor wraps onto a second
            // line.
            QCOMPARE(dialog.folderPanel->geometry(), QRect(1, 8, 1664, 81));
            QCOMPARE(dialog.filePanel->geometry(), QRect(8, 95, 1657, 92));
            act(modal, "Escape");
        });
    }

    // The host builds one dialog as a child of the window and hands the same one to every
    // confirmDelete call. The same DeleteConfirmation object is prepared again for the second
    // question.
    void hostAsksWithTheOneDialog() {
        QWidget window;
        WindowDialogHost host(&window);
        DeleteConfirmationDialog* dialog = &host.deleteDialog();
        QCOMPARE(dialog->parentWidget(), &window);
        QCOMPARE(window.findChildren<DeleteConfirmationDialog*>().size(), 1);

        DeleteConfirmation question;
        question.prepare("/home/user/Videos", "clip.mp4");
        // runModal is called directly because the question goes through the host here, not through
        // dialog.confirm.
        const bool deleted = runModal(
            *dialog, [&] { return host.confirmDelete(question); },
            [&](QWidget* modal) {
                QCOMPARE(modal, dialog);
                QCOMPARE(dialog->folderPanel->text(), "/home/user/Videos");
                QCOMPARE(dialog->filePanel->text(), "clip.mp4");
                act(modal, "Return");
            });
        QVERIFY(deleted);
        question.prepare("/home/user/Videos", "other.mp4");
        const bool kept = runModal(
            *dialog, [&] { return host.confirmDelete(question); },
            [&](QWidget* modal) {
                QCOMPARE(dialog->filePanel->text(), "other.mp4");
                act(modal, "Escape");
            });
        QVERIFY(!kept);
        QCOMPARE(dialog->result(), 2);
        // After two questions the host still returns the same dialog, and the window still has
        // exactly one child of this type.
        QCOMPARE(&host.deleteDialog(), dialog);
        QCOMPARE(window.findChildren<DeleteConfirmationDialog*>().size(), 1);
    }
};

SELVORA_FULL_HD_TEST_MAIN(TestDeleteConfirmationDialog)

#include "tst_DeleteConfirmationDialog.moc"
