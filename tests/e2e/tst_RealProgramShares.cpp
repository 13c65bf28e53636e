// The real program with a folder on a share that stops answering (a FUSE file system of the tests' own that
// holds every call until released): the window comes up and takes keys, slots that answer are listed, a late
// answer fills the list, and the program ends when asked while a call still hangs.

#include "HeldShare.h"
#include "OpenerRecorder.h"
#include "ProgramUnderTest.h"
#include "StartSettings.h"
#include "TempTree.h"
#include "XvfbSession.h"

#include <QElapsedTimer>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

const QString kAbsent = QStringLiteral("<absent>");
const QString kLog = QStringLiteral("Log");
constexpr int kShareSlot = 7;
// Closing while a call hangs: the settings are written and the process is gone within this.
constexpr int kEndMs = 2000;

// Slots 1 to 10 are local folders but for slot 7, the share's "media" folder with four files; the program
// remembers entry 3 ("b.mp4", after ".." and "a.mp4") for it.
class Fixture {
  public:
    explicit Fixture(int startSlot) {
        for (int s = 1; s <= 10; ++s)
            tree.folder(QByteArray("slot") + QByteArray::number(s));
        tree.file("slot2/local.mp4");
        tree.file("slot3/other.mp4");
        program.setEnvironmentAdjustment([this](const QProcessEnvironment& env) {
            return recorder.environment(OpenerRecorder::Route::Direct, env);
        });
        QVERIFY2(program.isReady(), qPrintable(program.errorText()));
        QVERIFY2(recorder.isReady(), qPrintable(recorder.errorText()));
        StartSettings settings(startSlot, 3);
        settings.folder(slotFolder(startSlot)).extensions(".mp4");
        for (int s = 1; s <= 10; ++s)
            settings.slotFolder(s, slotFolder(s));
        settings.slotEntry(kShareSlot, 3);
        QVERIFY(program.writeIni(settings.text()));
    }

    QString slotFolder(int slot) const {
        return slot == kShareSlot ? share.path(QStringLiteral("media"))
                                  : tree.filePath(QStringLiteral("slot%1").arg(slot));
    }
    QString iniValue(const QString& section, const QString& key) const {
        return program.ini().value(section, key, kAbsent);
    }

    HeldShare share{{"media/", "media/a.mp4", "media/b.mp4", "media/c.mp4", "media/d.mp4"}};
    TempTree tree;
    ProgramUnderTest program{QStringLiteral(SELVORA_EXE)};
    OpenerRecorder recorder{program.homePath()};
};

#define SKIP_WITHOUT_FUSE(fixture)                                                                           \
    if (!(fixture).share.unavailable().isEmpty()) QSKIP(qPrintable((fixture).share.unavailable()))

} // namespace

class TestRealProgramShares : public QObject {
    Q_OBJECT

    std::unique_ptr<XvfbSession> m_screen;

    // Starts the program, stops the share and presses "7": from here on the program waits on the share.
    std::unique_ptr<RunningProgram> enterHeldSlot(Fixture& f) {
        auto run = f.program.start(*m_screen);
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
        Fixture f(kShareSlot);
        SKIP_WITHOUT_FUSE(f);
        QVERIFY(f.share.hold());
        auto run = f.program.start(*m_screen);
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
        Fixture f(2);
        SKIP_WITHOUT_FUSE(f);
        const auto run = enterHeldSlot(f);
        if (!run) return;
        QVERIFY2(run->pressKeys({QStringLiteral("3"), QStringLiteral("Down")}),
                 run->diagnostics().constData());
        QVERIFY(f.share.release());
        QTest::qWait(300);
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
        Fixture f(2);
        SKIP_WITHOUT_FUSE(f);
        const auto run = enterHeldSlot(f);
        if (!run) return;
        QVERIFY(f.share.release());
        QTest::qWait(300);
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
        Fixture f(2);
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
        Fixture f(kShareSlot);
        SKIP_WITHOUT_FUSE(f);
        auto run = f.program.start(*m_screen);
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
        QTest::qWait(300);
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        QDir media(f.slotFolder(kShareSlot));
        QCOMPARE(media.entryList(QDir::Files, QDir::Name), QStringList({"a.mp4", "c.mp4", "d.mp4"}));
    }
};

QTEST_GUILESS_MAIN(TestRealProgramShares)
#include "tst_RealProgramShares.moc"
