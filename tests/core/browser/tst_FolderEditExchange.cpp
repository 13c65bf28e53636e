/*
 * Checks the exchange with the folder-edit dialog. A test replaces dialogs.editFolders with a
 * lambda that reads or edits the FolderEditState as a person would, and folderEditAnswers decides
 * whether the dialog is accepted. An accepted state is applied after editFolders or the '0' key:
 * the browser switches to the selected slot, lists again and writes the settings file. A cancelled
 * state leaves both state and file as they were. ExchangeFixture keeps the log length and the
 * settings bytes from after start so that later output can be compared with them.
 */
#include "CoreFixture.h"

#include <QTest>

// Starts on slot 2 (30 files, entry 12 selected); slots 4 and 7 hold folders of their own.
class ExchangeFixture : public CoreFixture {
  public:
    ExchangeFixture() {
        fillSlot(2, 30);
        fillSlot(4, 8);
        fillSlot(7, 40);
        // Slot 7 remembers entry 33, so switching to it shows a stored entry being restored rather
        // than a default.
        writeIni(StartSettings(2, 12).folder(slotPath(2)).slotEntry(7, 33).slotFolder(2, slotPath(2)).text());
        browser.start(environment());
        QVERIFY(settled());
        startLog = int(browser.log().lines().size());
        // The settings bytes right after start, so a test can tell whether a later step wrote the
        // file.
        iniBefore = iniBytes();
    }
    QStringList reported() const { return browser.log().lines().mid(startLog); }
    int startLog = 0;
    QByteArray iniBefore;
};

class TestFolderEditExchange : public QObject {
    Q_OBJECT
  private slots:
    void opensOnTheCurrentSlot() {
        ExchangeFixture f;
        QStringList shown;
        int selected = 0;
        // Runs when the dialog opens and records the ten slot values and the selected slot as the
        // dialog received them.
        f.dialogs.editFolders = [&](FolderEditState& state) {
            for (int slot = 1; slot <= 10; ++slot)
                shown << state.value(slot);
            selected = state.selectedSlot();
        };
        // Typing '0' opens the folder editor, counted once below in folderEditShowings.
        f.browser.take(Input::ofCharacter(u'0'));
        QVERIFY(f.settled());
        QCOMPARE(f.dialogs.folderEditShowings, 1);
        // slotFolders is indexed by slot number, so mid(1) drops index 0 and lines slots 1 to 10
        // up with what the dialog showed.
        QCOMPARE(shown, f.browser.state().slotFolders.mid(1));
        QCOMPARE(selected, 2);
    }

    void acceptingTakesTheEditsSwitchesAndSaves() {
        ExchangeFixture f;
        f.dialogs.folderEditAnswers = {true};
        f.dialogs.editFolders = [&](FolderEditState& state) {
            // Selects 5, edits slot 5's folder to slot 4's path, then selects 7; only the last
            // selection decides where the browser switches.
            state.selectSlot(5);
            state.setValue(5, f.slotPath(4));
            state.selectSlot(7);
        };
        f.browser.editFolders();
        QVERIFY(f.settled());
        const MainState& s = f.browser.state();
        QCOMPARE(s.slotFolders[5], f.slotPath(4));
        QCOMPARE(s.currentSlot, 7);
        QCOMPARE(s.currentFolder, f.slotPath(7));
        // Slot 7 gets back its own entry; the slot left behind keeps its place for later.
        QCOMPARE(f.browser.currentEntryNo(), 33);
        QCOMPARE(s.slotEntryNo[2], 12);
        const QByteArray ini = f.iniBytes();
        // The saved file records the current slot, slot 5's new folder and slot 2's remembered
        // entry under these keys.
        QVERIFY2(ini.contains("cur_folder_no=7"), ini.constData());
        QVERIFY(ini.contains("folder5=" + f.slotPath(4).toUtf8()));
        QVERIFY(ini.contains("folder2_no=12"));
    }

    void acceptingWithoutChangeRescansAndSaves() {
        ExchangeFixture f;
        f.dialogs.folderEditAnswers = {true};
        // Grows slot 2 to 35 files after the first listing, so an accepted dialog with no edits
        // can be seen to list the folder again.
        f.fillSlot(2, 35); // files that appeared since the listing
        f.browser.editFolders();
        QVERIFY(f.settled());
        QCOMPARE(f.browser.state().currentSlot, 2);
        // 35 files plus the '..' row make 36 entries, and the selection stays on entry 12.
        QCOMPARE(f.browser.state().entryCount, 36);
        QCOMPARE(f.browser.currentEntryNo(), 12);
        // Even with nothing edited, accepting rewrites the settings file.
        QVERIFY(f.iniBytes() != f.iniBefore);
        QVERIFY(f.iniBytes().contains("cur_file_no=12"));
    }

    void cancellingChangesNothing() {
        ExchangeFixture f;
        const QStringList table = f.browser.state().slotFolders;
        // Answering false cancels, so the lambda's edits to slot 3 and to the selected slot must
        // not reach the browser.
        f.dialogs.folderEditAnswers = {false};
        f.dialogs.editFolders = [&](FolderEditState& state) {
            state.setValue(3, "/elsewhere");
            state.selectSlot(9);
        };
        f.browser.editFolders();
        QVERIFY(f.settled());
        QCOMPARE(f.browser.state().slotFolders, table);
        QCOMPARE(f.browser.state().currentSlot, 2);
        // 31 is slot 2's 30 files and '..', the listing from start, so no new listing changed it.
        QCOMPARE(f.browser.state().entryCount, 31);
        QCOMPARE(f.iniBytes(), f.iniBefore);
        // The next opening shows the slots again, not the cancelled edits.
        QString shown;
        f.dialogs.editFolders = [&](FolderEditState& state) { shown = state.value(3); };
        f.browser.editFolders();
        QVERIFY(f.settled());
        QCOMPARE(shown, f.slotPath(3));
    }

    void readBackLimits_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QStringList>("lines");
        // Up to 259 characters are kept; a longer value is cut to 259 and its original length is
        // logged as one line.
        QTest::newRow("259 stays whole") << 259 << 259 << QStringList{};
        QTest::newRow("260 is cut") << 260 << 259 << QStringList{"260"};
        QTest::newRow("300 is cut") << 300 << 259 << QStringList{"300"};
        // A zero-length value is taken as is and leaves slot 6 empty, with nothing logged.
        QTest::newRow("empty empties the slot") << 0 << 0 << QStringList{};
    }
    void readBackLimits() {
        QFETCH(int, length);
        QFETCH(int, kept);
        QFETCH(QStringList, lines);
        ExchangeFixture f;
        // A value of `length` copies of 'p', so the kept part can be compared with left(kept).
        const QString path = QString(length, u'p');
        f.dialogs.folderEditAnswers = {true};
        // The dialog's own limit applies to typing; a long value can still arrive, as from the settings file.
        f.dialogs.editFolders = [&](FolderEditState& state) { state.setValue(6, path); };
        f.browser.editFolders();
        QVERIFY(f.settled());
        QCOMPARE(f.browser.state().slotFolders[6], path.left(kept));
        QCOMPARE(f.reported(), lines);
    }

    void aLineBreakInAPathCannotBreakTheSettingsFile() {
        ExchangeFixture f;
        f.dialogs.folderEditAnswers = {true};
        f.dialogs.editFolders = [&](FolderEditState& state) {
            // The value carries newlines plus text shaped like a section header and a key; written
            // raw, it could change the current slot on the next start.
            state.setValue(8, "/a\n[Log]\ncur_folder_no=9");
        };
        f.browser.editFolders();
        QVERIFY(f.settled());
        CoreFixture again;
        again.writeIni(f.iniBytes());
        again.browser.start(again.environment());
        QVERIFY(again.settled());
        // The restart from the saved bytes still comes up on slot 2, and slot 8's folder holds no
        // newline.
        QCOMPARE(again.browser.state().currentSlot, 2);
        QCOMPARE(again.browser.state().slotFolders[8].contains(u'\n'), false);
    }
};

QTEST_GUILESS_MAIN(TestFolderEditExchange)
#include "tst_FolderEditExchange.moc"
