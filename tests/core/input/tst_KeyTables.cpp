/*
 * Checks the key tables that turn an Input into a command: the main window's, the Folder Edit
 * dialog's with focus on the list or on a button, and the delete confirmation's. meaningIn puts
 * each table's answer into a short phrase, and meaning() compares that phrase with the text
 * expected for the window. Pad buttons become Input through PadMap::inputOf and keys through
 * key(), so both are matched against the same expectations. addRows turns each Case into four data
 * rows, one per window. A second test checks the name, source and repeat flag that PadMap puts on
 * a pad Input.
 */
#include "core/input/DeleteConfirmationKeys.h"
#include "core/input/FolderEditKeys.h"
#include "core/input/MainWindowKeys.h"
#include "core/input/PadMap.h"

#include <QTest>

Q_DECLARE_METATYPE(Input)

namespace {

// The Folder Edit dialog's table answers for the control that holds the focus there.
enum class Window { Main, FolderEditList, FolderEditButton, DeleteConfirmation };

// Names a main-window binding for comparison. None gives an empty string that meaningIn drops, and
// SwitchSlot includes its argument, as in "slot 9".
QString nameOf(MainWindowKeys::Binding binding) {
    using C = MainWindowKeys::Command;
    switch (binding.command) {
    case C::None:
        return {};
    case C::SwitchSlot:
        return "slot " + QString::number(binding.argument);
    case C::ToggleFirstLast:
        return "first/last";
    case C::EditFolders:
        return "folder edit";
    case C::OpenSelected:
        return "open";
    case C::DeleteSelected:
        return "delete entry";
    case C::DeleteAny:
        return "delete";
    case C::PageBackKey:
        return "page back";
    case C::PageForwardKey:
        return "page forward";
    case C::NextSlot:
        return "next slot";
    case C::PreviousSlot:
        return "previous slot";
    case C::GoUp:
        return "up";
    case C::ToggleLog:
        return "log";
    }
    // Reached only for a command no case names; the "?" then shows up in the compared text.
    return "?";
}

// An empty optional means the input makes no list step and gets an empty name.
QString nameOf(std::optional<ListMove> move) {
    using M = ListMove;
    if (!move) return {};
    switch (*move) {
    case M::RowUp:
        return "row up";
    case M::RowDown:
        return "row down";
    case M::ScrollUp:
        return "scroll up";
    case M::ScrollDown:
        return "scroll down";
    case M::PageUp:
        return "list page up";
    case M::PageDown:
        return "list page down";
    case M::FirstShownRow:
        return "first shown row";
    case M::LastShownRow:
        return "last shown row";
    case M::FirstRow:
        return "first row";
    case M::LastRow:
        return "last row";
    }
    return "?";
}

// What the window's table makes of the input, in words: "none" for nothing; in the main window the key's
// command, the list's step and the character's command in the order they run, joined by "+".
QString meaningIn(Window window, const Input& input) {
    // Collects one phrase per part of the answer; empty phrases are dropped at the end.
    QStringList parts;
    switch (window) {
    case Window::Main: {
        const MainWindowKeys::Meaning meaning = MainWindowKeys::meaningOf(input);
        // The order is key command, list step, then character command: pad Left gives "page back +
        // row up" and Shift+Right gives "page forward + row down".
        parts << nameOf(meaning.key) << nameOf(meaning.listMove) << nameOf(meaning.character);
        break;
    }
    case Window::FolderEditList:
    case Window::FolderEditButton: {
        using C = FolderEditKeys::Command;
        // The same input can mean different things by focus: space is "press" on a button but
        // nothing on the list.
        const FolderEditKeys::Binding binding = FolderEditKeys::bindingOf(
            input,
            window == Window::FolderEditList ? FolderEditKeys::Focus::List : FolderEditKeys::Focus::Button);
        // argument is a signed step, such as -10 for PageUp and 1 for Down.
        if (binding.command == C::MoveSelection) parts << "move " + QString::number(binding.argument);
        // For focus moves only the sign of the argument matters: positive is "next", anything else
        // is "previous".
        if (binding.command == C::MoveFocus) parts << (binding.argument > 0 ? "next" : "previous");
        if (binding.command == C::Accept) parts << "accept";
        if (binding.command == C::PressFocused) parts << "press";
        if (binding.command == C::Cancel) parts << "cancel";
        break;
    }
    case Window::DeleteConfirmation: {
        using C = DeleteConfirmationKeys::Command;
        // This table has no list moves, so PageUp and PageDown mean nothing here.
        const C command = DeleteConfirmationKeys::commandOf(input);
        if (command == C::FocusNext) parts << "next";
        if (command == C::FocusPrevious) parts << "previous";
        if (command == C::PressFocused) parts << "press";
        if (command == C::GoBack) parts << "back";
        break;
    }
    }
    // Removing the empty strings leaves "none" only when every part was empty.
    parts.removeAll(QString());
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(" + ");
}

// A key as the window translates it: its code and the character it types.
Input key(VirtualKey code, QChar character = {}, bool shift = false, bool ctrl = false) {
    // key() takes shift before ctrl while Input::ofKey takes ctrl first, so key(K::Left, {},
    // false, true) is Ctrl+Left.
    Input input = Input::ofKey(code, ctrl, shift);
    input.character = character;
    return input;
}

// One input with its expected phrase in each of the four windows, in the order of Window.
struct Case {
    const char* what;
    Input input;
    const char* main;
    const char* folderEditList;
    const char* folderEditButton;
    const char* deleteConfirmation;
};

// Each row name joins the case with the window, such as "pad A, folder edit list", and all four
// rows share the same input.
void addRows(const QList<Case>& cases) {
    for (const Case& c : cases) {
        QTest::addRow("%s, main window", c.what) << Window::Main << c.input << QString(c.main);
        QTest::addRow("%s, folder edit list", c.what)
            << Window::FolderEditList << c.input << QString(c.folderEditList);
        QTest::addRow("%s, folder edit button", c.what)
            << Window::FolderEditButton << c.input << QString(c.folderEditButton);
        QTest::addRow("%s, delete confirmation", c.what)
            << Window::DeleteConfirmation << c.input << QString(c.deleteConfirmation);
    }
}

} // namespace

// Registered so that QFETCH can read the Window and PadButton columns.
Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(PadButton)

// Each window's one table: what every pad button and every key that means something somewhere does in each
// window, and in the Folder Edit dialog on the list and on a button. A pad button reaches each window exactly
// as the key it stands for, apart from the pad's own "back" and log button.
class TestKeyTables : public QObject {
    Q_OBJECT
  private slots:
    void meaning_data() {
        QTest::addColumn<Window>("window");
        QTest::addColumn<Input>("input");
        QTest::addColumn<QString>("meaning");
        using K = VirtualKey;
        // Pad inputs are built as first presses, with repeat false.
        const auto pad = [](PadButton button) { return PadMap::inputOf(button, false); };
        // Keys carry the character the window would type with them, where there is one: Return
        // comes with "\r" and Delete with "\x7f", while "# with Shift" is the character alone with
        // Shift set. Digits count only in the ASCII range, so the full-width 1 means nothing.
        addRows({
            {"pad A", pad(PadButton::A), "open", "accept", "press", "press"},
            {"pad B", pad(PadButton::B), "up", "cancel", "cancel", "back"},
            {"pad X", pad(PadButton::X), "first/last", "none", "none", "none"},
            {"pad Y", pad(PadButton::Y), "delete", "none", "none", "none"},
            {"pad Back", pad(PadButton::Back), "folder edit", "none", "none", "none"},
            {"pad Start", pad(PadButton::Start), "log", "none", "none", "none"},
            {"pad LB", pad(PadButton::LeftShoulder), "previous slot", "none", "none", "none"},
            {"pad RB", pad(PadButton::RightShoulder), "next slot", "none", "none", "none"},
            {"pad Up", pad(PadButton::Up), "row up", "move -1", "previous", "previous"},
            {"pad Down", pad(PadButton::Down), "row down", "move 1", "next", "next"},
            {"pad Left", pad(PadButton::Left), "page back + row up", "none", "previous", "previous"},
            {"pad Right", pad(PadButton::Right), "page forward + row down", "none", "next", "next"},
            {"pad Guide", pad(PadButton::Guide), "none", "none", "none", "none"},
            {"pad LT", pad(PadButton::LeftTrigger), "none", "none", "none", "none"},
            {"pad Touchpad", pad(PadButton::Touchpad), "none", "none", "none", "none"},

            {"Return", key(K::Return, u'\r'), "open", "accept", "press", "press"},
            {"Esc", key(K::Escape, u'\x1b'), "none", "cancel", "cancel", "back"},
            {"space", key(K::Space, u' '), "open", "none", "press", "press"},
            {"Tab", key(K::Tab, u'\t'), "none", "next", "next", "next"},
            {"Shift+Tab", key(K::Tab, {}, true), "none", "previous", "previous", "previous"},
            {"Up", key(K::Up), "row up", "move -1", "previous", "previous"},
            {"Down", key(K::Down), "row down", "move 1", "next", "next"},
            {"Shift+Right", key(K::Right, {}, true), "page forward + row down", "none", "next", "next"},
            {"Ctrl+Left", key(K::Left, {}, false, true), "page back", "none", "previous", "previous"},
            {"PageUp", key(K::PageUp), "list page up", "move -10", "move -10", "none"},
            {"PageDown", key(K::PageDown), "list page down", "move 10", "move 10", "none"},
            {"Home", key(K::Home), "first row", "none", "none", "none"},
            {"End", key(K::End), "last row", "none", "none", "none"},
            {"Ctrl+Up", key(K::Up, {}, false, true), "scroll up", "move -1", "previous", "previous"},
            {"Ctrl+Down", key(K::Down, {}, false, true), "scroll down", "move 1", "next", "next"},
            {"Ctrl+PageUp", key(K::PageUp, {}, false, true), "first shown row", "move -10", "move -10",
             "none"},
            {"Ctrl+PageDown", key(K::PageDown, {}, false, true), "last shown row", "move 10", "move 10",
             "none"},
            {"Ctrl+End", key(K::End, {}, false, true), "last row", "none", "none", "none"},
            {"Insert, the remote's #", key(K::Insert), "first/last", "none", "none", "none"},
            {"Delete", key(K::Delete, u'\x7f'), "delete", "none", "none", "none"},
            {"media next", key(K::MediaNext), "next slot", "none", "none", "none"},
            {"media previous", key(K::MediaPrevious), "previous slot", "none", "none", "none"},
            {"1", key(K::None, u'1'), "slot 1", "none", "none", "none"},
            {"9", key(K::None, u'9'), "slot 9", "none", "none", "none"},
            {"0", key(K::None, u'0'), "folder edit", "none", "none", "none"},
            {"# with Shift", key(K::None, u'#', true), "first/last", "none", "none", "none"},
            {"(", key(K::None, u'('), "delete entry", "none", "none", "none"},
            {"*", key(K::None, u'*'), "none", "none", "none", "none"},
            {"a", key(K::None, u'a'), "none", "none", "none", "none"},
            {"full-width 1", key(K::None, u'１'), "none", "none", "none", "none"},
        });
    }
    // Compares the phrase for one window and input with the expected one.
    void meaning() {
        QFETCH(Window, window);
        QFETCH(Input, input);
        QFETCH(QString, meaning);
        QCOMPARE(meaningIn(window, input), meaning);
    }

    // A button is named as the log shows it, whatever it means.
    void padButtonsAreNamed_data() {
        // Names follow the log's spelling, such as "LB" for the left shoulder, not the enum names.
        QTest::addColumn<PadButton>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("A") << PadButton::A << "A";
        QTest::newRow("Start") << PadButton::Start << "Start";
        QTest::newRow("LB") << PadButton::LeftShoulder << "LB";
        QTest::newRow("left stick press") << PadButton::LeftStick << "Left stick press";
        QTest::newRow("paddle 4") << PadButton::Paddle4 << "Paddle 4";
    }
    void padButtonsAreNamed() {
        QFETCH(PadButton, button);
        QFETCH(QString, name);
        // Each button is read both as a first press and as a repeat. The name and source must not
        // depend on repeat, and repeat must come through as given.
        for (const bool repeat : {false, true}) {
            const Input input = PadMap::inputOf(button, repeat);
            QCOMPARE(input.name, name);
            QCOMPARE(input.source, Input::Source::PadButton);
            QCOMPARE(input.repeat, repeat);
        }
    }
};

QTEST_GUILESS_MAIN(TestKeyTables)
#include "tst_KeyTables.moc"
