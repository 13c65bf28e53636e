#include "CoreFixture.h"
#include "RecordingSpeech.h"
#include "core/speech/Announcements.h"
#include "core/speech/SpokenSelection.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

constexpr int kWaitMs = 5000;

enum class Action {
    StepDown,
    HoldDown,
    StepOntoFolder,
    StepPastTheEnd,
    SwitchSlot,
    SwitchToWaitingSlot,
    Delete
};

// Runs the window's event loop for twice the settling time: a settle pending when it began has run by its
// end, whatever the machine's load, since both count on the same clock.
void letPendingSettleRun() {
    QTest::qWait(int(2 * SpokenSelection::kSettle.count()));
}

// Starts on slot 2 at its first file, after "..": e001.mp4 … e005.mp4 and the folder "holidays" after them.
// Slot 3 is "Films" with a single film, slot 4 a folder that does not answer when held; both remember their
// second row, the first after "..".
class SpeechFixture : public CoreFixture {
  public:
    SpeechFixture() {
        fillSlot(2, 5);
        tree.folder("slot2/holidays");
        tree.folder("Films");
        tree.file("Films/The Third Man.1949.avi");
        writeIni(StartSettings(2, 2)
                     .folder(slotPath(2))
                     .slotFolder(2, slotPath(2))
                     .slotFolder(3, tree.filePath(QStringLiteral("Films")))
                     .slotEntry(3, 2)
                     .slotFolder(4, slotPath(4))
                     .slotEntry(4, 2)
                     .text());
        browser.start(environment());
        QVERIFY(settled());
        browser.setPatience(20ms, Browser::kAnswerLimit);
    }
    ~SpeechFixture() { system.held->releaseAll(); }

    void press(VirtualKey key, bool repeat = false) {
        Input input = Input::ofKey(key);
        input.repeat = repeat;
        browser.take(input);
        QVERIFY(settled());
    }
    void type(QChar character) { browser.take(Input::ofCharacter(character)); }
    void hold(int slot) { system.held->hold(QFile::encodeName(slotPath(slot))); }

    RecordingSpeech speech;
};

} // namespace

// What is said, and when: only once the selection has settled, one utterance for where the person stopped,
// however many steps led there.
class TestSpokenSelection : public QObject {
    Q_OBJECT
  private slots:
    void words_data() {
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file") << Announcements::entry("clip.mp4") << QStringLiteral("clip");
        QTest::newRow("file with dots") << Announcements::entry("a.b.jpg") << QStringLiteral("a.b");
        QTest::newRow("folder") << Announcements::entry("Music") << QStringLiteral("Music folder");
        QTest::newRow("parent") << Announcements::entry("..") << QStringLiteral(".. folder");
        QTest::newRow("no entry") << Announcements::entry(" ") << QString();
        QTest::newRow("slot") << Announcements::slot(3, "/home/ann/Films") << QStringLiteral("3, Films");
        QTest::newRow("slot, trailing slash")
            << Announcements::slot(10, "/media/tv/") << QStringLiteral("10, tv");
        QTest::newRow("slot at the root") << Announcements::slot(1, "/") << QStringLiteral("1, /");
        QTest::newRow("slot without folder") << Announcements::slot(5, "") << QStringLiteral("5");
        QTest::newRow("question") << Announcements::deleteQuestion("a.mp4")
                                  << DeleteConfirmation::question() + QStringLiteral(" a.mp4");
    }
    void words() {
        QFETCH(QString, said);
        QFETCH(QString, expected);
        QCOMPARE(said, expected);
    }

    void saysWhatTheWindowShows_data() {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a file") << Action::StepDown << QStringLiteral("e002");
        QTest::newRow("a held key: only where it stopped") << Action::HoldDown << QStringLiteral("e005");
        QTest::newRow("a folder") << Action::StepOntoFolder << QStringLiteral("holidays folder");
        QTest::newRow("a row without entry says nothing new")
            << Action::StepPastTheEnd << QStringLiteral("holidays folder");
        QTest::newRow("a slot switch")
            << Action::SwitchSlot << QStringLiteral("3, Films, The Third Man.1949");
        QTest::newRow("a folder that does not answer")
            << Action::SwitchToWaitingSlot << QStringLiteral("4, slot4, waiting");
        QTest::newRow("the delete confirmation")
            << Action::Delete << DeleteConfirmation::question() + QStringLiteral(" e001.mp4");
    }
    void saysWhatTheWindowShows() {
        QFETCH(Action, action);
        QFETCH(QString, expected);
        SpeechFixture f;
        SpokenSelection spoken(f.browser, f.speech);
        QVERIFY(f.speech.said.isEmpty()); // nothing before the selection settled
        QTRY_COMPARE_WITH_TIMEOUT(f.speech.said, QStringList{QStringLiteral("e001")}, kWaitMs);

        switch (action) {
        case Action::StepDown:
            f.press(VirtualKey::Down);
            break;
        case Action::HoldDown:
            f.press(VirtualKey::Down);
            for (int step = 0; step < 3; ++step)
                f.press(VirtualKey::Down, true);
            break;
        case Action::StepOntoFolder:
            for (int step = 0; step < 5; ++step)
                f.press(VirtualKey::Down);
            break;
        case Action::StepPastTheEnd:
            for (int step = 0; step < 5; ++step)
                f.press(VirtualKey::Down);
            QTRY_COMPARE_WITH_TIMEOUT(f.speech.said.size(), 2, kWaitMs);
            f.press(VirtualKey::Down);
            letPendingSettleRun();
            break;
        case Action::SwitchSlot:
            f.type(u'3');
            break;
        case Action::SwitchToWaitingSlot:
            f.hold(4);
            f.type(u'4');
            break;
        case Action::Delete:
            f.dialogs.meanwhile = [&f] {
                // Said as the dialog asks, and not cut short by the settle the step before it left pending.
                QCOMPARE(f.speech.said.size(), 2);
                letPendingSettleRun();
            };
            f.press(VirtualKey::Down);
            f.press(VirtualKey::Up);
            f.press(VirtualKey::Delete);
            QTRY_VERIFY_WITH_TIMEOUT(!f.dialogs.shownDeletes.isEmpty(), kWaitMs);
            break;
        }
        QTRY_COMPARE_WITH_TIMEOUT(f.speech.said.size(), 2, kWaitMs);
        QCOMPARE(f.speech.said.last(), expected);
    }

    // A folder that answers late is named once it lists.
    void aLateFolderIsNamedWhenItAnswers() {
        SpeechFixture f;
        f.tree.file("slot4/late.jpg");
        SpokenSelection spoken(f.browser, f.speech);
        f.hold(4);
        f.type(u'4');
        const QString waiting = QStringLiteral("4, slot4, waiting");
        QTRY_COMPARE_WITH_TIMEOUT(f.speech.said, QStringList{waiting}, kWaitMs);
        f.system.held->releaseAll();
        QTRY_COMPARE_WITH_TIMEOUT(f.speech.said, (QStringList{waiting, QStringLiteral("late")}), kWaitMs);
    }
};

QTEST_GUILESS_MAIN(TestSpokenSelection)
#include "tst_SpokenSelection.moc"
