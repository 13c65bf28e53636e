/*
 * Checks the folder edit dialog: its fixed window and control places, the table of ten folder
 * slots under a title row, the drop markers beside the selected row, and the value editor laid
 * over that row. It also checks how keys, clicks, pad buttons, drops and the revert button change
 * a FolderEditState. Each test fills a state, opens the dialog with run through runModal, drives
 * it from the script with act, and then reads the result and the state. The same dialog is reused
 * between runs, and a WindowDialogHost keeps one such dialog under its window.
 */
#include "FilledSlots.h"
#include "FullHdScreen.h"
#include "ScriptedModal.h"
#include "core/input/PadMap.h"
#include "core/screens/FolderEditState.h"
#include "gui/dialogs/FolderEditDialog.h"
#include "gui/mainwindow/WindowDialogHost.h"
#include "gui/widgets/PictureButton.h"
#include "gui/widgets/Pictures.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

// Returns the dialog's result code so a test can compare it, and writes run's bool into accepted
// only when a pointer is given.
int runModal(FolderEditDialog& dialog, FolderEditState& state,
             const std::function<void(QWidget* modal)>& script, bool* accepted = nullptr) {
    bool ok = false;
    runScriptedModal(
        dialog, [&] { ok = dialog.run(state); }, script);
    if (accepted) *accepted = ok;
    return dialog.result();
}

// Gives the centre of a cell in the list's viewport coordinates, where visualItemRect measures;
// inWindow then maps it for mouse events sent to the window.
QPoint cellCentre(FolderEditDialog& dialog, int row, int column) {
    QTableWidget* list = dialog.slotList;
    return list->visualItemRect(list->item(row, column)).center();
}

// Where a point of the list's viewport lies in the dialog's window.
QPoint inWindow(FolderEditDialog& dialog, const QPoint& viewportPoint) {
    // The dialog is a window of its own, so its coordinates are the ones mouse events on its
    // window handle expect.
    return dialog.slotList->viewport()->mapTo(&dialog, viewportPoint);
}

// Input written as words, e.g. "Down Type:/srv/x Return"; keys go through the window, so they reach
// whatever widget has the focus, as real keys would. "Type:" types the rest of the word; "Text:" types the
// given number of letters; "Click7" and "DblClick7" use row 7's value cell, "ClickKey7" and "DblClickKey7"
// its key cell; "Focus:cancelButton" puts the focus on that control as a mouse press would; "Pad:A" hands
// the state a pad's button as the input router does (only where the state is given).
void act(FolderEditDialog& dialog, const QString& sequence, FolderEditState* state = nullptr) {
    // Backtab comes with Shift and keypad Enter with the keypad modifier, as a real keyboard sends
    // them.
    static const QHash<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {"Up", {Qt::Key_Up, Qt::NoModifier}},         {"Down", {Qt::Key_Down, Qt::NoModifier}},
        {"Left", {Qt::Key_Left, Qt::NoModifier}},     {"Right", {Qt::Key_Right, Qt::NoModifier}},
        {"PageUp", {Qt::Key_PageUp, Qt::NoModifier}}, {"PageDown", {Qt::Key_PageDown, Qt::NoModifier}},
        {"Tab", {Qt::Key_Tab, Qt::NoModifier}},       {"Backtab", {Qt::Key_Backtab, Qt::ShiftModifier}},
        {"Return", {Qt::Key_Return, Qt::NoModifier}}, {"Enter", {Qt::Key_Enter, Qt::KeypadModifier}},
        {"Escape", {Qt::Key_Escape, Qt::NoModifier}}, {"Space", {Qt::Key_Space, Qt::NoModifier}},
        {"End", {Qt::Key_End, Qt::NoModifier}},
    };
    // Pad words bypass Qt entirely: each calls the state's take with the input that PadMap gives
    // for that button, with false as the second argument for every word.
    static const QHash<QString, PadButton> padButtons = {
        {"Pad:A", PadButton::A},       {"Pad:B", PadButton::B},         {"Pad:Up", PadButton::Up},
        {"Pad:Down", PadButton::Down}, {"Pad:Right", PadButton::Right},
    };
    QWindow* window = dialog.windowHandle();
    // The groups read as follows: group 1 is present for a double click, group 2 for the key
    // column, and group 3 holds the row. "DblClickKey7" double-clicks row 7, column 0, and
    // "Click9" single-clicks row 9, column 1. ClickOK and similar words hold no digits, so they
    // miss this pattern and reach their own branches.
    static const QRegularExpression click("^(Dbl)?Click(Key)?(\\d+)$");
    for (const QString& word : sequence.split(u' ', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch clickMatch = click.match(word);
        if (word.startsWith("Type:")) {
            // Typed text goes straight to whichever widget holds the focus at that moment, usually
            // the value editor, not through the window.
            QTest::keyClicks(QApplication::focusWidget(), word.mid(5));
        } else if (word.startsWith("Text:")) {
            // "Text:251" types 251 letters x, enough to test the length limit without writing the
            // string out.
            QTest::keyClicks(QApplication::focusWidget(), QString(word.mid(5).toInt(), u'x'));
        } else if (clickMatch.hasMatch()) {
            const int row = clickMatch.captured(3).toInt();
            const QPoint at = inWindow(dialog, cellCentre(dialog, row, clickMatch.hasCaptured(2) ? 0 : 1));
            if (clickMatch.hasCaptured(1))
                QTest::mouseDClick(window, Qt::LeftButton, {}, at);
            else
                QTest::mouseClick(window, Qt::LeftButton, {}, at);
        } else if (word == "Close") {
            window->close();
        } else if (word == "ClickOK") {
            QTest::mouseClick(dialog.okButton, Qt::LeftButton);
        } else if (word == "ClickCancel") {
            QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
        } else if (word == "Revert") {
            QTest::mouseClick(dialog.revertButton, Qt::LeftButton);
        } else if (word.startsWith("Focus:")) {
            // The mouse focus reason imitates a press on the control without clicking it, so the
            // button gets the focus but is not pressed.
            dialog.findChild<QWidget*>(word.mid(6))->setFocus(Qt::MouseFocusReason);
        } else if (padButtons.contains(word)) {
            // Pad words act on the state, not on the dialog, so they need one; without it act
            // stops here.
            QVERIFY(state);
            state->take(PadMap::inputOf(padButtons[word], false));
        } else if (keys.contains(word)) {
            QTest::keyClick(window, keys[word].first, keys[word].second);
        } else {
            QFAIL(qPrintable("unknown input word " + word));
        }
    }
}

// Returns the slot, from 1 to 10, whose marker alone is visible, 0 when none is, and -1 as soon as
// a second one shows. Marker 4 alone visible gives 4; markers 4 and 7 give -1.
int visibleMarker(FolderEditDialog& dialog) {
    int shown = 0;
    for (int slot = 1; slot <= 10; ++slot) {
        if (!dialog.dropMarkers[slot - 1]->isVisible()) continue;
        if (shown != 0) return -1; // more than one
        shown = slot;
    }
    return shown;
}

// Filled paths with the listed changes applied ("slot=value").
QStringList withChanges(const QStringList& changes) {
    // "4=/a" puts "/a" at index 3, the fourth slot. The text is split at its first equals sign, so
    // a value may hold one of its own.
    QStringList values = kFilledSlots;
    for (const QString& change : changes) {
        const qsizetype equals = change.indexOf(u'=');
        values[change.left(equals).toInt() - 1] = change.mid(equals + 1);
    }
    return values;
}

// Reaches the dialog's drop handler as the window system would, had the drag's entry been taken.
struct DropTarget : FolderEditDialog {
    using FolderEditDialog::dropEvent;
};

// The caller owns the returned object; the tests wrap it in unique_ptr and keep it alive as long
// as the events that point to it are used.
QMimeData* urls(const QList<QUrl>& list) {
    auto* data = new QMimeData;
    data->setUrls(list);
    return data;
}

} // namespace

class TestFolderEditDialog : public QObject {
    Q_OBJECT
  private slots:
    // Like the delete dialog, the window keeps its size against a resize and offers only the close
    // box; unlike that dialog, it accepts drops itself.
    void clientAreaIsFixed() {
        FolderEditDialog dialog;
        QCOMPARE(dialog.size(), QSize(1411, 708));
        dialog.resize(900, 300);
        QCoreApplication::processEvents();
        QCOMPARE(dialog.size(), QSize(1411, 708));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.windowTitle(), "Selvora Folder Edit");
        QCOMPARE(dialog.objectName(), "FolderEditDialog");
        QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(dialog.acceptDrops());
    }

    // An empty family means the control's font is not checked.
    void controlsStandAtTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("slotList") << "slotList" << QRect(44, 0, 1345, 553) << ""
                                  << "IPAPGothic" << 35 << true << true;
        QTest::newRow("okButton") << "okButton" << QRect(522, 584, 181, 41) << "OK"
                                  << "IPAPGothic" << 32 << false << false;
        QTest::newRow("cancelButton") << "cancelButton" << QRect(722, 584, 189, 41) << "Cancel"
                                      << "IPAPGothic" << 32 << false << false;
        QTest::newRow("revertButton") << "revertButton" << QRect(62, 595, 129, 25) << "元に戻す"
                                      << "DejaVu Sans" << 12 << false << false;
        // These are the tops of the small markers, about one row apart. Slot 5's marker is larger,
        // 43 by 41 from x 0, and the others are 33 by 33 from x 10. Every marker therefore ends at
        // the same right edge, just left of the list at x 44.
        const int tops[] = {54, 98, 143, 188, 233, 277, 322, 367, 412, 457};
        for (int slot = 1; slot <= 10; ++slot) {
            const QString name = "dropMarker" + QString::number(slot);
            const QRect geometry = slot == 5 ? QRect(0, 233, 43, 41) : QRect(10, tops[slot - 1], 33, 33);
            QTest::newRow(qPrintable(name)) << name << geometry << ""
                                            << "" << 0 << false << false;
        }
    }
    // Captions are compared only for controls that are buttons. Bold, italic and the family come
    // from QFontInfo, the font matched on this system, while the pixel size comes from the font as
    // set.
    void controlsStandAtTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        FolderEditDialog dialog;
        auto* control = dialog.findChild<QWidget*>(name);
        QVERIFY(control);
        // Every control here sits directly on the dialog, not inside the list or a panel.
        QCOMPARE(control->parentWidget(), &dialog);
        QCOMPARE(control->geometry(), geometry);
        if (auto* button = qobject_cast<QAbstractButton*>(control)) QCOMPARE(button->text(), caption);
        if (family.isEmpty()) return;
        const QFontInfo font(control->font());
        QCOMPARE(font.family(), family);
        QCOMPARE(control->font().pixelSize(), pixelSize);
        QCOMPARE(font.bold(), bold);
        QCOMPARE(font.italic(), italic);
    }

    void listShowsTitleKeysAndValues() {
        FolderEditDialog dialog;
        FolderEditState state;
        state.fill(kFilledSlots, 1);
        runModal(dialog, state, [&](QWidget*) {
            QTableWidget* list = dialog.slotList;
            // There are eleven rows: row 0 is the title row and rows 1 to 10 carry the slots, so
            // slot n always sits on row n.
            QCOMPARE(list->rowCount(), 11);
            QCOMPARE(list->columnCount(), 2);
            QCOMPARE(list->item(0, 0)->text(), "Folder Number");
            QCOMPARE(list->item(0, 1)->text(), "Folder Name");
            for (int row = 1; row <= 10; ++row) {
                QCOMPARE(list->item(row, 0)->text(), "folder" + QString::number(row));
                QCOMPARE(list->item(row, 1)->text(), kFilledSlots.at(row - 1));
            }
            for (int row = 0; row <= 10; ++row) {
                // Each row and column is its drawn size plus the grid line Qt draws inside it.
                QCOMPARE(list->rowHeight(row), 45);
                for (int column = 0; column < 2; ++column)
                    QVERIFY(!(list->item(row, column)->flags() & Qt::ItemIsEditable));
            }
            QCOMPARE(list->columnWidth(0), 269);
            QCOMPARE(list->columnWidth(1), 1072);
            QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
            // Every row is on screen: nothing to scroll.
            QVERIFY(list->visualItemRect(list->item(10, 1)).bottom() < list->viewport()->height());
            QCOMPARE(list->verticalScrollBar()->maximum(), 0);
            act(dialog, "Escape");
        });
    }

    void markersLook() {
        FolderEditDialog dialog;
        for (int slot = 1; slot <= 10; ++slot) {
            PictureButton* marker = dialog.dropMarkers[slot - 1];
            QCOMPARE(marker->objectName(), "dropMarker" + QString::number(slot));
            QCOMPARE(marker->focusPolicy(), Qt::NoFocus);
            // Only the first marker and the large fifth one carry a tooltip.
            QCOMPARE(marker->toolTip(), slot == 1 || slot == 5 ? QString("Drop folder line") : QString());
            const QPixmap picture = slot == 5 ? Pictures::dropLineLarge() : Pictures::dropLine();
            QCOMPARE(marker->picture().toImage(), picture.toImage());
            // Each picture fits inside its marker, so it is never cropped.
            QVERIFY(marker->picture().width() <= marker->width());
            QVERIFY(marker->picture().height() <= marker->height());
        }
        QVERIFY(Pictures::dropLineLarge().size().width() > Pictures::dropLine().size().width());
    }

    // Opening selects the state's slot: its marker alone shows, level with its row, and the editor lies
    // over that row's value with the focus, ready for typing.
    void openingSelectsTheSlot_data() {
        // Slots 1 and 10 are the two ends of the list, 5 has the large marker, and 4 is an
        // ordinary slot.
        QTest::addColumn<int>("slot");
        for (int slot : {1, 4, 5, 10})
            QTest::newRow(qPrintable("slot " + QString::number(slot))) << slot;
    }
    void openingSelectsTheSlot() {
        QFETCH(int, slot);
        FolderEditDialog dialog;
        FolderEditState state;
        state.fill(kFilledSlots, slot);
        runModal(dialog, state, [&](QWidget* modal) {
            QCOMPARE(modal, &dialog);
            QCOMPARE(visibleMarker(dialog), slot);
            QTableWidget* list = dialog.slotList;
            // The marker stands level with its row: its middle lies within the row's height.
            const QRect row = list->visualItemRect(list->item(slot, 1));
            const int top = list->viewport()->mapTo(&dialog, row.topLeft()).y();
            const int middle = dialog.dropMarkers[slot - 1]->geometry().center().y();
            QVERIFY2(
                middle >= top && middle < top + row.height(),
                qPrintable(
                    QString("marker middle %1, row %2..%3").arg(middle).arg(top).arg(top + row.height())));
            QLineEdit* editor = dialog.valueEditor();
            QVERIFY(editor->isVisible());
            // The editor must lie inside the selected row's value cell, hold that slot's value and
            // have the focus, so that typing goes straight into it.
            QVERIFY(list->visualItemRect(list->item(slot, 1)).contains(editor->geometry()));
            QCOMPARE(editor->text(), kFilledSlots.at(slot - 1));
            QCOMPARE(QApplication::focusWidget(), editor);
            act(dialog, "Escape");
        });
    }

    // From a fill with slot 4 selected, the input in turn: the dialog's result, the slot the state holds
    // afterwards, and the rows that changed ("slot=value"). The state keeps edits however the dialog ends.
    void closing_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("changed");
        // From slot 4, five Ups stop at 1 after three steps, and PageDown reaches 10, where a
        // further Down stays. The Tab order runs editor, OK, Cancel, Revert and back to the list,
        // so four Tabs end on the list and one Backtab reaches Revert. A click on the title row,
        // row 0, leaves slot 4 selected.
        QTest::newRow("enter") << "Return" << 1 << 4 << QStringList();
        QTest::newRow("keypad enter") << "Enter" << 1 << 4 << QStringList();
        QTest::newRow("typing replaces the value, then enter")
            << "Type:/srv/typed Return" << 1 << 4 << QStringList{"4=/srv/typed"};
        QTest::newRow("typing after the value, then enter")
            << "End Type:/Clips Return" << 1 << 4 << QStringList{"4=/home/ann/Downloads/Clips"};
        QTest::newRow("down twice, then enter") << "Down Down Return" << 1 << 6 << QStringList();
        QTest::newRow("up stops at the first row") << "Up Up Up Up Up Return" << 1 << 1 << QStringList();
        QTest::newRow("down stops at the last row") << "PageDown Down Return" << 1 << 10 << QStringList();
        QTest::newRow("page up") << "PageUp Return" << 1 << 1 << QStringList();
        QTest::newRow("typing in two rows")
            << "Type:/a Down Type:/b Return" << 1 << 5 << QStringList{"4=/a", "5=/b"};
        QTest::newRow("click OK") << "Type:/x ClickOK" << 1 << 4 << QStringList{"4=/x"};
        QTest::newRow("space typed into the path")
            << "Type:/a Space Type:b Return" << 1 << 4 << QStringList{"4=/a b"};
        // On a button, Return, the space bar and the pad's A press that button; the arrows walk round the
        // controls as Tab does.
        QTest::newRow("tab to OK, then enter") << "Tab Return" << 1 << 4 << QStringList();
        QTest::newRow("tab to OK, then the pad's A") << "Tab Pad:A" << 1 << 4 << QStringList();
        QTest::newRow("tab to OK, then space") << "Tab Space" << 1 << 4 << QStringList();
        QTest::newRow("tab twice to Cancel, then enter")
            << "Type:/x Tab Tab Return" << 2 << 4 << QStringList{"4=/x"};
        QTest::newRow("tab twice to Cancel, then the pad's A") << "Tab Tab Pad:A" << 2 << 4 << QStringList();
        QTest::newRow("tab twice to Cancel, then space") << "Tab Tab Space" << 2 << 4 << QStringList();
        QTest::newRow("a click's focus on Cancel, then enter")
            << "Focus:cancelButton Return" << 2 << 4 << QStringList();
        QTest::newRow("right from OK to Cancel, then enter") << "Tab Right Return" << 2 << 4 << QStringList();
        QTest::newRow("the pad's right from OK to Cancel, then A")
            << "Tab Pad:Right Pad:A" << 2 << 4 << QStringList();
        QTest::newRow("left from Cancel to OK, then enter")
            << "Tab Tab Left Return" << 1 << 4 << QStringList();
        QTest::newRow("up from OK to the list, where down moves the row")
            << "Tab Up Down Return" << 1 << 5 << QStringList();
        QTest::newRow("the pad's up from OK to the list, where its down moves the row")
            << "Tab Pad:Up Pad:Down Pad:A" << 1 << 5 << QStringList();
        QTest::newRow("tab round to the list") << "Tab Tab Tab Tab Down Return" << 1 << 5 << QStringList();
        // Backtab from the editor lands on Revert, whose Return undoes "/x" and puts the focus
        // back in the list, where the second Return accepts.
        QTest::newRow("revert by enter, then enter on the list")
            << "Type:/x Backtab Return Return" << 1 << 4 << QStringList();
        // Three Tabs reach Revert, A presses it, and the second A, now on the list, accepts.
        QTest::newRow("revert by the pad's A, then A on the list")
            << "Type:/x Tab Tab Tab Pad:A Pad:A" << 1 << 4 << QStringList();
        QTest::newRow("escape on a button") << "Tab Escape" << 2 << 4 << QStringList();
        QTest::newRow("the pad's B on a button") << "Tab Tab Tab Pad:B" << 2 << 4 << QStringList();
        QTest::newRow("double-click on row 7") << "DblClick7" << 1 << 7 << QStringList();
        QTest::newRow("double-click on row 7's key") << "DblClickKey7" << 1 << 7 << QStringList();
        QTest::newRow("double-click on the selected row") << "DblClick4" << 1 << 4 << QStringList();
        QTest::newRow("click a row, then enter") << "Click9 Return" << 1 << 9 << QStringList();
        QTest::newRow("a click on the title row selects nothing")
            << "ClickKey0 Return" << 1 << 4 << QStringList();
        QTest::newRow("escape") << "Escape" << 2 << 4 << QStringList();
        QTest::newRow("escape after edits") << "Type:/x Down Escape" << 2 << 5 << QStringList{"4=/x"};
        QTest::newRow("close box") << "Down Close" << 2 << 5 << QStringList();
        QTest::newRow("click cancel") << "Type:/x ClickCancel" << 2 << 4 << QStringList{"4=/x"};
    }
    // The state is compared slot by slot with the filled values after the row's changes, so an
    // edit landing in any wrong slot also fails. accepted must be true exactly when the result is
    // 1.
    void closing() {
        QFETCH(QString, input);
        QFETCH(int, result);
        QFETCH(int, selected);
        QFETCH(QStringList, changed);
        FolderEditDialog dialog;
        FolderEditState state;
        state.fill(kFilledSlots, 4);
        bool accepted = false;
        QCOMPARE(runModal(
                     dialog, state, [&](QWidget*) { act(dialog, input, &state); }, &accepted),
                 result);
        QCOMPARE(accepted, result == 1);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(state.selectedSlot(), selected);
        const QStringList expected = withChanges(changed);
        for (int slot = 1; slot <= 10; ++slot)
            QCOMPARE(state.value(slot), expected.at(slot - 1));
    }

    // Moving the selection moves the marker and the editor with it, and the editor shows that row's value.
    void markerFollowsTheSelection() {
        FolderEditDialog dialog;
        FolderEditState state;
        state.fill(kFilledSlots, 4);
        runModal(dialog, state, [&](QWidget*) {
            QTableWidget* list = dialog.slotList;
            // Each step starts where the last one left off: 4 to 5 to 6 to 5, then a click on row
            // 9's value, a click on row 2's key, and PageDown to 10.
            for (const auto& [input, slot] : {std::pair{"Down", 5},
                                              {"Down", 6},
                                              {"Up", 5},
                                              {"Click9", 9},
                                              {"ClickKey2", 2},
                                              {"PageDown", 10}}) {
                act(dialog, input);
                QCOMPARE(visibleMarker(dialog), slot);
                QCOMPARE(state.selectedSlot(), slot);
                QCOMPARE(dialog.valueEditor()->text(), kFilledSlots.at(slot - 1));
                // The editor covers the value cell less its last column and row of pixels, where
                // the grid line is drawn.
                QCOMPARE(dialog.valueEditor()->geometry(),
                         list->visualItemRect(list->item(slot, 1)).adjusted(0, 0, -1, -1));
                QCOMPARE(QApplication::focusWidget(), dialog.valueEditor());
            }
            act(dialog, "Escape");
        });
    }

    // Qt's focus follows the state's, whatever moved it, and the button that Return presses there is drawn
    // as the default one: OK while the list has the focus.
    void focusIsDrawn_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("defaultButton");
        // The editor's object name is ValueEditor. While it has the focus, OK is the default
        // button; on a button, that button is the default itself. Down from OK reaches Cancel as
        // Tab would, and the pad's Up from OK goes back to the editor.
        QTest::newRow("opening") << ""
                                 << "ValueEditor"
                                 << "okButton";
        QTest::newRow("tab") << "Tab"
                             << "okButton"
                             << "okButton";
        QTest::newRow("tab twice") << "Tab Tab"
                                   << "cancelButton"
                                   << "cancelButton";
        QTest::newRow("tab thrice") << "Tab Tab Tab"
                                    << "revertButton"
                                    << "revertButton";
        QTest::newRow("shift+tab") << "Backtab"
                                   << "revertButton"
                                   << "revertButton";
        QTest::newRow("down from OK") << "Tab Down"
                                      << "cancelButton"
                                      << "cancelButton";
        QTest::newRow("the pad's down from OK") << "Tab Pad:Down"
                                                << "cancelButton"
                                                << "cancelButton";
        QTest::newRow("the pad's up from OK") << "Tab Pad:Up"
                                              << "ValueEditor"
                                              << "okButton";
        QTest::newRow("right in the path") << "Right"
                                           << "ValueEditor"
                                           << "okButton";
        QTest::newRow("a click's focus on revert") << "Focus:revertButton"
                                                   << "revertButton"
                                                   << "revertButton";
        QTest::newRow("revert returns to the list") << "Tab Tab Tab Return"
                                                    << "ValueEditor"
                                                    << "okButton";
    }
    void focusIsDrawn() {
        QFETCH(QString, input);
        QFETCH(QString, focused);
        QFETCH(QString, defaultButton);
        FolderEditDialog dialog;
        FolderEditState state;
        state.fill(kFilledSlots, 4);
        runModal(dialog, state, [&](QWidget*) {
            act(dialog, input, &state);
            QCOMPARE(QApplication::focusWidget()->objectName(), focused);
            // Exactly one of the three buttons may be the default at a time: the one named in the
            // row.
            for (QPushButton* button : {dialog.okButton, dialog.cancelButton, dialog.revertButton})
                QCOMPARE(button->isDefault(), button->objectName() == defaultButton);
            act(dialog, "Escape");
        });
    }

    // The focus stays in the editor from row to row; a screen reader hears which row it is on.
    void editorNamesItsRow() {
        FolderEditDialog dialog;
        FolderEditState state;
        state.fill(kFilledSlots, 4);
        runModal(dialog, state, [&](QWidget*) {
            for (const auto& [input, slot] :
                 {std::pair{"", 4}, {"Down", 5}, {"Click9", 9}, {"ClickKey2", 2}}) {
                act(dialog, input);
                QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(dialog.valueEditor());
                QCOMPARE(editor->text(QAccessible::Name), "folder" + QString::number(slot));
                QCOMPARE(editor->text(QAccessible::Value), kFilledSlots.at(slot - 1));
            }
            act(dialog, "Escape");
        });
    }

    // However the edited cell is left, a value over 250 code units is cut to 250; 250 itself stays.
    void leavingTheCellCuts_data() {
        // Each row gives the number of letters typed, the action that leaves the cell, and the
        // length that must remain.
        QTest::addColumn<int>("typed");
        QTest::addColumn<QString>("leave");
        QTest::addColumn<int>("kept");
        QTest::newRow("down") << 251 << "Down" << 250;
        QTest::newRow("up") << 251 << "Up" << 250;
        QTest::newRow("click another row") << 251 << "Click8" << 250;
        QTest::newRow("click the same row's key") << 251 << "ClickKey4" << 250;
        QTest::newRow("focus leaves the list") << 251 << "Tab" << 250;
        QTest::newRow("enter accepts") << 251 << "Return" << 250;
        QTest::newRow("escape") << 251 << "Escape" << 250;
        QTest::newRow("250 stays") << 250 << "Down" << 250;
        QTest::newRow("300") << 300 << "Down" << 250;
    }
    void leavingTheCellCuts() {
        QFETCH(int, typed);
        QFETCH(QString, leave);
        QFETCH(int, kept);
        FolderEditDialog dialog;
        FolderEditState state;
        state.fill(kFilledSlots, 4);
        runModal(dialog, state, [&](QWidget*) {
            act(dialog, "Text:" + QString::number(typed));
            QCOMPARE(state.value(4).size(), typed); // held whole while the cell is being edited
            act(dialog, leave);
            QCOMPARE(state.value(4), QString(kept, u'x'));
            QCOMPARE(dialog.slotList->item(4, 1)->text(), QString(kept, u'x'));
            // Enter and Escape close the dialog, so the cell is reopened through its key only when
            // the dialog stays open, showing that the editor picks up the cut value.
            if (dialog.isVisible()) {
                act(dialog, "ClickKey4");
                QCOMPARE(dialog.valueEditor()->text(), QString(kept, u'x'));
                act(dialog, "Escape");
            }
        });
    }

    // Only typing is held to the edit limit: a dropped path keeps its length when the cell is left, and
    // typing after the drop is held again.
    void droppedPathIsNotCut() {
        FolderEditDialog dialog;
        FolderEditState state;
        state.fill(kFilledSlots, 3);
        // 250 letters d after the five-character prefix give a value past the typing limit.
        const QString folder = "/srv/" + QString(250, u'd'); // 255 code units
        runModal(dialog, state, [&](QWidget*) {
            // The 300 typed letters are replaced by the drop, so the row keeps the dropped value,
            // not a cut typed one.
            act(dialog, "Text:300");
            const std::unique_ptr<QMimeData> data(urls({QUrl::fromLocalFile(folder)}));
            QDragEnterEvent enter(QPoint(700, 200), Qt::CopyAction, data.get(), Qt::LeftButton,
                                  Qt::NoModifier);
            // The entry event is sent first because Qt delivers a drop only to a widget that took
            // the drag's entry.
            QApplication::sendEvent(&dialog, &enter);
            QDropEvent drop(QPointF(700, 200), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &drop);
            // Leaving the row and coming back is what cuts a typed value; the dropped one keeps
            // all 255 code units.
            act(dialog, "Down Up");
            QCOMPARE(state.value(3), folder);
            // One more letter typed at the end makes it a typed value again, 256 code units long,
            // and leaving the row cuts it to the first 250.
            act(dialog, "End Type:x Down");
            QCOMPARE(state.value(3), folder.left(250));
            act(dialog, "Escape");
        });
    }

    void revertButton() {
        FolderEditDialog dialog;
        FolderEditState state;
        state.fill(kFilledSlots, 2);
        // The dropped file lies in the temporary folder, so the drop fills the row with that
        // folder.
        const QString dropped = QDir::tempPath() + "/clip.mp4";
        const int result = runModal(dialog, state, [&](QWidget*) {
            // Starting from slot 2, the two typed values land in slots 2 and 3, and the second
            // Down leaves slot 4 selected for the drop.
            act(dialog, "Type:/srv/two Down Type:/srv/three Down");
            const std::unique_ptr<QMimeData> data(urls({QUrl::fromLocalFile(dropped)}));
            QDragEnterEvent enter(QPoint(700, 300), Qt::CopyAction, data.get(), Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(&dialog, &enter);
            QDropEvent drop(QPointF(700, 300), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &drop);
            QCOMPARE(state.value(4), QDir::tempPath());
            QCOMPARE(dialog.valueEditor()->text(), QDir::tempPath());

            // Revert brings back every opening value, in the state and in the list, but keeps slot
            // 4 selected and returns the focus to the editor.
            act(dialog, "Revert");
            for (int slot = 1; slot <= 10; ++slot) {
                QCOMPARE(state.value(slot), kFilledSlots.at(slot - 1));
                QCOMPARE(dialog.slotList->item(slot, 1)->text(), kFilledSlots.at(slot - 1));
            }
            QCOMPARE(state.selectedSlot(), 4);
            QCOMPARE(visibleMarker(dialog), 4);
            QCOMPARE(dialog.valueEditor()->text(), kFilledSlots.at(3));
            QCOMPARE(QApplication::focusWidget(), dialog.valueEditor());
            // Revert again after a new edit still goes back to the opening values.
            act(dialog, "Type:/again Revert");
            QCOMPARE(state.value(4), kFilledSlots.at(3));
            act(dialog, "Return");
        });
        // Accepting after a revert leaves the state exactly as it was filled.
        QCOMPARE(result, 1);
        for (int slot = 1; slot <= 10; ++slot)
            QCOMPARE(state.value(slot), kFilledSlots.at(slot - 1));
    }

    // A drag is taken only when it carries a local file; the first one then fills the selected row with the
    // folder it stands for, and the dialog stays open.
    void drops_data() {
        QTest::addColumn<QList<QUrl>>("urlList");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("row");
        // "/srv/My.Videos" is taken as a file name because of its dot, so its folder "/srv" fills
        // the row; "/clip.mp4" gives the root. The long folder, 305 code units, is cut to 259
        // before use. Only the first URL counts: a web address first refuses the drag even with a
        // local folder behind it, and plain text without URLs is refused.
        QTest::newRow("a file") << QList<QUrl>{QUrl::fromLocalFile("/srv/Video/clip.mp4")} << "" << true
                                << "/srv/Video";
        QTest::newRow("a folder") << QList<QUrl>{QUrl::fromLocalFile("/srv/Music")} << "" << true
                                  << "/srv/Music";
        QTest::newRow("a folder with a dot")
            << QList<QUrl>{QUrl::fromLocalFile("/srv/My.Videos")} << "" << true << "/srv";
        QTest::newRow("a file in the root")
            << QList<QUrl>{QUrl::fromLocalFile("/clip.mp4")} << "" << true << "/";
        QTest::newRow("three items, the first counts")
            << QList<QUrl>{QUrl::fromLocalFile("/srv/Music"), QUrl::fromLocalFile("/srv/Video/a.mp4"),
                           QUrl::fromLocalFile("/tmp")}
            << "" << true << "/srv/Music";
        QTest::newRow("a line break in the name")
            << QList<QUrl>{QUrl::fromLocalFile("/srv/a\nb/clip.mp4")} << "" << true << "/srv/a\nb";
        const QString longFolder = "/srv/" + QString(300, u'm');
        QTest::newRow("a long path is cut to 259 first")
            << QList<QUrl>{QUrl::fromLocalFile(longFolder)} << "" << true << longFolder.left(259);
        QTest::newRow("a web address")
            << QList<QUrl>{QUrl("https://example.org/clip.mp4")} << "" << false << "";
        QTest::newRow("a web address before a file")
            << QList<QUrl>{QUrl("https://example.org/clip.mp4"), QUrl::fromLocalFile("/srv/Music")} << ""
            << false << "";
        QTest::newRow("plain text") << QList<QUrl>() << "/srv/Music" << false << "";
        QTest::newRow("nothing") << QList<QUrl>() << "" << false << "";
    }
    void drops() {
        QFETCH(QList<QUrl>, urlList);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(QString, row);
        DropTarget dialog;
        FolderEditState state;
        state.fill(kFilledSlots, 3);
        // A refused drag leaves slot 3 at its filled value.
        const QString expected = taken ? row : kFilledSlots.at(2);
        runModal(dialog, state, [&](QWidget*) {
            const QPoint over = inWindow(dialog, cellCentre(dialog, 3, 1));
            auto makeData = [&] {
                QMimeData* data = urls(urlList);
                if (!text.isEmpty()) data->setText(text);
                return data;
            };
            const std::unique_ptr<QMimeData> enterData(makeData());
            QDragEnterEvent enter(over, Qt::CopyAction, enterData.get(), Qt::LeftButton, Qt::NoModifier);
            // Each event starts accepted the opposite way to the expected outcome, so the check
            // afterwards proves the handler set the flag rather than leaving a default.
            enter.setAccepted(!taken);
            QApplication::sendEvent(&dialog, &enter);
            QCOMPARE(enter.isAccepted(), taken);

            const std::unique_ptr<QMimeData> dropData(makeData());
            QDropEvent drop(over, Qt::CopyAction, dropData.get(), Qt::LeftButton, Qt::NoModifier);
            drop.setAccepted(!taken);
            // Qt hands a drop only to a widget that took the drag's entry; a refused one goes to the handler
            // directly, which must refuse it on its own.
            if (enter.isAccepted())
                QApplication::sendEvent(&dialog, &drop);
            else
                dialog.dropEvent(&drop);
            QCOMPARE(drop.isAccepted(), taken);
            // A drop never closes the dialog; only slot 3 may change, and the editor and the list
            // cell must show the same value as the state.
            QVERIFY(dialog.isVisible());
            for (int slot = 1; slot <= 10; ++slot)
                QCOMPARE(state.value(slot), slot == 3 ? expected : kFilledSlots.at(slot - 1));
            QCOMPARE(dialog.valueEditor()->text(), expected);
            QCOMPARE(dialog.slotList->item(3, 1)->text(), expected);
            act(dialog, "Escape");
        });
        // After Escape the state still holds whatever the drop put into slot 3.
        QCOMPARE(state.value(3), expected);
    }

    // Drops reach the dialog only: the list and its editor would take a dragged path as typed text.
    void onlyTheDialogTakesDrops() {
        FolderEditDialog dialog;
        QVERIFY(dialog.acceptDrops());
        QVERIFY(!dialog.valueEditor()->acceptDrops());
        QVERIFY(!dialog.slotList->acceptDrops());
        QVERIFY(!dialog.slotList->viewport()->acceptDrops());
    }

    void centredOnTheScreen() {
        FolderEditDialog dialog;
        FolderEditState state;
        state.fill(kFilledSlots, 1);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        auto checkCentred = [&](QWidget* modal) {
            const QRect frame = modal->frameGeometry();
            // The frame must be the client area grown by the frame margins; each pair of opposite
            // gaps may differ by one pixel when the leftover is odd.
            QCOMPARE(frame.size(), QSize(1411, 708).grownBy(modal->windowHandle()->frameMargins()));
            QVERIFY(qAbs((frame.left() - screen.left()) - (screen.right() - frame.right())) <= 1);
            QVERIFY(qAbs((frame.top() - screen.top()) - (screen.bottom() - frame.bottom())) <= 1);
            act(dialog, "Escape");
        };
        runModal(dialog, state, checkCentred);
        // After a move away, the second run must centre the dialog again.
        dialog.move(screen.topLeft() + QPoint(5, 5));
        runModal(dialog, state, checkCentred);
    }

    // The one dialog serves every opening: a new opening shows the state as refilled, not the edits of a
    // cancelled one, and selects the new slot.
    void reuseShowsTheRefilledState() {
        FolderEditDialog dialog;
        FolderEditState state;
        state.fill(kFilledSlots, 2);
        int result = runModal(dialog, state, [&](QWidget*) { act(dialog, "Type:/cancelled Down Escape"); });
        QCOMPARE(result, 2);
        // Cancelling with Escape still leaves "/cancelled" in slot 2 of the state.
        QCOMPARE(state.value(2), "/cancelled");

        // Refilling wipes that edit, and the dialog must show slot 2's filled value, not the one
        // it displayed last.
        state.fill(kFilledSlots, 8);
        result = runModal(dialog, state, [&](QWidget*) {
            QCOMPARE(dialog.slotList->item(2, 1)->text(), kFilledSlots.at(1));
            QCOMPARE(visibleMarker(dialog), 8);
            QCOMPARE(dialog.valueEditor()->text(), kFilledSlots.at(7));
            QCOMPARE(QApplication::focusWidget(), dialog.valueEditor());
            act(dialog, "Return");
        });
        QCOMPARE(result, 1);
        QCOMPARE(state.selectedSlot(), 8);
        QCOMPARE(state.value(2), kFilledSlots.at(1));

        // A state changed while the dialog is closed does not reach it; the next run shows it whole.
        FolderEditState other;
        other.fill(QStringList(10, "/other"), 10);
        // This change to the old state is made after its run and is never shown: the next run is
        // given the other state, every slot "/other" and slot 10 selected.
        state.setValue(1, "/unseen");
        result = runModal(dialog, other, [&](QWidget*) {
            QCOMPARE(dialog.slotList->item(1, 1)->text(), "/other");
            QCOMPARE(visibleMarker(dialog), 10);
            act(dialog, "Escape");
        });
        QCOMPARE(result, 2);
    }

    // The host keeps one dialog under the window and runs every edit through it; the bool from
    // runFolderEdit tells whether the edit was accepted.
    void hostRunsTheOneDialog() {
        QWidget window;
        WindowDialogHost host(&window);
        FolderEditDialog* dialog = &host.folderEditDialog();
        QCOMPARE(dialog->parentWidget(), &window);
        QCOMPARE(window.findChildren<FolderEditDialog*>().size(), 1);

        FolderEditState state;
        state.fill(kFilledSlots, 3);
        bool accepted = false;
        const auto runThroughHost = [&] { accepted = host.runFolderEdit(state); };
        runScriptedModal(*dialog, runThroughHost, [&](QWidget* modal) {
            QCOMPARE(modal, dialog);
            // From slot 3, Down selects slot 4 and the typed path replaces its value before Return
            // accepts.
            act(*dialog, "Down Type:/srv/four Return");
        });
        QVERIFY(accepted);
        QCOMPARE(state.selectedSlot(), 4);
        QCOMPARE(state.value(4), "/srv/four");

        // The second run is cancelled. It uses the same dialog, and no second dialog is created
        // under the window.
        runScriptedModal(*dialog, runThroughHost, [&](QWidget*) { act(*dialog, "Escape"); });
        QVERIFY(!accepted);
        QCOMPARE(dialog->result(), 2);
        QCOMPARE(window.findChildren<FolderEditDialog*>().size(), 1);
    }
};

SELVORA_FULL_HD_TEST_MAIN(TestFolderEditDialog)

#include "tst_FolderEditDialog.moc"
