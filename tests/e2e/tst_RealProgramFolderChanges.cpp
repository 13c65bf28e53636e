// The real program while the listed folder changes behind it: files made and removed in a local folder show
// without a key, a share's folder (FUSE, which reports no changes) shows a new file once Selvora is the
// active window again, and in both the selection stays on its entry, so that Enter opens that entry. A folder
// removed and made again, and a disk mounted on the listed folder or taken away from it and mounted again,
// show what is there now.

#include "ForeignWindow.h"
#include "HeldShare.h"
#include "OpenerRecorder.h"
#include "PrivateSessionBus.h"
#include "RealProgramFixture.h"
#include "XvfbSession.h"

#include <QElapsedTimer>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Generous against a loaded machine; the program's own aim is two seconds, printed as measured.
constexpr int kShownMs = 15000;
constexpr int kShareSlot = 7;
constexpr int kMountSlot = 3;
const QString kPlayerName = QStringLiteral("org.mpris.MediaPlayer2.selvora");

// Slot 2 is a local folder, slot 3 an empty local folder for disks to be mounted on, slot 7 the share's
// "media" folder; the program starts on `slot` with its third entry selected (after ".." and a.mp4). The
// opener records what it is given; the session bus is the test's, where the media player's name tells whether
// the window counts as active.
class Fixture : public RealProgramFixture {
  public:
    Fixture(const DisplaySession& display, int slot) : RealProgramFixture(display) {
        VERIFY_FIXTURE(*this);
        setSlotFolder(kShareSlot, share.path(QStringLiteral("media")));
        for (const char* name : {"slot2/a.mp4", "slot2/c.mp4", "slot2/e.mp4"})
            tree.file(name);
        QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
        program.setEnvironmentAdjustment([this](const QProcessEnvironment& env) {
            return recorder.environment(OpenerRecorder::Route::Direct, bus.environment(env));
        });
        QVERIFY2(recorder.isReady(), qPrintable(recorder.errorText()));
        QVERIFY(writeSettings(startSettings(slot, 3).extensions(".mp4")));
    }

    // Slot 2's folder, made again after it was removed.
    void makeSlot2(const QByteArrayList& names) {
        tree.folder("slot2");
        for (const QByteArray& name : names)
            tree.file("slot2/" + name);
    }
    QByteArray path(int slot, const QByteArray& name) const {
        return QFile::encodeName(slotFolder(slot)) + '/' + name;
    }
    bool playerNamed() { return !ownerOf(desktop, kPlayerName).isEmpty(); }
    // Starts the program and waits until its window is the active one. The player's name comes after the
    // first frame, so the window is drawn as it stays by then. Where it did not get there the test has
    // failed.
    void startActive(std::unique_ptr<RunningProgram>& run) {
        run = start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QVERIFY2(run->pressKeys({}), run->diagnostics().constData());
        QTRY_VERIFY2_WITH_TIMEOUT(playerNamed(), "the window did not become active", kShownMs);
    }

    HeldShare share{{"media/", "media/a.mp4", "media/b.mp4"}};
    PrivateSessionBus bus;
    QDBusConnection desktop = bus.connect(QStringLiteral("desktop"));
    OpenerRecorder recorder{program.homePath()};
};

// Waits until the window's picture is one that `shows` looks for; the milliseconds it took, or -1.
qint64 waitForPicture(RunningProgram& run, const std::function<bool(const QImage&)>& shows) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kShownMs) {
        if (shows(run.grabWindow())) return clock.elapsed();
        QTest::qWait(20);
    }
    return -1;
}

// Waits until the window shows something else than `before`; the milliseconds it took, or -1.
qint64 waitForChange(RunningProgram& run, const QImage& before) {
    return waitForPicture(run, [&before](const QImage& now) { return now != before; });
}

// Another program's window takes the focus, and Selvora's window is no longer the active one; empty when it
// went so, else what went wrong.
QString leaveSelvora(Fixture& f, ForeignWindow& other) {
    if (!other.takeFocus()) return other.lastError();
    if (!QTest::qWaitFor([&f] { return !f.playerNamed(); }, kShownMs))
        return QStringLiteral("the window stayed active");
    return {};
}

} // namespace

class TestRealProgramFolderChanges : public QObject {
    Q_OBJECT

    std::unique_ptr<DisplaySession> m_screen;

  private slots:
    void initTestCase() {
        m_screen = std::make_unique<XvfbSession>(QSize(1920, 1080));
        QVERIFY2(m_screen->isRunning(), qPrintable(m_screen->errorText()));
    }

    // c.mp4 is selected; b.mp4 comes before it, then a.mp4 goes: the list shows each change by itself, Enter
    // opens c.mp4 and the row above it is the new b.mp4.
    void localFolderShowsChanges() {
        Fixture f(*m_screen, 2);
        if (QTest::currentTestFailed()) return;
        auto run = f.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QVERIFY2(run->pressKeys({}), run->diagnostics().constData());

        QImage before = run->grabWindow();
        f.tree.file("slot2/b.mp4");
        const qint64 added = waitForChange(*run, before);
        QVERIFY2(added >= 0, run->diagnostics().constData());
        before = run->grabWindow();
        QVERIFY(QFile::remove(f.tree.filePath(QStringLiteral("slot2/a.mp4"))));
        const qint64 removed = waitForChange(*run, before);
        QVERIFY2(removed >= 0, run->diagnostics().constData());
        qInfo("shown after %lld ms (added) and %lld ms (removed)", added, removed);

        QVERIFY2(run->pressKeys({QStringLiteral("Return")}), run->diagnostics().constData());
        QVERIFY2(f.recorder.waitForArguments(1), run->diagnostics().constData());
        QVERIFY2(run->pressKeys({QStringLiteral("Up"), QStringLiteral("Return")}),
                 run->diagnostics().constData());
        QVERIFY2(f.recorder.waitForArguments(2), run->diagnostics().constData());
        QCOMPARE(f.recorder.arguments(), QByteArrayList({f.path(2, "c.mp4"), f.path(2, "b.mp4")}));
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        QCOMPARE(f.program.ini().value(QStringLiteral("Log"), QStringLiteral("cur_file_no"), QString()),
                 QStringLiteral("2"));
    }

    // The share gains ab.mp4 while another program's window is active. Back in Selvora the folder is read
    // again (held here, to see the read begin), and once it answers b.mp4 is still selected, ab.mp4 above it.
    void shareShowsANewFileOnReturn() {
        Fixture f(*m_screen, kShareSlot);
        if (QTest::currentTestFailed()) return;
        if (!f.share.unavailable().isEmpty()) QSKIP(qPrintable(f.share.unavailable()));
        std::unique_ptr<RunningProgram> run;
        f.startActive(run);
        if (QTest::currentTestFailed()) return;

        ForeignWindow other(m_screen->display());
        const QString left = leaveSelvora(f, other);
        QVERIFY2(left.isEmpty(), qPrintable(left));
        QVERIFY(f.share.add(QStringLiteral("media/ab.mp4")));
        QVERIFY(f.share.hold());
        QVERIFY2(run->pressKeys({}), run->diagnostics().constData());
        QVERIFY2(f.share.waitForHeldCalls(1, kShownMs), run->diagnostics().constData());
        // While the read waits the list stays as it was and takes keys.
        QVERIFY2(run->pressKeys({QStringLiteral("Down"), QStringLiteral("Up")}),
                 run->diagnostics().constData());
        const QImage before = run->grabWindow();
        QVERIFY(f.share.release());
        QVERIFY2(waitForChange(*run, before) >= 0, run->diagnostics().constData());

        QVERIFY2(run->pressKeys({QStringLiteral("Return")}), run->diagnostics().constData());
        QVERIFY2(f.recorder.waitForArguments(1), run->diagnostics().constData());
        QVERIFY2(run->pressKeys({QStringLiteral("Up"), QStringLiteral("Return")}),
                 run->diagnostics().constData());
        QVERIFY2(f.recorder.waitForArguments(2), run->diagnostics().constData());
        QCOMPARE(f.recorder.arguments(),
                 QByteArrayList({f.path(kShareSlot, "b.mp4"), f.path(kShareSlot, "ab.mp4")}));
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
    }

    // The listed folder is missing at the start and shows once it is made and Selvora is active again;
    // removed, the list is as at the start; made again with other files while another window is active, they
    // show once Selvora is active again, and Enter opens the file on the selected row.
    void folderRemovedAndMadeAgain() {
        Fixture f(*m_screen, 2);
        if (QTest::currentTestFailed()) return;
        QVERIFY(QDir(f.tree.filePath(QStringLiteral("slot2"))).removeRecursively());
        std::unique_ptr<RunningProgram> run;
        f.startActive(run);
        if (QTest::currentTestFailed()) return;
        const QImage missing = run->grabWindow();

        ForeignWindow other(m_screen->display());
        QString left = leaveSelvora(f, other);
        QVERIFY2(left.isEmpty(), qPrintable(left));
        f.makeSlot2({"a.mp4", "c.mp4", "e.mp4"});
        QVERIFY2(run->pressKeys({}), run->diagnostics().constData());
        QVERIFY2(waitForChange(*run, missing) >= 0, run->diagnostics().constData());
        QVERIFY2(run->pressKeys({QStringLiteral("Return")}), run->diagnostics().constData());
        QVERIFY2(f.recorder.waitForArguments(1), run->diagnostics().constData());

        QVERIFY(QDir(f.tree.filePath(QStringLiteral("slot2"))).removeRecursively());
        QVERIFY2(waitForPicture(*run, [&missing](const QImage& now) { return now == missing; }) >= 0,
                 run->diagnostics().constData());
        left = leaveSelvora(f, other);
        QVERIFY2(left.isEmpty(), qPrintable(left));
        f.makeSlot2({"x.mp4", "y.mp4"});
        QVERIFY2(run->pressKeys({}), run->diagnostics().constData());
        const qint64 shown = waitForChange(*run, missing);
        QVERIFY2(shown >= 0, run->diagnostics().constData());
        qInfo("made again: shown %lld ms after the window became active", shown);
        QVERIFY2(run->pressKeys({QStringLiteral("Return")}), run->diagnostics().constData());
        QVERIFY2(f.recorder.waitForArguments(2), run->diagnostics().constData());
        QCOMPARE(f.recorder.arguments(), QByteArrayList({f.path(2, "c.mp4"), f.path(2, "y.mp4")}));
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
    }

    // A disk (FUSE) is mounted on the empty listed folder while Selvora stays active: its files show, and
    // Enter opens the one on the selected row.
    void diskMountedOnTheListedFolder() {
        Fixture f(*m_screen, kMountSlot);
        if (QTest::currentTestFailed()) return;
        if (!f.share.unavailable().isEmpty()) QSKIP(qPrintable(f.share.unavailable()));
        std::unique_ptr<RunningProgram> run;
        f.startActive(run);
        if (QTest::currentTestFailed()) return;
        const QImage empty = run->grabWindow();

        HeldShare disk({"a.mp4", "b.mp4"}, f.slotFolder(kMountSlot));
        QVERIFY2(disk.unavailable().isEmpty(), qPrintable(disk.unavailable()));
        const qint64 shown = waitForChange(*run, empty);
        QVERIFY2(shown >= 0, run->diagnostics().constData());
        qInfo("mounted: shown after %lld ms", shown);
        QVERIFY2(run->pressKeys({QStringLiteral("Return")}), run->diagnostics().constData());
        QVERIFY2(f.recorder.waitForArguments(1), run->diagnostics().constData());
        QCOMPARE(f.recorder.arguments(), QByteArrayList({f.path(kMountSlot, "b.mp4")}));
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
    }

    // The listed folder is a disk's (FUSE) mount point; another window is active, so that nothing but the
    // disk's coming and going reads it again. Taken away, the list shows the empty folder beneath; mounted
    // again with other files, they show, and Enter opens the one on the selected row.
    void diskUnmountedAndMountedAgain() {
        Fixture f(*m_screen, kMountSlot);
        if (QTest::currentTestFailed()) return;
        if (!f.share.unavailable().isEmpty()) QSKIP(qPrintable(f.share.unavailable()));
        std::optional<HeldShare> disk(std::in_place, QStringList{"a.mp4", "b.mp4", "c.mp4"},
                                      f.slotFolder(kMountSlot));
        QVERIFY2(disk->unavailable().isEmpty(), qPrintable(disk->unavailable()));
        std::unique_ptr<RunningProgram> run;
        f.startActive(run);
        if (QTest::currentTestFailed()) return;
        ForeignWindow other(m_screen->display());
        const QString left = leaveSelvora(f, other);
        QVERIFY2(left.isEmpty(), qPrintable(left));
        const QImage mounted = run->grabWindow();

        disk.reset();
        const qint64 unmounted = waitForChange(*run, mounted);
        QVERIFY2(unmounted >= 0, run->diagnostics().constData());
        qInfo("unmounted: shown after %lld ms", unmounted);
        const QImage beneath = run->grabWindow();
        disk.emplace(QStringList{"a.mp4", "x.mp4"}, f.slotFolder(kMountSlot));
        QVERIFY2(disk->unavailable().isEmpty(), qPrintable(disk->unavailable()));
        const qint64 remounted = waitForChange(*run, beneath);
        QVERIFY2(remounted >= 0, run->diagnostics().constData());
        qInfo("mounted again: shown after %lld ms", remounted);
        QVERIFY2(run->pressKeys({QStringLiteral("Return")}), run->diagnostics().constData());
        QVERIFY2(f.recorder.waitForArguments(1), run->diagnostics().constData());
        QCOMPARE(f.recorder.arguments(), QByteArrayList({f.path(kMountSlot, "x.mp4")}));
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
    }
};

QTEST_GUILESS_MAIN(TestRealProgramFolderChanges)
#include "tst_RealProgramFolderChanges.moc"
