// The commands of the real program, given the way the person across the room gives them: keys on the X
// keyboard (a remote control's media keys among them) and clicks on the window's buttons. Files go to the
// desktop's opener, a recorder here; deletions go through the large confirmation dialog.

#include "OpenerRecorder.h"
#include "RealProgramFixture.h"
#include "XvfbSession.h"

#include <QTest>

#include <csignal>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QString kLog = QStringLiteral("Log");
const QString kSetting = QStringLiteral("Setting");
const QString kDeleteDialogTitle = QStringLiteral("Selvora Folder Delete");
const QSize kScreen(1920, 1080);
// A dialog closed by a key is unmapped at once; a loaded machine may take a moment to get there.
constexpr int kDialogGoneMs = 5000;

// Slot 2's folder lists: 1 "..", 2 "Concerts", 3 … 32 e01.mp4 … e30.mp4, 33 the quoted name, the last entry.
const QByteArray kQuotedName = "Grandma's \"90th\" birthday.mp4";
constexpr int kEntries = 33;
constexpr int kParentEntry = 1;
constexpr int kFolderEntry = 2;
constexpr int kQuotedEntry = kEntries;
constexpr int kEmptyRow = 100;
// Slot 3 remembers its second entry.
constexpr int kSlot3Entry = 2;

QByteArray mediaName(int n) {
    return QStringLiteral("e%1.mp4").arg(n, 2, 10, QLatin1Char('0')).toUtf8();
}
int entryOfMedia(int n) {
    return n + 2;
}

// The main window's buttons by their hints, as the window lays them out; "current entry" is the big picture
// beside the entry number.
std::optional<QPoint> buttonCentre(const QString& name) {
    static const QList<std::pair<QString, QRect>> buttons = {
        {QStringLiteral("File --"), QRect(104, 13, 57, 57)},
        {QStringLiteral("File ++"), QRect(104, 76, 57, 57)},
        {QStringLiteral("Prev folder"), QRect(797, 43, 41, 39)},
        {QStringLiteral("Next folder"), QRect(841, 43, 41, 39)},
        {QStringLiteral("current entry"), QRect(180, 21, 165, 89)},
    };
    for (const auto& [hint, area] : buttons) {
        if (hint == name) return area.center();
    }
    return std::nullopt;
}

// What the person does, in order: keysym names as XClient::key takes them, and a button's name in brackets
// ("[File ++]") for a click on it.
bool drive(RunningProgram& run, const QStringList& input, QByteArray* why) {
    QStringList keys;
    for (const QString& item : input) {
        if (!item.startsWith(QLatin1Char('['))) {
            keys.append(item);
            continue;
        }
        const std::optional<QPoint> centre = buttonCentre(item.mid(1, item.size() - 2));
        if (!centre) {
            *why = "the test names no button " + item.toUtf8();
            return false;
        }
        if ((!keys.isEmpty() && !run.pressKeys(keys)) || !run.click(*centre)) {
            *why = run.diagnostics();
            return false;
        }
        keys.clear();
    }
    if (!keys.isEmpty() && !run.pressKeys(keys)) {
        *why = run.diagnostics();
        return false;
    }
    return true;
}

// Files in slots 2 and 3, a prepared settings file naming the ten slots, and a desktop of its own whose
// opener records what the program hands it. afterOpen, when given, is written as [Setting] after_open.
class Fixture : public RealProgramFixture {
  public:
    Fixture(const DisplaySession& display, int slot, int fileNo, const QByteArray& afterOpen = {})
        : RealProgramFixture(display) {
        VERIFY_FIXTURE(*this);
        tree.folder("slot2/Concerts");
        tree.file("slot2/Concerts/live.mp4");
        for (int n = 1; n <= 30; ++n)
            tree.file("slot2/" + mediaName(n));
        tree.file("slot2/" + kQuotedName);
        tree.file("slot3/a.mp4");
        tree.file("slot3/b.mp4");
        program.setEnvironmentAdjustment([this](const QProcessEnvironment& env) {
            return recorder.environment(OpenerRecorder::Route::ThroughXdgOpen, env);
        });
        QVERIFY2(recorder.isReady(), qPrintable(recorder.errorText()));
        QVERIFY(writeSettings(prepared(slot, fileNo, afterOpen)));
    }

    // Configures the program's own home, so it comes after the program.
    OpenerRecorder recorder{program.homePath()};

  private:
    // Lines the program does not own sit among its keys and in a section of their own.
    StartSettings prepared(int slot, int fileNo, const QByteArray& afterOpen) const {
        StartSettings settings = startSettings(slot, fileNo);
        settings.extensions(".mp4,.jpg").handWritten();
        if (!afterOpen.isEmpty()) settings.setting("after_open", afterOpen);
        for (int s = 1; s <= kSlots; ++s)
            settings.slotEntry(s, s == 3 ? kSlot3Entry : 1);
        return settings;
    }
};

// Closes the program as a window manager does and expects the clean end that writes the settings.
// One start of the program: the input, then the close.
void runWith(Fixture& fixture, const QStringList& input) {
    auto run = fixture.start();
    QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
    QByteArray why;
    QVERIFY2(drive(*run, input, &why), why.constData());
    QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
}

void verifyHandWrittenLinesKept(const ProgramUnderTest& program) {
    const QByteArray bytes = program.iniBytes();
    for (const QByteArray& kept : StartSettings::handWrittenLines())
        QVERIFY2(bytes.contains(kept), kept.constData());
}

QStringList words(const char* text) {
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

class TestRealProgramCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<DisplaySession> m_screen;

  private slots:
    void initTestCase() {
        m_screen = std::make_unique<XvfbSession>(kScreen);
        QVERIFY2(m_screen->isRunning(), qPrintable(m_screen->errorText()));
    }

    // Moving the selection: the page keys and buttons, "#" between the ends; the slot stays.
    void selectionCommands_data() {
        QTest::addColumn<int>("startFileNo");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<int>("expectedFileNo");
        QTest::newRow("Right moves ten rows") << 5 << words("Right") << 15;
        QTest::newRow("Left moves ten rows back") << 15 << words("Left") << 5;
        QTest::newRow("Right then Left comes back") << 5 << words("Right Left") << 5;
        QTest::newRow("Left near the top moves one row") << 6 << words("Left") << 5;
        QTest::newRow("Left on row 10 reaches the first row") << 11 << words("Left") << 1;
        QTest::newRow("Right on row 290 reaches the last row") << 291 << words("Right") << 300;
        QTest::newRow("ctrl+Right moves nine rows") << 5 << words("ctrl+Right") << 14;
        QTest::newRow("ctrl+Left moves nine rows back") << 15 << words("ctrl+Left") << 6;
        QTest::newRow("File ++ button") << 5 << QStringList{QStringLiteral("[File ++]")} << 15;
        QTest::newRow("File -- button") << 15 << QStringList{QStringLiteral("[File --]")} << 5;
        QTest::newRow("File -- on row 10 does nothing")
            << 11 << QStringList{QStringLiteral("[File --]")} << 11;
        QTest::newRow("File ++ on row 290 moves one row")
            << 291 << QStringList{QStringLiteral("[File ++]")} << 292;
        QTest::newRow("# from the first entry jumps to the last")
            << 1 << words("shift+numbersign") << kEntries;
        QTest::newRow("# in the upper half jumps to the last") << 16 << words("shift+numbersign") << kEntries;
        QTest::newRow("# in the lower half jumps to the first") << 17 << words("shift+numbersign") << 1;
        QTest::newRow("# from an empty row jumps to the first")
            << kEmptyRow << words("shift+numbersign") << 1;
        QTest::newRow("# twice comes back") << 1 << words("shift+numbersign shift+numbersign") << 1;
        QTest::newRow("* does nothing") << 5 << words("asterisk") << 5;
    }
    void selectionCommands() {
        QFETCH(int, startFileNo);
        QFETCH(QStringList, input);
        QFETCH(int, expectedFileNo);
        Fixture fixture(*m_screen, 2, startFileNo);
        if (QTest::currentTestFailed()) return;
        runWith(fixture, input);
        if (QTest::currentTestFailed()) return;

        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_file_no")), QString::number(expectedFileNo));
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_folder_no")), QStringLiteral("2"));
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_folder")), fixture.slotFolder(2));
    }

    // Switching the slot: digits, the remote's media keys and the arrows beside the slot number. The slot
    // that is left keeps its entry, the slot that is reached brings back its own.
    void slotCommands_data() {
        QTest::addColumn<int>("startSlot");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<int>("expectedSlot");
        QTest::addColumn<int>("expectedFileNo");
        QTest::newRow("3") << 2 << words("3") << 3 << kSlot3Entry;
        QTest::newRow("9") << 2 << words("9") << 9 << 1;
        QTest::newRow("1") << 2 << words("1") << 1 << 1;
        QTest::newRow("the current slot's digit keeps the entry") << 2 << words("2") << 2 << 5;
        QTest::newRow("media next") << 2 << words("XF86AudioNext") << 3 << kSlot3Entry;
        QTest::newRow("media previous") << 2 << words("XF86AudioPrev") << 1 << 1;
        QTest::newRow("media next twice and back")
            << 2 << words("XF86AudioNext XF86AudioNext XF86AudioPrev") << 3 << kSlot3Entry;
        QTest::newRow("media next at slot 10 stays") << 10 << words("XF86AudioNext") << 10 << 5;
        QTest::newRow("media previous at slot 1 stays") << 1 << words("XF86AudioPrev") << 1 << 5;
        QTest::newRow("Next folder button")
            << 2 << QStringList{QStringLiteral("[Next folder]")} << 3 << kSlot3Entry;
        QTest::newRow("Prev folder button") << 2 << QStringList{QStringLiteral("[Prev folder]")} << 1 << 1;
    }
    void slotCommands() {
        QFETCH(int, startSlot);
        QFETCH(QStringList, input);
        QFETCH(int, expectedSlot);
        QFETCH(int, expectedFileNo);
        constexpr int startFileNo = 5;
        Fixture fixture(*m_screen, startSlot, startFileNo);
        if (QTest::currentTestFailed()) return;
        runWith(fixture, input);
        if (QTest::currentTestFailed()) return;

        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_folder_no")), QString::number(expectedSlot));
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_folder")), fixture.slotFolder(expectedSlot));
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_file_no")), QString::number(expectedFileNo));
        if (expectedSlot != startSlot)
            QCOMPARE(fixture.iniValue(kLog, QStringLiteral("folder%1_no").arg(startSlot)),
                     QString::number(startFileNo));
        for (int slot = 1; slot <= 10; ++slot)
            QCOMPARE(fixture.iniValue(kSetting, QStringLiteral("folder%1").arg(slot)),
                     fixture.slotFolder(slot));
    }

    // Opening the selected entry: a file goes through the real xdg-open to the desktop's application with
    // its path intact, and nothing of the settings moves; a folder or ".." is listed instead and the slot
    // stands for it from then on.
    void openCommands_data() {
        QTest::addColumn<int>("startFileNo");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QString>("expectedOpened"); // relative to the fixture; empty: nothing
        QTest::addColumn<QString>("expectedFolder"); // relative to the fixture; empty: the fixture itself
        QTest::addColumn<int>("expectedFileNo");
        const QString quoted = QStringLiteral("slot2/") + QString::fromUtf8(kQuotedName);
        const QString slot2 = QStringLiteral("slot2");
        QTest::newRow("Enter on a file")
            << kQuotedEntry << words("Return") << quoted << slot2 << kQuotedEntry;
        QTest::newRow("keypad Enter on a file")
            << kQuotedEntry << words("KP_Enter") << quoted << slot2 << kQuotedEntry;
        QTest::newRow("Space on a file") << kQuotedEntry << words("space") << quoted << slot2 << kQuotedEntry;
        QTest::newRow("click on the current-entry picture")
            << kQuotedEntry << QStringList{QStringLiteral("[current entry]")} << quoted << slot2
            << kQuotedEntry;
        QTest::newRow("Enter on a folder, then on a file in it")
            << kFolderEntry << words("Return Down Return") << QStringLiteral("slot2/Concerts/live.mp4")
            << QStringLiteral("slot2/Concerts") << 2;
        QTest::newRow("Enter on a folder")
            << kFolderEntry << words("Return") << QString() << QStringLiteral("slot2/Concerts") << 1;
        QTest::newRow("Space on ..") << kParentEntry << words("space") << QString() << QString() << 1;
        QTest::newRow("Enter on an empty row")
            << kEmptyRow << words("Return") << QString() << slot2 << kEmptyRow;
    }
    void openCommands() {
        QFETCH(int, startFileNo);
        QFETCH(QStringList, input);
        QFETCH(QString, expectedOpened);
        QFETCH(QString, expectedFolder);
        QFETCH(int, expectedFileNo);
        Fixture fixture(*m_screen, 2, startFileNo);
        if (QTest::currentTestFailed()) return;
        runWith(fixture, input);
        if (QTest::currentTestFailed()) return;

        const QString folder =
            expectedFolder.isEmpty() ? fixture.tree.path() : fixture.tree.filePath(expectedFolder);
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_folder")), folder);
        QCOMPARE(fixture.iniValue(kSetting, QStringLiteral("folder2")), folder);
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_folder_no")), QStringLiteral("2"));
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_file_no")), QString::number(expectedFileNo));
        QCOMPARE(fixture.iniValue(kSetting, QStringLiteral("view_file_ext")), QStringLiteral(".mp4,.jpg"));
        QCOMPARE(fixture.iniValue(kSetting, QStringLiteral("folder3")), fixture.slotFolder(3));
        verifyHandWrittenLinesKept(fixture.program);

        if (expectedOpened.isEmpty()) {
            // An opener that the keys started was started before the close, and records within a second.
            QVERIFY2(!fixture.recorder.waitForArguments(1, 1000),
                     fixture.recorder.arguments().join(' ').constData());
        } else {
            QVERIFY2(fixture.recorder.waitForArguments(1), "the desktop's application was not started");
            const QList<QByteArrayList> expected = {
                {QFile::encodeName(fixture.tree.filePath(expectedOpened))}};
            QCOMPARE(fixture.recorder.invocations(), expected);
        }
    }

    // With after_open=next each Enter hands on the file after the one before, and at the last entry the same
    // file again. Each Enter waits for its application, as the person waits for the episode to end.
    void enterAfterEnterWithAfterOpenNext_data() {
        QTest::addColumn<int>("startFileNo");
        QTest::addColumn<QStringList>("expectedOpened"); // in order, relative to the fixture
        QTest::addColumn<int>("expectedFileNo");
        const QString quoted = QStringLiteral("slot2/") + QString::fromUtf8(kQuotedName);
        QTest::newRow("in the middle")
            << entryOfMedia(5)
            << QStringList{QStringLiteral("slot2/e05.mp4"), QStringLiteral("slot2/e06.mp4")}
            << entryOfMedia(7);
        QTest::newRow("at the last entry") << kQuotedEntry << QStringList{quoted, quoted} << kQuotedEntry;
    }
    void enterAfterEnterWithAfterOpenNext() {
        QFETCH(int, startFileNo);
        QFETCH(QStringList, expectedOpened);
        QFETCH(int, expectedFileNo);
        Fixture fixture(*m_screen, 2, startFileNo, "next");
        if (QTest::currentTestFailed()) return;
        auto run = fixture.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QList<QByteArrayList> expected;
        for (const QString& opened : expectedOpened) {
            QVERIFY2(run->pressKeys({QStringLiteral("Return")}), run->diagnostics().constData());
            expected.append({QFile::encodeName(fixture.tree.filePath(opened))});
            QVERIFY2(fixture.recorder.waitForArguments(int(expected.size())),
                     "the desktop's application was not started");
        }
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        QCOMPARE(fixture.recorder.invocations(), expected);
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_file_no")), QString::number(expectedFileNo));
        QCOMPARE(fixture.iniValue(kSetting, QStringLiteral("after_open")), QStringLiteral("next"));
    }

    // Delete and "(" ask in the large dialog, a second window of the program, which starts on "消す": Enter
    // there deletes, going back keeps the file. Either way the selection stays on its row, so Enter in the
    // main window then opens what stands there now.
    void deleteAsksFirst_data() {
        QTest::addColumn<QString>("deleteKey");
        QTest::addColumn<QStringList>("dialogInput"); // "[close]": the close box
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Delete, Enter") << QStringLiteral("Delete") << words("Return") << true;
        QTest::newRow("(, Enter") << QStringLiteral("parenleft") << words("Return") << true;
        QTest::newRow("( typed as shift+9, Enter") << QStringLiteral("shift+9") << words("Return") << true;
        QTest::newRow("Delete, Right to 戻る, Enter")
            << QStringLiteral("Delete") << words("Right Return") << false;
        QTest::newRow("Delete, Down to 戻る, Enter")
            << QStringLiteral("Delete") << words("Down Return") << false;
        QTest::newRow("Delete, Right and Left back to 消す, Enter")
            << QStringLiteral("Delete") << words("Right Left Return") << true;
        QTest::newRow("Delete, Esc") << QStringLiteral("Delete") << words("Escape") << false;
        QTest::newRow("(, Esc") << QStringLiteral("parenleft") << words("Escape") << false;
        QTest::newRow("Delete, close box")
            << QStringLiteral("Delete") << QStringList{QStringLiteral("[close]")} << false;
    }
    void deleteAsksFirst() {
        QFETCH(QString, deleteKey);
        QFETCH(QStringList, dialogInput);
        QFETCH(bool, deleted);
        constexpr int target = 3;
        const QByteArray targetPath = "slot2/" + mediaName(target);
        Fixture fixture(*m_screen, 2, entryOfMedia(target));
        if (QTest::currentTestFailed()) return;

        auto run = fixture.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QVERIFY2(run->pressKeys({deleteKey}), run->diagnostics().constData());
        const XClient::WindowId dialog = run->waitForOtherWindow(kDeleteDialogTitle);
        QVERIFY2(dialog, run->diagnostics().constData());
        const QRect area = run->x().geometry(dialog);
        QCOMPARE(area.size(), QSize(1700, 375));
        QVERIFY2(qAbs(area.center().x() - kScreen.width() / 2) <= 1 &&
                     qAbs(area.center().y() - kScreen.height() / 2) <= 1,
                 qPrintable(QStringLiteral("the dialog stands at %1,%2").arg(area.x()).arg(area.y())));
        // Nothing is gone while the question is open.
        QVERIFY(QFileInfo::exists(fixture.tree.filePath(QString::fromUtf8(targetPath))));

        if (dialogInput == QStringList{QStringLiteral("[close]")}) {
            QVERIFY2(run->x().requestClose(dialog), qPrintable(run->x().lastError()));
            QVERIFY2(run->roundTrip(), run->diagnostics().constData());
        } else {
            QVERIFY2(run->pressKeysIn(dialog, dialogInput), run->diagnostics().constData());
        }
        QTRY_VERIFY2_WITH_TIMEOUT(!run->x().isShown(dialog), "the dialog is still shown", kDialogGoneMs);
        QVERIFY2(run->pressKeys({QStringLiteral("Return")}), run->diagnostics().constData());
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        if (QTest::currentTestFailed()) return;

        QByteArrayList expectedEntries = {"Concerts", kQuotedName};
        for (int n = 1; n <= 30; ++n) {
            if (n != target || !deleted) expectedEntries.append(mediaName(n));
        }
        std::sort(expectedEntries.begin(), expectedEntries.end());
        QCOMPARE(fixture.tree.entries("slot2"), expectedEntries);
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_file_no")),
                 QString::number(entryOfMedia(target)));
        QVERIFY2(fixture.recorder.waitForArguments(1), "Enter after the dialog opened nothing");
        const QByteArray opened = "slot2/" + mediaName(deleted ? target + 1 : target);
        const QList<QByteArrayList> expectedOpen = {
            {QFile::encodeName(fixture.tree.filePath(QString::fromUtf8(opened)))}};
        QCOMPARE(fixture.recorder.invocations(), expectedOpen);
    }

    // The session ends while the question is open: the program still ends cleanly and saves, and the file
    // that was asked about stays.
    void terminationWhileAsking_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void terminationWhileAsking() {
        QFETCH(int, signalNumber);
        constexpr int target = 3;
        Fixture fixture(*m_screen, 2, entryOfMedia(target));
        if (QTest::currentTestFailed()) return;
        auto run = fixture.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QVERIFY2(run->pressKeys({QStringLiteral("Down"), QStringLiteral("Delete")}),
                 run->diagnostics().constData());
        QVERIFY2(run->waitForOtherWindow(kDeleteDialogTitle), run->diagnostics().constData());
        QVERIFY(run->sendSignal(signalNumber));
        QVERIFY2(run->waitForExit(), run->diagnostics().constData());
        QVERIFY2(run->exitedWith(0), run->diagnostics().constData());
        QVERIFY(
            QFileInfo::exists(fixture.tree.filePath(QString::fromUtf8("slot2/" + mediaName(target + 1)))));
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_file_no")),
                 QString::number(entryOfMedia(target) + 1));
        verifyHandWrittenLinesKept(fixture.program);
    }

    // Only files are deleted: on "..", a folder or a row without entry the keys ask nothing and remove
    // nothing.
    void deleteRefusesWithoutAsking_data() {
        QTest::addColumn<int>("startFileNo");
        QTest::addColumn<QString>("deleteKey");
        QTest::newRow("Delete on ..") << kParentEntry << QStringLiteral("Delete");
        QTest::newRow("( on ..") << kParentEntry << QStringLiteral("parenleft");
        QTest::newRow("Delete on a folder") << kFolderEntry << QStringLiteral("Delete");
        QTest::newRow("( on a folder") << kFolderEntry << QStringLiteral("parenleft");
        QTest::newRow("Delete on an empty row") << kEmptyRow << QStringLiteral("Delete");
        QTest::newRow("( on an empty row") << kEmptyRow << QStringLiteral("parenleft");
    }
    void deleteRefusesWithoutAsking() {
        QFETCH(int, startFileNo);
        QFETCH(QString, deleteKey);
        Fixture fixture(*m_screen, 2, startFileNo);
        if (QTest::currentTestFailed()) return;
        const QByteArrayList before = fixture.tree.entries();
        const QByteArrayList slot2Before = fixture.tree.entries("slot2");
        const QByteArrayList concertsBefore = fixture.tree.entries("slot2/Concerts");

        auto run = fixture.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        // The dialog would be mapped before the program answers the round trip that ends the typing.
        QVERIFY2(run->pressKeys({deleteKey}), run->diagnostics().constData());
        QStringList titles;
        for (const XClient::WindowId w : run->shownWindows())
            titles.append(run->x().title(w));
        QCOMPARE(titles, QStringList{QStringLiteral("Selvora")});
        // Still answering keys: no hidden modal loop swallows them.
        QVERIFY2(run->pressKeys({QStringLiteral("Down")}), run->diagnostics().constData());
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        if (QTest::currentTestFailed()) return;

        QCOMPARE(fixture.tree.entries(), before);
        QCOMPARE(fixture.tree.entries("slot2"), slot2Before);
        QCOMPARE(fixture.tree.entries("slot2/Concerts"), concertsBefore);
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_file_no")), QString::number(startFileNo + 1));
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_folder")), fixture.slotFolder(2));
    }
};

QTEST_GUILESS_MAIN(TestRealProgramCommands)
#include "tst_RealProgramCommands.moc"
