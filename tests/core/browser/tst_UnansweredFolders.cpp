#include "CoreFixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

constexpr int kAnswerMs = 5000;
constexpr int kHeldSlot = 7;

// Starts on slot 2 (60 files); slots 5 and 7 hold 8 and 20 files. Waiting is made short so that the tests
// do not sit out the program's own patience; on a slow machine even a folder that answers may then be shown
// waiting first, so a test waits for a listing it needs instead of expecting it at once.
class HeldFixture : public CoreFixture {
  public:
    static constexpr std::chrono::milliseconds kShortPatience{20};

    explicit HeldFixture(const QByteArray& startSettings = {}) {
        fillSlot(2, 60);
        fillSlot(5, 8);
        fillSlot(kHeldSlot, 20);
        writeIni(startSettings.isEmpty() ? StartSettings(2, 1).folder(slotPath(2)).text() : startSettings);
        browser.setPatience(kShortPatience, 300ms);
    }

    void hold(int slot) { system.held->hold(QFile::encodeName(slotPath(slot))); }
    void release() { system.held->releaseAll(); }
    void waitForCallsToReturn() { QTRY_VERIFY_WITH_TIMEOUT(browser.isSettled(), kAnswerMs); }
    const MainState& state() const { return browser.state(); }
    QStringList logLines(const QString& prefix) const { return browser.log().lines().filter(prefix); }
    bool listsSlot(int slot, int count) const {
        return state().currentFolder == slotPath(slot) && state().entryCount == count &&
               state().awaitedFolder.isEmpty() && browser.waitSign().isEmpty();
    }
    // The sign comes when the patience has passed.
    void verifyWaitingFor(int slot) const {
        QTRY_VERIFY_WITH_TIMEOUT(!browser.waitSign().isEmpty(), kAnswerMs);
        QCOMPARE(state().awaitedFolder, slotPath(slot));
        QCOMPARE(state().entryCount, 0);
        QCOMPARE(browser.grid().cell(1, 0), QStringLiteral(" "));
        QCOMPARE(browser.folderLabelCaption(), slotPath(slot));
        QVERIFY(!browser.waitSign().isEmpty());
        QCOMPARE(state().indicatorKind, IndicatorKind::NoEntry);
    }
};

} // namespace

// A folder whose file system does not answer never holds the browser up: what it shows while it waits, what
// becomes of an answer that comes late, and that asking again and again does not pile calls up.
class TestUnansweredFolders : public QObject {
    Q_OBJECT
  private slots:
    void startWaitsAndTakesKeys() {
        HeldFixture f(StartSettings(kHeldSlot, 4).folder(MemoryFileSystem().filePath("slot7")).text());
        f.hold(kHeldSlot);
        f.browser.start(f.environment());
        f.verifyWaitingFor(kHeldSlot);
        QCOMPARE(f.logLines("Waiting for folder").size(), 1);
        QCOMPARE(f.logLines("Waiting for folder").first(), "Waiting for folder : " + f.slotPath(kHeldSlot));

        f.browser.take(Input::ofCharacter(u'2'));
        QTRY_VERIFY_WITH_TIMEOUT(f.listsSlot(2, 61), kAnswerMs);
        QCOMPARE(f.state().slotEntryNo[kHeldSlot], 4); // where the person was is kept for the slot

        // The held folder's answer comes now: it is for a list no longer shown.
        f.release();
        f.waitForCallsToReturn();
        QVERIFY(f.listsSlot(2, 61));
        QCOMPARE(f.browser.grid().cell(1, 1), QStringLiteral("e001.mp4"));

        f.browser.switchSlot(kHeldSlot);
        QTRY_VERIFY_WITH_TIMEOUT(f.listsSlot(kHeldSlot, 21), kAnswerMs);
        QCOMPARE(f.browser.currentEntryNo(), 4);
    }

    // The answer for the folder still shown fills the list; the selection goes where the slot remembers,
    // whatever the keys did to the empty list meanwhile, and so do the settings when they are written first.
    void lateAnswerFillsTheList() {
        HeldFixture f;
        f.browser.start(f.environment());
        f.hold(kHeldSlot);
        f.browser.switchSlot(kHeldSlot);
        f.verifyWaitingFor(kHeldSlot);
        f.browser.take(Input::ofKey(VirtualKey::Down));
        f.browser.take(Input::ofKey(VirtualKey::Down));
        f.browser.saveOnExit();
        QVERIFY(f.iniBytes().contains("cur_file_no=7"));
        f.release();
        QTRY_VERIFY_WITH_TIMEOUT(f.listsSlot(kHeldSlot, 21), kAnswerMs);
        QCOMPARE(f.browser.currentEntryNo(), kHeldSlot); // a slot starts on the entry of its own number
        QCOMPARE(f.browser.grid().row(), kHeldSlot - 1);
        QCOMPARE(f.state().indicatorKind, IndicatorKind::File);
        // Once for the held folder, not again when it answers (a slow start may have waited for slot 2 too).
        QCOMPARE(f.logLines("Waiting for folder : " + f.slotPath(kHeldSlot)).size(), 1);
    }

    // Until a listing answers or the patience passes, the list shown before stays as it was with its
    // captions, and no sign over it: a folder that answers in time replaces them in one step. Only the
    // patience's end shows the sign.
    void theSignComesOnlyForALateFolder_data() {
        QTest::addColumn<bool>("late");
        QTest::newRow("in time") << false;
        QTest::newRow("late") << true;
    }
    void theSignComesOnlyForALateFolder() {
        QFETCH(bool, late);
        HeldFixture f;
        f.browser.setPatience(late ? HeldFixture::kShortPatience : HeldFixture::kPatience, 300ms);
        QVERIFY(f.started(f.environment()));
        if (late) f.hold(kHeldSlot);
        QSignalSpy waits(&f.browser, &Browser::waitChanged);
        QSignalSpy captions(&f.browser, &Browser::captionsChanged);
        f.browser.switchSlot(kHeldSlot);
        QCOMPARE(f.browser.grid().cell(1, 60), "e060.mp4"); // slot 2's last file; slot 7 has 20
        QCOMPARE(captions.size(), 0);
        QVERIFY(f.browser.waitSign().isEmpty());
        QCOMPARE(f.logLines("Waiting for folder").size(), 0);
        if (late) {
            QVERIFY(waits.wait(kAnswerMs));
            QVERIFY(!captions.isEmpty());
            f.verifyWaitingFor(kHeldSlot);
            QCOMPARE(f.logLines("Waiting for folder").size(), 1);
            f.release();
            QTRY_VERIFY_WITH_TIMEOUT(f.listsSlot(kHeldSlot, 21), kAnswerMs);
            QCOMPARE(waits.size(), 2); // shown, and taken away with the answer
        } else {
            QVERIFY(f.settled());
            QVERIFY(f.listsSlot(kHeldSlot, 21));
            QCOMPARE(f.browser.folderLabelCaption(), f.slotPath(kHeldSlot));
            QVERIFY(!captions.isEmpty());
            QCOMPARE(waits.size(), 0);
            QCOMPARE(f.logLines("Waiting for folder").size(), 0);
        }
    }

    // Keys pressed right after a slot switch are meant for the list it brings: they wait for its answer,
    // and act on it in their order, a second switch included. Enter never reaches a file of the list shown
    // before under the new folder's path. The run ending meanwhile lets them take effect first.
    void keysWaitForTheListTheyAreMeantFor_data() {
        QTest::addColumn<bool>("endsAtOnce");
        QTest::newRow("the run goes on") << false;
        QTest::newRow("the run ends at once") << true;
    }
    void keysWaitForTheListTheyAreMeantFor() {
        QFETCH(bool, endsAtOnce);
        HeldFixture f;
        f.browser.setPatience(HeldFixture::kPatience, 300ms);
        QVERIFY(f.started(f.environment()));
        f.browser.take(Input::ofCharacter(u'5'));
        QVERIFY(f.browser.listingDue());
        f.browser.take(Input::ofKey(VirtualKey::Down));
        f.browser.take(Input::ofCharacter(u'\r'));
        f.browser.take(Input::ofCharacter(u'7'));
        QCOMPARE(f.state().currentSlot, 5);
        if (endsAtOnce) {
            f.browser.saveOnExit();
            QVERIFY(f.iniBytes().contains("cur_folder_no=7"));
        }
        QVERIFY(f.settled());
        // Slot 5 starts on its entry 5; one down is its fifth file.
        QCOMPARE(f.system.opener->opened(), QByteArrayList{QFile::encodeName(f.slotPath(5)) + "/e005.mp4"});
        QCOMPARE(f.state().slotEntryNo[5], 6);
        QVERIFY(f.listsSlot(kHeldSlot, 21));
    }

    // Enter pressed while a confirmed removal is under way opens the file that takes the removed one's row,
    // never the one going away.
    void keysWaitForARemoval() {
        HeldFixture f;
        f.browser.setPatience(HeldFixture::kPatience, 60s);
        QVERIFY(f.started(f.environment()));
        f.browser.grid().selectRow(3);
        f.dialogs.deleteAnswers = {true};
        f.dialogs.meanwhile = [&] { f.hold(2); };
        f.browser.take(Input::ofCharacter(u'('));
        QTRY_COMPARE_WITH_TIMEOUT(f.system.held->waiting(), 1, kAnswerMs);
        f.browser.take(Input::ofCharacter(u'\r'));
        QVERIFY(f.system.opener->opened().isEmpty());
        f.release();
        QVERIFY(f.settled());
        QCOMPARE(f.dialogs.shownDeletes, (QStringList{f.slotPath(2), "e003.mp4"}));
        QCOMPARE(f.system.opener->opened(), QByteArrayList{QFile::encodeName(f.slotPath(2)) + "/e004.mp4"});
    }

    // Stepping into a folder that hangs again and again waits on the one call already out for it.
    void askingAgainReusesTheCall() {
        HeldFixture f;
        f.browser.start(f.environment());
        f.hold(kHeldSlot);
        f.hold(5);
        // A call given up before it began never begins: each held folder is let take its call first.
        f.browser.switchSlot(kHeldSlot);
        QTRY_COMPARE_WITH_TIMEOUT(f.system.held->waiting(), 1, kAnswerMs);
        f.browser.switchSlot(5);
        QTRY_COMPARE_WITH_TIMEOUT(f.system.held->waiting(), 2, kAnswerMs);
        for (int i = 0; i < 20; ++i) {
            f.browser.switchSlot(kHeldSlot);
            f.browser.switchSlot(5);
            f.browser.switchSlot(2);
        }
        QTRY_VERIFY_WITH_TIMEOUT(f.listsSlot(2, 61), kAnswerMs);
        QCOMPARE(f.browser.backgroundCalls().callsInProgress(), 2);
        QVERIFY(f.browser.backgroundCalls().threadCount() <= 3);
        f.browser.switchSlot(5);
        f.release();
        QTRY_VERIFY_WITH_TIMEOUT(f.listsSlot(5, 9), kAnswerMs);
        QTRY_VERIFY_WITH_TIMEOUT(!f.browser.waitsOnFileSystem(), kAnswerMs);
    }

    // Enter and Delete on a folder that stops answering after it was listed: the browser goes on at once;
    // without an answer in time the log says so and nothing happens later behind the person's back.
    void openAndDeleteGiveUp_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("answerInTime"); // released before the answer limit
        QTest::newRow("open, no answer") << "open" << false;
        QTest::newRow("open, late answer in time") << "open" << true;
        QTest::newRow("delete check, no answer") << "delete" << false;
        QTest::newRow("delete check, late answer in time") << "delete" << true;
    }
    void openAndDeleteGiveUp() {
        QFETCH(QString, action);
        QFETCH(bool, answerInTime);
        HeldFixture f;
        // Long enough for an answer released in time to arrive in time however slow the machine; where none
        // comes, short enough to be waited out.
        const auto answerLimit = answerInTime ? 1000ms : 300ms;
        f.browser.setPatience(HeldFixture::kShortPatience, answerLimit);
        f.browser.start(f.environment());
        f.browser.switchSlot(kHeldSlot);
        QTRY_VERIFY_WITH_TIMEOUT(f.listsSlot(kHeldSlot, 21), kAnswerMs);
        f.dialogs.deleteAnswers = {true};
        const QByteArray file = QFile::encodeName(f.slotPath(kHeldSlot)) + "/e006.mp4";
        f.hold(kHeldSlot);
        QElapsedTimer clock;
        clock.start();
        if (action == "open")
            f.browser.openSelected();
        else
            f.browser.deleteSelected();
        QVERIFY(clock.elapsed() < 2000);
        // The patience has run out by now: whatever answers from here on is late.
        if (answerInTime) {
            f.release();
            if (action == "open")
                QTRY_COMPARE_WITH_TIMEOUT(f.logLines("e006.mp4 42").size(), 1, kAnswerMs);
            else
                QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.shownDeletes.size(), 2, kAnswerMs);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(f.logLines("No answer from : ").size(), 1, kAnswerMs);
        }
        // Past the limit, which gives up only a call that has not answered.
        QTest::qWait(std::max(0, int(answerLimit.count() * 3 / 2 - clock.elapsed())));
        f.release();
        f.waitForCallsToReturn();
        const QStringList gaveUp = f.logLines("No answer from : ");
        QCOMPARE(gaveUp.size(), answerInTime ? 0 : 1);
        if (!answerInTime) QCOMPARE(gaveUp.first(), "No answer from : " + QFile::decodeName(file));
        if (action == "open") {
            QCOMPARE(f.system.opener->opened(), answerInTime ? QByteArrayList{file} : QByteArrayList{});
            QCOMPARE(f.logLines("e006.mp4 42").size(), answerInTime ? 1 : 0);
        } else {
            QCOMPARE(f.dialogs.shownDeletes.size(), answerInTime ? 2 : 0);
            QCOMPARE(f.tree.find(file) == nullptr, answerInTime);
        }
    }

    // The removal of a confirmed file waits on a share that stops answering; meanwhile another file takes
    // the name. When the share answers, the other file stays.
    void confirmedDeleteNeverHitsAnotherFile() {
        HeldFixture f;
        f.browser.start(f.environment());
        f.browser.switchSlot(kHeldSlot);
        QTRY_VERIFY_WITH_TIMEOUT(f.listsSlot(kHeldSlot, 21), kAnswerMs);
        const QByteArray name = "slot7/e006.mp4"; // the slot's own entry, 6 files below ".."
        f.dialogs.deleteAnswers = {true};
        f.dialogs.meanwhile = [&] { f.hold(kHeldSlot); };
        f.browser.deleteSelected();
        QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.shownDeletes.size(), 2, kAnswerMs);
        f.tree.erase(QFile::encodeName(f.tree.filePath(QString::fromLatin1(name))));
        f.tree.file(name, "another");
        QTRY_COMPARE_WITH_TIMEOUT(f.logLines("No answer from : ").size(), 1, kAnswerMs);
        f.release();
        QTRY_VERIFY_WITH_TIMEOUT(!f.browser.waitsOnFileSystem(), kAnswerMs);
        QCOMPARE(f.tree.content(name), QByteArray("another"));
    }

    // A removal that has begun when the answer limit passes is not taken back: the log names the share that
    // is slow, and when it answers the file is gone and the list shows it without the file.
    void removalUnderWayGoesOn() {
        HeldFixture f;
        f.browser.start(f.environment());
        f.browser.switchSlot(kHeldSlot);
        QTRY_VERIFY_WITH_TIMEOUT(f.listsSlot(kHeldSlot, 21), kAnswerMs);
        const QByteArray file = QFile::encodeName(f.slotPath(kHeldSlot)) + "/e006.mp4";
        f.dialogs.deleteAnswers = {true};
        f.dialogs.meanwhile = [&] { f.hold(kHeldSlot); };
        f.browser.deleteSelected();
        QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.shownDeletes, (QStringList{f.slotPath(kHeldSlot), "e006.mp4"}),
                                  kAnswerMs);
        QTRY_COMPARE_WITH_TIMEOUT(f.logLines("No answer from : ").size(), 1, kAnswerMs);
        QVERIFY(f.tree.find(file));
        f.release();
        QTRY_VERIFY_WITH_TIMEOUT(f.listsSlot(kHeldSlot, 20), kAnswerMs);
        QVERIFY(!f.tree.find(file));
        QVERIFY(!f.state().entryNames.contains("e006.mp4"));
        QCOMPARE(f.logLines("Delet fail.").size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestUnansweredFolders)
#include "tst_UnansweredFolders.moc"
