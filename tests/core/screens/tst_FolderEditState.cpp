/*
 * Tests FolderEditState, the model behind a dialog of ten folder rows. It covers the fill and its
 * revert copy, the selected row and the marker, and typed values cut to 250 code units when
 * validated or when the cell is left. It also covers drops that reduce a file path to its folder,
 * the signals the window redraws on, and how keys and pad buttons act on each focused control.
 * perform() turns a short operation string into one call on the state, so data rows can list their
 * steps as text. operations() replays those steps on a fresh fill of kFilledSlots and checks every
 * row against the fill, with the expected changes laid over it.
 */
#include "FilledSlots.h"
#include "core/input/Input.h"
#include "core/input/PadMap.h"
#include "core/screens/FolderEditState.h"

#include <QSignalSpy>
#include <QTest>

// Registering both types lets them serve as QTest data columns (addColumn<VirtualKey>,
// QList<Input>) and travel inside QVariant.
Q_DECLARE_METATYPE(VirtualKey)
Q_DECLARE_METATYPE(Input)

namespace {

// Operations are written "verb argument": "select 4", "type /srv/x" (typed into the selected row), "set 2
// /srv/y" (written there by anything but typing), "validate", "leave" (the selected row's cell is left),
// "revert", "drop /srv/Video/clip.mp4", "fill 7" (the same ten paths again, slot 7 selected).
void perform(FolderEditState& state, const QString& operation) {
    // indexOf gives -1 when there is no space, and left(-1) returns the whole string, so
    // "validate" yields that verb and an empty argument.
    const qsizetype space = operation.indexOf(u' ');
    const QString verb = operation.left(space);
    // For example, "type /srv/x" gives space 4, verb "type" and argument "/srv/x", while "type "
    // gives an empty argument, which types an empty value.
    const QString argument = space < 0 ? QString() : operation.mid(space + 1);
    if (verb == "select") {
        state.selectSlot(argument.toInt());
    } else if (verb == "type") {
        state.type(argument);
    } else if (verb == "set") {
        // Only the first space splits the slot from the value, so a value written with "set" may
        // itself hold spaces.
        const qsizetype split = argument.indexOf(u' ');
        state.setValue(argument.left(split).toInt(), argument.mid(split + 1));
    } else if (verb == "validate") {
        state.validate();
    } else if (verb == "leave") {
        state.leaveCell();
    } else if (verb == "revert") {
        state.revert();
    } else if (verb == "drop") {
        state.drop(argument);
    } else if (verb == "fill") {
        // Every fill uses the same kFilledSlots paths, and the argument only chooses the slot
        // selected after the fill.
        state.fill(kFilledSlots, argument.toInt());
    } else {
        // Aborts the run so that a misspelt operation in the data cannot pass silently as a no-op.
        qFatal("unknown operation %s", qPrintable(operation));
    }
}

// Each 'a' is one UTF-16 code unit, so the string's length in code units equals count; units(251)
// is one over the edit limit.
QString units(int count) {
    return QString(count, u'a');
}

const QString kSmiley = QStringLiteral("\U0001F600"); // one character, two code units

using Control = FolderEditState::Control;

// Control must be registered with the meta-object system for fromType to work; valueToKey gives
// the enumerator's name, such as "List" or "OK", which is used in row names and outcome strings.
QString nameOf(Control control) {
    return QMetaEnum::fromType<Control>().valueToKey(int(control));
}

// A key as the dialog translates it, and a pad's button as the router hands it over.
Input key(VirtualKey code, QChar character = {}, bool shift = false) {
    // ofKey is given no character, so it is set afterwards; the default QChar is null, for keys
    // that produce no text.
    Input input = Input::ofKey(code, false, shift);
    input.character = character;
    return input;
}
// Builds the input the router would deliver for a pad button, so keysOnEachControl can require it
// to act exactly like its key.
Input pad(PadButton button) {
    return PadMap::inputOf(button, false);
}

} // namespace

class TestFolderEditState : public QObject {
    Q_OBJECT
  private slots:
    // keyOf puts the slot number straight after "folder" with no padding, so slot 10 gives
    // "folder10", not "folder010".
    void keysAndTitles() {
        QCOMPARE(FolderEditState::keyTitle(), "Folder Number");
        QCOMPARE(FolderEditState::valueTitle(), "Folder Name");
        QCOMPARE(FolderEditState::keyOf(1), "folder1");
        QCOMPARE(FolderEditState::keyOf(10), "folder10");
    }

    // A state that was never filled selects and marks slot 1, and every row reads empty.
    void beforeTheFirstFill() {
        FolderEditState state;
        QCOMPARE(state.selectedSlot(), 1);
        QCOMPARE(state.markerSlot(), 1);
        // Slots are numbered from 1, so this loop covers 1 to kSlotCount inclusive.
        for (int slot = 1; slot <= Limits::kSlotCount; ++slot)
            QCOMPARE(state.value(slot), QString());
    }

    // The fill always gives ten rows, whatever number of paths it is handed.
    void fillGivesTenRows_data() {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("rows");
        // The expected rows are always ten entries, so a fill that kept an eleventh path or
        // dropped an empty one would fail the per-slot comparison.
        QTest::newRow("ten") << kFilledSlots << kFilledSlots;
        QTest::newRow("fewer, the rest empty")
            << QStringList{"/a", "/b"} << QStringList{"/a", "/b", "", "", "", "", "", "", "", ""};
        QTest::newRow("more, the rest ignored") << kFilledSlots + QStringList{"/eleven"} << kFilledSlots;
        // Ten null strings compare equal to the empty value that an unfilled row returns.
        QTest::newRow("none") << QStringList() << QStringList(10, QString());
    }
    void fillGivesTenRows() {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, rows);
        FolderEditState state;
        // The selected slot, 3, is arbitrary here; the rows must not depend on it.
        state.fill(paths, 3);
        for (int slot = 1; slot <= Limits::kSlotCount; ++slot)
            QCOMPARE(state.value(slot), rows.at(slot - 1));
        // Slots 0 and 11 lie outside 1..10 and read as empty rather than failing.
        QCOMPARE(state.value(0), QString());
        QCOMPARE(state.value(11), QString());
        // And the revert copy is those same ten rows.
        state.setValue(10, "/typed");
        // Row 10 is overwritten and then restored from the copy taken at fill time; in the "none"
        // row it comes back empty, and in "ten" it comes back as the last filled path.
        state.revert();
        QCOMPARE(state.value(10), rows.at(9));
    }

    // From a fill with `fillSlot` selected, the operations in turn. `changed` lists "slot=value" for each row
    // that differs from the fill; every other row must still hold its filled path.
    void operations_data() {
        // The selected slot and the marker slot are checked separately, although every row here
        // expects them to be equal.
        QTest::addColumn<int>("fillSlot");
        QTest::addColumn<QStringList>("operations");
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("marker");

        QTest::newRow("fill selects the current slot") << 4 << QStringList() << QStringList() << 4 << 4;
        QTest::newRow("fill with slot 10") << 10 << QStringList() << QStringList() << 10 << 10;
        QTest::newRow("select moves the marker") << 4 << QStringList{"select 7"} << QStringList() << 7 << 7;
        // Selecting a slot outside 1..10 leaves nothing selected, which reads as 0 for both the
        // selection and the marker.
        QTest::newRow("select outside leaves none")
            << 4 << QStringList{"select 11"} << QStringList() << 0 << 0;
        QTest::newRow("select zero leaves none") << 4 << QStringList{"select 0"} << QStringList() << 0 << 0;
        QTest::newRow("fill with a slot outside leaves none")
            << 0 << QStringList() << QStringList() << 0 << 0;
        QTest::newRow("typing changes the selected row")
            << 2 << QStringList{"type /srv/typed"} << QStringList{"2=/srv/typed"} << 2 << 2;
        QTest::newRow("typing into two rows")
            << 2 << QStringList{"type /srv/two", "select 9", "type /srv/nine"}
            << QStringList{"2=/srv/two", "9=/srv/nine"} << 9 << 9;
        // "type " types an empty value, and validate keeps it empty instead of restoring the
        // filled path.
        QTest::newRow("an emptied row stays empty")
            << 5 << QStringList{"type ", "validate"} << QStringList{"5="} << 5 << 5;
        // setValue ignores slots 0 and 11, so all ten rows keep their filled paths.
        QTest::newRow("set outside the rows is ignored")
            << 5 << QStringList{"set 0 /x", "set 11 /y"} << QStringList() << 5 << 5;

        // The edit limit: 250 code units; validate looks at the selected row only.
        QTest::newRow("251 is cut to 250")
            << 3 << QStringList{"type " + units(251), "validate"} << QStringList{"3=" + units(250)} << 3 << 3;
        // 250 is the boundary, so a value of exactly that length is not cut.
        QTest::newRow("exactly 250 stays")
            << 3 << QStringList{"type " + units(250), "validate"} << QStringList{"3=" + units(250)} << 3 << 3;
        // Without validate or leave, the typed value keeps all 251 units.
        QTest::newRow("long is held until the cell is left")
            << 3 << QStringList{"type " + units(251)} << QStringList{"3=" + units(251)} << 3 << 3;
        // Row 2 gets 300 units while row 3 is selected, and validate only looks at row 3, so row 2
        // stays over the limit.
        QTest::newRow("only the selected row is cut") << 3 << QStringList{"set 2 " + units(300), "validate"}
                                                      << QStringList{"2=" + units(300)} << 3 << 3;
        // 249 units plus a two-unit smiley make 251, and a cut at 250 would split the pair, so the
        // whole pair goes and 249 units remain.
        QTest::newRow("a surrogate pair across the cut goes whole")
            << 3 << QStringList{"type " + units(249) + kSmiley, "validate"} << QStringList{"3=" + units(249)}
            << 3 << 3;
        // 248 units plus the pair make exactly 250, so the cut drops only the trailing "b".
        QTest::newRow("a surrogate pair before the cut stays")
            << 3 << QStringList{"type " + units(248) + kSmiley + "b", "validate"}
            << QStringList{"3=" + units(248) + kSmiley} << 3 << 3;
        // After "select 0" there is no selected row, so validate cuts nothing and row 3 keeps 260
        // units.
        QTest::newRow("nothing selected, nothing cut")
            << 3 << QStringList{"type " + units(260), "select 0", "validate"}
            << QStringList{"3=" + units(260)} << 0 << 0;

        // Leaving the cell holds only typing to the limit, and only typing since the cell was entered.
        QTest::newRow("typing is cut as the cell is left")
            << 3 << QStringList{"type " + units(251), "leave"} << QStringList{"3=" + units(250)} << 3 << 3;
        // The value came from setValue, not from typing, so leaving the cell keeps all 251 units.
        QTest::newRow("a value not typed is left whole")
            << 3 << QStringList{"set 3 " + units(251), "leave"} << QStringList{"3=" + units(251)} << 3 << 3;
        // The drop replaces the typed text and is not counted as typing, so the 255-unit path
        // survives the leave.
        QTest::newRow("a drop after typing is left whole")
            << 3 << QStringList{"type /x", "drop /" + units(254), "leave"} << QStringList{"3=/" + units(254)}
            << 3 << 3;
        // Typing after a drop counts again, so the leave cuts 251 units to 250.
        QTest::newRow("typing after a drop is cut")
            << 3 << QStringList{"drop /srv/Music", "type " + units(251), "leave"}
            << QStringList{"3=" + units(250)} << 3 << 3;
        // Selecting the row that is already selected still counts as entering it afresh, which
        // forgets the typing, so the leave keeps 251.
        QTest::newRow("the row entered afresh forgets the typing")
            << 3 << QStringList{"type " + units(251), "select 3", "leave"} << QStringList{"3=" + units(251)}
            << 3 << 3;
        // The first leave cuts to 250; the later 260 units come from setValue, so the second leave
        // keeps them.
        QTest::newRow("leaving twice cuts once")
            << 3 << QStringList{"type " + units(251), "leave", "set 3 " + units(260), "leave"}
            << QStringList{"3=" + units(260)} << 3 << 3;

        // Revert goes back to the fill and keeps the selection; it can be repeated.
        QTest::newRow("revert after typing in two rows and dropping on a third")
            << 1 << QStringList{"type /srv/one",
                                "select 2",
                                "type /srv/two",
                                "select 3",
                                "drop /srv/Video/clip.mp4",
                                "revert"}
            << QStringList() << 3 << 3;
        // The revert copy stays intact after a revert, so a second revert after new typing
        // restores the fill again.
        QTest::newRow("revert twice")
            << 6 << QStringList{"type /x", "revert", "type /y", "revert"} << QStringList() << 6 << 6;
        // Typing after a revert is an ordinary edit and shows up as a change.
        QTest::newRow("edits after revert count")
            << 6 << QStringList{"type /x", "revert", "type /y"} << QStringList{"6=/y"} << 6 << 6;
        // "fill 8" replaces both the revert copy and the selection, so the revert after "set 6 /z"
        // gives the plain fill with slot 8 selected.
        QTest::newRow("a new fill is the new revert copy")
            << 6 << QStringList{"type /x", "fill 8", "set 6 /z", "revert"} << QStringList() << 8 << 8;

        // Drops fill the selected row with the folder the item stands for, without the edit limit.
        QTest::newRow("drop a file") << 3 << QStringList{"drop /srv/Video/clip.mp4"}
                                     << QStringList{"3=/srv/Video"} << 3 << 3;
        // A file in the root reduces to "/", not to an empty path.
        QTest::newRow("drop a file in the root")
            << 3 << QStringList{"drop /clip.mp4"} << QStringList{"3=/"} << 3 << 3;
        // A path without a dot in its last part is taken as a folder and kept whole.
        QTest::newRow("drop a folder")
            << 3 << QStringList{"drop /srv/Music"} << QStringList{"3=/srv/Music"} << 3 << 3;
        // A dot in the last part makes it count as a file, so only the parent "/srv" is kept.
        QTest::newRow("drop a folder with a dot counts as a file")
            << 3 << QStringList{"drop /srv/My.Videos"} << QStringList{"3=/srv"} << 3 << 3;
        // With no dot, "README" counts as a folder and the full path is kept.
        QTest::newRow("drop a file without extension counts as a folder")
            << 3 << QStringList{"drop /srv/Video/README"} << QStringList{"3=/srv/Video/README"} << 3 << 3;
        // A drop always writes to the selected row, here 8, and row 3 keeps its filled path.
        QTest::newRow("drop into another row") << 3 << QStringList{"select 8", "drop /srv/Video/clip.mp4"}
                                               << QStringList{"8=/srv/Video"} << 8 << 8;
        QTest::newRow("drop replaces typing")
            << 3 << QStringList{"type /typed", "drop /srv/Music"} << QStringList{"3=/srv/Music"} << 3 << 3;
        // With no row selected the drop is ignored, and every row keeps its fill.
        QTest::newRow("drop with nothing selected changes nothing")
            << 3 << QStringList{"select 0", "drop /srv/Music"} << QStringList() << 0 << 0;
        // One slash plus 254 units gives 255 code units, five over the edit limit.
        const QString longFolder = "/" + units(254);
        QTest::newRow("a dropped path is not held to the edit limit")
            << 3 << QStringList{"drop " + longFolder} << QStringList{"3=" + longFolder} << 3 << 3;
        // The line break inside a folder name is kept, and only the file part after the last slash
        // is removed.
        QTest::newRow("drop a path with a line break")
            << 3 << QStringList{"drop /srv/a\nb/clip.mp4"} << QStringList{"3=/srv/a\nb"} << 3 << 3;
        // Validate only limits the length, so a typed CR LF stays in the value.
        QTest::newRow("type a line break")
            << 3 << QStringList{"type /srv/a\r\nb", "validate"} << QStringList{"3=/srv/a\r\nb"} << 3 << 3;
        // The test expects each of the two bytes that are not valid UTF-8 to become one
        // replacement character.
        const QString undecodable = QString::fromUtf8("/srv/\xff\xfe/clip.mp4");
        QTest::newRow("drop a path that was not valid UTF-8")
            << 3 << QStringList{"drop " + undecodable}
            << QStringList{"3=/srv/" + QString(2, QChar::ReplacementCharacter)} << 3 << 3;
    }
    void operations() {
        QFETCH(int, fillSlot);
        QFETCH(QStringList, operations);
        QFETCH(QStringList, changed);
        QFETCH(int, selected);
        QFETCH(int, marker);
        FolderEditState state;
        // Each row starts from the same fill, so the expected values are kFilledSlots with the
        // listed changes applied.
        state.fill(kFilledSlots, fillSlot);
        for (const QString& operation : operations)
            perform(state, operation);

        QStringList expected = kFilledSlots;
        for (const QString& change : changed) {
            const qsizetype equals = change.indexOf(u'=');
            // The text before '=' is the 1-based slot, so "3=/srv/Video" replaces index 2;
            // everything after the first '=' is the value, so "5=" sets an empty one.
            expected[change.left(equals).toInt() - 1] = change.mid(equals + 1);
        }
        // Comparing all ten rows catches an edit that also touched a row it should have left
        // alone.
        for (int slot = 1; slot <= Limits::kSlotCount; ++slot)
            QCOMPARE(state.value(slot), expected.at(slot - 1));
        QCOMPARE(state.selectedSlot(), selected);
        QCOMPARE(state.markerSlot(), marker);
    }

    // The dialog window redraws on these signals alone, so each change must be told, and only once.
    void changesAreTold() {
        FolderEditState state;
        QSignalSpy values(&state, &FolderEditState::valuesChanged);
        QSignalSpy selection(&state, &FolderEditState::selectionChanged);

        // A fill reports 0 rather than a slot number, and a single selectionChanged for its
        // selected slot.
        state.fill(kFilledSlots, 4);
        QCOMPARE(values.size(), 1);
        QCOMPARE(values.takeFirst().at(0).toInt(), 0);
        QCOMPARE(selection.size(), 1);
        QCOMPARE(selection.takeFirst().at(0).toInt(), 4);

        // A one-row change reports that row's slot number.
        state.setValue(4, "/typed");
        QCOMPARE(values.size(), 1);
        QCOMPARE(values.takeFirst().at(0).toInt(), 4);
        // Writing the same value again is no change, so nothing is emitted.
        state.setValue(4, "/typed");
        QCOMPARE(values.size(), 0);

        // Selecting slot 4 while it is already selected emits nothing.
        state.selectSlot(4);
        QCOMPARE(selection.size(), 0);
        state.selectSlot(9);
        QCOMPARE(selection.size(), 1);
        QCOMPARE(selection.takeFirst().at(0).toInt(), 9);

        state.setValue(9, units(251));
        // The spy is cleared so that only the signal from validate's cut is counted.
        values.clear();
        state.validate();
        QCOMPARE(values.size(), 1);
        QCOMPARE(values.takeFirst().at(0).toInt(), 9);
        // The row is already at 250, so a second validate has nothing to cut and emits nothing.
        state.validate();
        QCOMPARE(values.size(), 0);

        state.drop("/srv/Video/clip.mp4");
        QCOMPARE(values.size(), 1);
        QCOMPARE(values.takeFirst().at(0).toInt(), 9);

        // Revert reports 0 like a fill, and because it keeps the selection, no selectionChanged
        // follows.
        state.revert();
        QCOMPARE(values.size(), 1);
        QCOMPARE(values.takeFirst().at(0).toInt(), 0);
        QCOMPARE(selection.size(), 0);
    }

    // The dialog's keys: the arrows move by a row and the page keys to the ends, never past them; a typed
    // value over the limit is cut as the selection leaves its row, a value that was not typed is left whole;
    // Return asks for the dialog to be accepted, Esc and the pad's "back" for it to be cancelled, and they
    // move nothing (the dialog leaves the cell as it closes); other keys are the editor's.
    void keys_data() {
        // Each row notes its starting row, whether it was typed (edited) or set, whether take()
        // used the key, the selection afterwards, the number of accept and cancel requests, and
        // the starting row's final length.
        QTest::addColumn<int>("start");
        QTest::addColumn<VirtualKey>("key");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("used");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("accepts");
        QTest::addColumn<int>("cancels");
        QTest::addColumn<int>("startRowLength");
        // The starting row was filled with setValue, so moving away leaves its 251 units
        // untouched.
        QTest::newRow("down") << 4 << VirtualKey::Down << false << true << 5 << 0 << 0 << 251;
        QTest::newRow("up") << 4 << VirtualKey::Up << false << true << 3 << 0 << 0 << 251;
        // Up at the first row cannot move, but the key is still reported as used.
        QTest::newRow("up at the first row") << 1 << VirtualKey::Up << false << true << 1 << 0 << 0 << 251;
        QTest::newRow("down at the last row")
            << 10 << VirtualKey::Down << false << true << 10 << 0 << 0 << 251;
        QTest::newRow("page down") << 4 << VirtualKey::PageDown << false << true << 10 << 0 << 0 << 251;
        QTest::newRow("page up") << 4 << VirtualKey::PageUp << false << true << 1 << 0 << 0 << 251;
        // The typed 251 units are cut to 250 as the selection leaves row 4.
        QTest::newRow("typed, then down") << 4 << VirtualKey::Down << true << true << 5 << 0 << 0 << 250;
        // Even when Up cannot move the selection, the typed value is cut to 250.
        QTest::newRow("typed, then up at the first row")
            << 1 << VirtualKey::Up << true << true << 1 << 0 << 0 << 250;
        QTest::newRow("return") << 4 << VirtualKey::Return << false << true << 4 << 1 << 0 << 251;
        // Return does not cut here; the value keeps 251 units, and cutting is left to the dialog's
        // own leave as it closes.
        QTest::newRow("typed, then return") << 4 << VirtualKey::Return << true << true << 4 << 1 << 0 << 251;
        // Left is not used and changes nothing, so the typed value keeps 251 units.
        QTest::newRow("left is not the list's")
            << 4 << VirtualKey::Left << true << false << 4 << 0 << 0 << 251;
        // Tab moves the focus to a button, not the selection, and that move still cuts the typed
        // value to 250.
        QTest::newRow("typed, then tab") << 4 << VirtualKey::Tab << true << true << 4 << 0 << 0 << 250;
        QTest::newRow("escape") << 4 << VirtualKey::Escape << true << true << 4 << 0 << 1 << 251;
        QTest::newRow("the pad's back") << 4 << VirtualKey::Back << true << true << 4 << 0 << 1 << 251;
        QTest::newRow("home is the editor's") << 4 << VirtualKey::Home << true << false << 4 << 0 << 0 << 251;
    }
    void keys() {
        QFETCH(int, start);
        QFETCH(VirtualKey, key);
        QFETCH(bool, edited);
        QFETCH(bool, used);
        QFETCH(int, selected);
        QFETCH(int, accepts);
        QFETCH(int, cancels);
        QFETCH(int, startRowLength);
        FolderEditState state;
        state.fill(kFilledSlots, start);
        // The starting row's 251 units are either typed, which may be cut, or written with
        // setValue, which never is.
        if (edited)
            state.type(units(251));
        else
            state.setValue(start, units(251));
        QSignalSpy accepted(&state, &FolderEditState::acceptRequested);
        QSignalSpy cancelled(&state, &FolderEditState::cancelRequested);
        // ofKey is called with its default arguments, so the key carries no character and no
        // Shift.
        QCOMPARE(state.take(Input::ofKey(key)), used);
        QCOMPARE(state.selectedSlot(), selected);
        QCOMPARE(accepted.size(), accepts);
        QCOMPARE(cancelled.size(), cancels);
        QCOMPARE(state.value(start).size(), startRowLength);
    }

    // What a key does depends on the control that has the focus, and a pad's button does what the key it
    // stands for does: each row's inputs must all come out the same. From a fill with slot 4 selected and
    // slot 2 edited, the outcome names what happened in order: "accept", "cancel", "reverted" (slot 2 back),
    // "row N" (the selection moved), "focus X" (the focus moved); "not taken" when the input is left to the
    // editor or means nothing.
    void keysOnEachControl_data() {
        QTest::addColumn<Control>("focus");
        QTest::addColumn<QList<Input>>("inputs");
        QTest::addColumn<QString>("outcome");
        using K = VirtualKey;
        using P = PadButton;
        // Row names read "List: Esc, pad B", built from the enumerator's name and a short label.
        const auto add = [](Control focus, const char* what, const QList<Input>& inputs,
                            const char* outcome) {
            QTest::addRow("%s: %s", qPrintable(nameOf(focus)), what) << focus << inputs << QString(outcome);
        };
        // On every one of the four controls, Esc and pad B cancel, PageDown goes to row 10, and
        // Home is left alone.
        for (const Control focus : {Control::List, Control::OK, Control::Cancel, Control::Revert}) {
            add(focus, "Esc, pad B", {key(K::Escape, u'\x1b'), pad(P::B)}, "cancel");
            add(focus, "PageDown", {key(K::PageDown)}, "row 10");
            add(focus, "Home", {key(K::Home)}, "not taken");
        }
        add(Control::List, "Return, pad A", {key(K::Return, u'\r'), pad(P::A)}, "accept");
        add(Control::List, "space", {key(K::Space, u' ')}, "not taken");
        add(Control::List, "Up, pad up", {key(K::Up), pad(P::Up)}, "row 3");
        add(Control::List, "Down, pad down", {key(K::Down), pad(P::Down)}, "row 5");
        add(Control::List, "Left, pad left", {key(K::Left), pad(P::Left)}, "not taken");
        add(Control::List, "Right, pad right", {key(K::Right), pad(P::Right)}, "not taken");
        add(Control::List, "Tab", {key(K::Tab, u'\t')}, "focus OK");
        // Shift+Tab from the list wraps around to Revert, the reverse of Tab's order List, OK,
        // Cancel, Revert.
        add(Control::List, "Shift+Tab", {key(K::Tab, {}, true)}, "focus Revert");

        add(Control::OK, "Return, pad A", {key(K::Return, u'\r'), pad(P::A)}, "accept");
        add(Control::OK, "space", {key(K::Space, u' ')}, "accept");
        add(Control::OK, "Up, pad up", {key(K::Up), pad(P::Up)}, "focus List");
        add(Control::OK, "Left, pad left", {key(K::Left), pad(P::Left)}, "focus List");
        add(Control::OK, "Down, pad down", {key(K::Down), pad(P::Down)}, "focus Cancel");
        add(Control::OK, "Right, pad right", {key(K::Right), pad(P::Right)}, "focus Cancel");
        add(Control::OK, "Tab", {key(K::Tab, u'\t')}, "focus Cancel");
        add(Control::OK, "Shift+Tab", {key(K::Tab, {}, true)}, "focus List");
        // On a button, a letter means nothing and is not taken.
        add(Control::OK, "a letter", {key(K::None, u'a')}, "not taken");

        add(Control::Cancel, "Return, pad A", {key(K::Return, u'\r'), pad(P::A)}, "cancel");
        add(Control::Cancel, "space", {key(K::Space, u' ')}, "cancel");
        add(Control::Cancel, "Up, pad up", {key(K::Up), pad(P::Up)}, "focus OK");
        add(Control::Cancel, "Down, pad down", {key(K::Down), pad(P::Down)}, "focus Revert");

        // Pressing Revert restores row 2 and then sends the focus back to the list, in that order.
        add(Control::Revert, "Return, pad A", {key(K::Return, u'\r'), pad(P::A)}, "reverted + focus List");
        add(Control::Revert, "space", {key(K::Space, u' ')}, "reverted + focus List");
        add(Control::Revert, "Down, pad down", {key(K::Down), pad(P::Down)}, "focus List");
        add(Control::Revert, "Right, pad right", {key(K::Right), pad(P::Right)}, "focus List");
        // From Revert, Left goes back to Cancel, while Right and Down wrap around to the list.
        add(Control::Revert, "Left, pad left", {key(K::Left), pad(P::Left)}, "focus Cancel");
    }
    void keysOnEachControl() {
        QFETCH(Control, focus);
        QFETCH(QList<Input>, inputs);
        QFETCH(QString, outcome);
        // Each input gets a fresh state, so the key and the pad button of one row start from
        // identical conditions.
        for (const Input& input : inputs) {
            FolderEditState state;
            state.fill(kFilledSlots, 4);
            // Row 2 is edited so that a revert can be seen as row 2 returning to its filled path.
            state.setValue(2, "/edited");
            // The focus is set before the connections are made, so this setup move is not recorded
            // as an outcome.
            state.focusReceived(focus);
            QStringList happened;
            connect(&state, &FolderEditState::acceptRequested, [&] { happened << "accept"; });
            connect(&state, &FolderEditState::cancelRequested, [&] { happened << "cancel"; });
            // Only a value change that brings row 2 back to its fill is recorded; other value
            // changes leave no entry.
            connect(&state, &FolderEditState::valuesChanged, [&] {
                if (state.value(2) == kFilledSlots.at(1)) happened << "reverted";
            });
            connect(&state, &FolderEditState::selectionChanged,
                    [&](int slot) { happened << "row " + QString::number(slot); });
            connect(&state, &FolderEditState::focusChanged,
                    [&](Control control) { happened << "focus " + nameOf(control); });
            const bool taken = state.take(input);
            // take() must report true exactly when something was recorded, so a silent take or an
            // effect from an untaken input fails.
            QCOMPARE(taken, !happened.isEmpty());
            // The recorded events are joined with " + " in the order they were emitted, matching
            // outcome strings such as "reverted + focus List".
            const QString actual = taken ? happened.join(" + ") : QString("not taken");
            const char* from = input.source == Input::Source::PadButton ? "the pad" : "the key";
            // The message names whether the key or the pad produced the mismatch.
            QVERIFY2(actual == outcome, qPrintable(QString("%1 from %2").arg(actual, from)));
        }
    }

    // Each opening starts on the list, wherever the last one left the focus; a typed value over the limit is
    // cut as the focus leaves the list for a button, and the button that Return presses follows the focus.
    void focus() {
        FolderEditState state;
        QSignalSpy moves(&state, &FolderEditState::focusChanged);
        // A new state already has the list focused, so the fill emits no focusChanged, and OK is
        // the default button.
        state.fill(kFilledSlots, 4);
        QCOMPARE(state.focus(), Control::List);
        QCOMPARE(state.defaultButton(), Control::OK);
        QCOMPARE(moves.size(), 0);

        // Moving the focus from the list to Cancel cuts the typed 251 units to 250 and makes
        // Cancel the default button.
        state.type(units(251));
        state.focusReceived(Control::Cancel);
        QCOMPARE(state.value(4).size(), 250);
        QCOMPARE(state.defaultButton(), Control::Cancel);
        // Receiving the focus that is already held emits nothing, so only one move is counted.
        state.focusReceived(Control::Cancel);
        QCOMPARE(moves.size(), 1);

        // A new fill brings the focus back to the list from Cancel and reports it with a second
        // focusChanged.
        state.fill(kFilledSlots, 4);
        QCOMPARE(state.focus(), Control::List);
        QCOMPARE(moves.size(), 2);
        QCOMPARE(moves.last().at(0).value<Control>(), Control::List);
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestFolderEditState)
#include "tst_FolderEditState.moc"
