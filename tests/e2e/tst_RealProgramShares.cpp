// The real program with a folder on a share that stops answering (a FUSE file system of the tests' own that
// holds every call until released): the window comes up and takes keys, slots that answer are listed, a late
// answer fills the list, and the program ends when asked while a call still hangs.

#include "HeldShare.h"
#include "OpenerRecorder.h"
#include "RealProgramFixture.h"
#include "WaitSign.h"
#include "XvfbSession.h"

#include <QElapsedTimer>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

const QString kLog = QStringLiteral("Log");
constexpr int kShareSlot = 7;
// Closing while a call hangs: the settings are written and the process is gone within this.
constexpr int kEndMs = 2000;

// Slots 1 to 10 are local folders but for slot 7, the share's "media" folder with four files; the program
// remembers entry 3 ("b.mp4", after ".." and "a.mp4") for it.
class Fixture : public RealProgramFixture {
  public:
    Fixture(const DisplaySession& display, int startSlot) : RealProgramFixture(display) {
        VERIFY_FIXTURE(*this);
        setSlotFolder(kShareSlot, share.path(QStringLiteral("media")));
        tree.file("slot2/local.mp4");
        tree.file("slot3/other.mp4");
        program.setEnvironmentAdjustment([this](const QProcessEnvironment& env) {
            return recorder.environment(OpenerRecorder::Route::Direct, env);
        });
        QVERIFY2(recorder.isReady(), qPrintable(recorder.errorText()));
        QVERIFY(writeSettings(startSettings(startSlot, 3).extensions(".mp4").slotEntry(kShareSlot, 3)));
    }

    HeldShare share{{"media/", "media/a.mp4", "media/b.mp4", "media/c.mp4", "media/d.mp4"}};
    OpenerRecorder recorder{program.homePath()};
};

#define SKIP_WITHOUT_FUSE(fixture)                                                                           \
    if (!(fixture).share.unavailable().isEmpty()) QSKIP(qPrintable((fixture).share.unavailable()))

} // namespace

class TestRealProgramShares : public QObject {
    Q_OBJECT

    std::unique_ptr<DisplaySession> m_screen;

    // Starts the program, stops the share and presses "7": from here on the program waits on the share.
    std::unique_ptr<RunningProgram> enterHeldSlot(Fixture& f) {
        auto run = f.start();
        if (run->waitForWindow() && f.share.hold() && run->pressKeys({QStringLiteral("7")}) &&
            f.share.waitForHeldCalls(1))
            return run;
        QTest::qFail(run->diagnostics().constData(), __FILE__, __LINE__);
        return nullptr;
    }

  private slots:
    void initTestCase() {
        m_screen = std::make_unique<XvfbSession>(QSize(1920, 1080));
        QVERIFY2(m_screen->isRunning(), qPrintable(m_screen->errorText()));
    }

    // The saved folder hangs from the first call: the window is mapped all the same and "2" lists slot 2.
    void startsWithTheSavedFolderHeld() {
        Fixture f(*m_screen, kShareSlot);
        SKIP_WITHOUT_FUSE(f);
        QVERIFY(f.share.hold());
        auto run = f.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QVERIFY(f.share.waitForHeldCalls(1));
        QVERIFY2(run->pressKeys({QStringLiteral("2")}), run->diagnostics().constData());
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_folder")), f.slotFolder(2));
        QCOMPARE(f.iniValue(kLog, QStringLiteral("folder7_no")), QStringLiteral("3"));
        QVERIFY(f.share.release());
    }

    // A digit into the hanging slot, then another digit: the other slot is listed (Enter opens its file)
    // and the hanging folder's answer, when it comes, changes nothing.
    void anotherSlotListsWhileOneHangs() {
        Fixture f(*m_screen, 2);
        SKIP_WITHOUT_FUSE(f);
        const auto run = enterHeldSlot(f);
        if (!run) return;
        QVERIFY2(run->pressKeys({QStringLiteral("3"), QStringLiteral("Down")}),
                 run->diagnostics().constData());
        QVERIFY(f.share.release());
        // The share answers the call the program gave up on; nothing of the program shows that answer.
        QTRY_COMPARE(f.share.heldCalls(), 0);
        QVERIFY2(run->pressKeys({QStringLiteral("Home"), QStringLiteral("Down"), QStringLiteral("Return")}),
                 run->diagnostics().constData());
        QVERIFY2(f.recorder.waitForArguments(1), run->diagnostics().constData());
        QCOMPARE(f.recorder.invocations().first(),
                 QByteArrayList{QFile::encodeName(f.slotFolder(3)) + "/other.mp4"});
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_folder")), f.slotFolder(3));
    }

    // The share answers while its slot is still shown: the list fills, and Enter opens the entry the slot
    // remembers.
    void releasedWhileShownFillsTheList() {
        Fixture f(*m_screen, 2);
        SKIP_WITHOUT_FUSE(f);
        const auto run = enterHeldSlot(f);
        if (!run) return;
        QVERIFY2(waitForWaitSign(*run, true), run->diagnostics().constData());
        QVERIFY(f.share.release());
        QVERIFY2(waitForWaitSign(*run, false), run->diagnostics().constData());
        QVERIFY2(run->pressKeys({QStringLiteral("Return")}), run->diagnostics().constData());
        QVERIFY2(f.recorder.waitForArguments(1), run->diagnostics().constData());
        QCOMPARE(f.recorder.invocations().first(),
                 QByteArrayList{QFile::encodeName(f.slotFolder(kShareSlot)) + "/b.mp4"});
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
    }

    // SIGTERM (and a window manager's close) while a call hangs: exit 0 within two seconds, settings saved.
    void endsWhileACallHangs_data() {
        QTest::addColumn<bool>("bySignal");
        QTest::newRow("SIGTERM") << true;
        QTest::newRow("close box") << false;
    }
    void endsWhileACallHangs() {
        QFETCH(bool, bySignal);
        Fixture f(*m_screen, 2);
        SKIP_WITHOUT_FUSE(f);
        const auto run = enterHeldSlot(f);
        if (!run) return;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(bySignal ? run->sendSignal(SIGTERM) : run->requestClose());
        QVERIFY2(run->waitForExit(kEndMs), run->diagnostics().constData());
        const qint64 took = clock.elapsed();
        QVERIFY2(run->exitedWith(0), run->diagnostics().constData());
        QVERIFY2(took < kEndMs, QByteArray::number(took).constData());
        QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_folder")), f.slotFolder(kShareSlot));
        QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_file_no")), QStringLiteral("3"));
        QVERIFY(f.share.release());
    }

    // A delete confirmed just as the share stops answering: the window goes on, and when the share answers
    // again only the confirmed file is gone.
    void confirmedDeleteOnAShareThatStops() {
        Fixture f(*m_screen, kShareSlot);
        SKIP_WITHOUT_FUSE(f);
        auto run = f.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QVERIFY2(run->pressKeys({QStringLiteral("Delete")}), run->diagnostics().constData());
        const XClient::WindowId dialog = run->waitForOtherWindow(QStringLiteral("Selvora Folder Delete"));
        QVERIFY2(dialog, run->diagnostics().constData());
        QVERIFY(f.share.hold());
        QVERIFY2(run->pressKeysIn(dialog, {QStringLiteral("Return")}), run->diagnostics().constData());
        QVERIFY(f.share.waitForHeldCalls(1));
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(run->pressKeys({QStringLiteral("2"), QStringLiteral("Down")}),
                 run->diagnostics().constData());
        QVERIFY2(clock.elapsed() < 1000, QByteArray::number(clock.elapsed()).constData());
        QVERIFY(f.share.release());
        // Read afresh each time: a QDir keeps what it listed once.
        const auto media = [&] { return QDir(f.slotFolder(kShareSlot)).entryList(QDir::Files, QDir::Name); };
        const QStringList left{"a.mp4", "c.mp4", "d.mp4"};
        QTRY_COMPARE(media(), left);
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        QCOMPARE(media(), left);
    }
};

QTEST_GUILESS_MAIN(TestRealProgramShares)
#include "tst_RealProgramShares.moc"
