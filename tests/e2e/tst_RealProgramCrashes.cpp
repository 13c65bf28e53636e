// The real program killed outright (SIGKILL, which it cannot catch) at any moment of its shut-down:
// the settings file is then either the one it found or the one it meant to write, what a cut-short save left
// beside it is cleared away at the next start, and that start is a first copy again.

#include "OrdinaryUser.h"
#include "RealProgramFixture.h"
#include "TempTree.h"
#include "XvfbSession.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <limits>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <thread>

namespace {

const QString kLog = QStringLiteral("Log");
const QSize kScreen(1920, 1080);

// Undisturbed shut-downs measured before the kills: they give the file to expect and the moments to aim at.
constexpr int kReferenceRuns = 5;
static_assert(kReferenceRuns >= 3, "the scatter of the runs leaves out the two extremes");
// Kills spread evenly over the whole shut-down, and kills aimed at the replacement of the file, where the
// outcome turns.
constexpr int kSpreadKills = 36;
constexpr int kAimedKills = 64;
constexpr double kBeyondExit = 1.25;
// Each outcome must turn up this often, or the kills did not straddle the save and proved nothing.
constexpr int kMinEachOutcome = 5;
// How often the reference runs look at the file while they wait for it to be replaced.
constexpr std::chrono::microseconds kReplacePoll(100);
// A second copy ends by itself right after its start-up; a few seconds is generous.
constexpr int kSecondCopyTimeoutMs = 10000;

// How the program's save puts the file in place: replacing it by a new file beside it, or, where the
// program's folder takes no new entries, overwriting the file's own bytes.
enum class Save { Replace, InPlace };

// In place, slot 2's folder has the longer name, so that the save that switches to slot 3 writes a shorter
// text than it found and the padding that spares a truncation is part of every trial.
const QByteArray kLongerSlot2 = "slot2-with-a-longer-name";

// Slots 2 and 3 with a few entries each; the settings file has slot 2 current and lines written by hand that
// the program keeps but never writes itself, so that the file it found and the one it writes differ in bytes.
class Fixture : public RealProgramFixture {
  public:
    Fixture(const DisplaySession& display, Save save = Save::Replace)
        : RealProgramFixture(display, reachablePath(QStringLiteral(SELVORA_EXE))) {
        VERIFY_FIXTURE(*this);
        const QByteArray slot2 = save == Save::InPlace ? kLongerSlot2 : QByteArray("slot2");
        if (save == Save::InPlace) {
            tree.folder(slot2);
            setSlotFolder(2, path(QString::fromUtf8(slot2)));
        }
        for (const QByteArray& folder : {slot2, QByteArray("slot3")}) {
            for (const char* name : {"/a.mp4", "/b.mp4", "/c.mp4"})
                tree.file(folder + name);
        }
        oldIni = startSettings(2, 3).handWritten().extensions(".mp4").text();
        QVERIFY(program.writeIni(oldIni));
        // Under AddressSanitizer the leak check runs at the very end of the shut-down these tests kill, and
        // a check killed half-way reports that it could not stop the process's threads. Leaks of a normal
        // end are looked for by every other test of the real program.
        program.setEnvironmentAdjustment([](QProcessEnvironment environment) {
            const QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
            if (!options.isEmpty())
                environment.insert(QStringLiteral("ASAN_OPTIONS"),
                                   options + QStringLiteral(":detect_leaks=0"));
            return environment;
        });
    }

    // The program's folder must give up its entries again when the test is over.
    ~Fixture() {
        QFile::setPermissions(program.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The program's folder no longer takes new entries; the settings file in it stays writable. The file to
    // start from is then one the program wrote itself, with all its keys, so that a save changes values only.
    void lockProgramFolder() {
        QVERIFY(QFile::setPermissions(program.folder(), QFile::ReadOwner | QFile::ExeOwner |
                                                            QFile::ReadGroup | QFile::ExeGroup |
                                                            QFile::ReadOther | QFile::ExeOther));
        auto run = start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        oldIni = program.iniBytes();
        QVERIFY2(oldIni.contains("folder10_no="), oldIni.constData());
    }

    QByteArray oldIni;
};

// Starts the program on the file it is to find and switches to slot 3, which changes what its next save
// writes; nothing is written before the shut-down.
void startSwitched(Fixture& fixture, std::unique_ptr<RunningProgram>& run) {
    QVERIFY(fixture.program.writeIni(fixture.oldIni));
    run = fixture.start();
    QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
    // The start is over once the window shows: whatever an earlier kill left must be gone by now.
    QVERIFY2(fixture.program.saveTemporaries().isEmpty(),
             qPrintable(fixture.program.saveTemporaries().join(QLatin1Char(' '))));
    QVERIFY2(run->pressKeys({QStringLiteral("3")}), run->diagnostics().constData());
    QCOMPARE(fixture.program.iniBytes(), fixture.oldIni);
}

ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Milliseconds from SIGTERM to the settings file's replacement (its rename gives it another inode; a save in
// place changes its bytes) and to the end of the process.
struct ShutdownTiming {
    double replacedMs = 0;
    double exitedMs = 0;
};

void timeShutdown(Fixture& fixture, RunningProgram& run, ShutdownTiming* timing) {
    const QString iniPath = fixture.program.iniPath();
    const ino_t found = inodeOf(iniPath);
    QElapsedTimer clock;
    clock.start();
    QVERIFY2(run.sendSignal(SIGTERM), run.diagnostics().constData());
    QDeadlineTimer deadline(RunningProgram::kExitTimeoutMs);
    while (inodeOf(iniPath) == found && fixture.program.iniBytes() == fixture.oldIni) {
        QVERIFY2(!deadline.hasExpired(), "the settings file was not replaced after SIGTERM");
        std::this_thread::sleep_for(kReplacePoll);
    }
    timing->replacedMs = double(clock.nsecsElapsed()) / 1e6;
    QVERIFY2(run.waitForExit(), run.diagnostics().constData());
    timing->exitedMs = double(clock.nsecsElapsed()) / 1e6;
    QVERIFY2(run.exitedWith(0), run.diagnostics().constData());
}

// Where the kills land, in milliseconds after SIGTERM. Some spread evenly over the whole shut-down and a
// little beyond the slowest exit. The others aim at the replacement of the file: they start where the
// reference runs saw it and then follow what each aimed kill found, a step later after the old file and a
// step earlier after the new one, so that they stay where the outcome turns however the machine's load
// moves that moment.
class KillSchedule {
  public:
    explicit KillSchedule(QList<ShutdownTiming> reference) {
        std::sort(reference.begin(), reference.end(), [](const ShutdownTiming& a, const ShutdownTiming& b) {
            return a.replacedMs < b.replacedMs;
        });
        const double median = reference.at(reference.size() / 2).replacedMs;
        // Without the two extremes: one slow run on a busy machine says little about the others.
        const double scatter = reference.at(reference.size() - 2).replacedMs - reference.at(1).replacedMs;
        double slowestExit = 0;
        for (const ShutdownTiming& run : reference)
            slowestExit = std::max(slowestExit, run.exitedMs);

        const double spreadEnd = kBeyondExit * slowestExit;
        for (int i = 0; i < kSpreadKills; ++i)
            m_spread.append(spreadEnd * i / (kSpreadKills - 1));
        m_spreadTurns = QList<bool>(kSpreadKills, true) + QList<bool>(kAimedKills, false);
        // Shuffled, the same way every time, so that a slow drift of the machine's load does not line up
        // with the delays.
        std::mt19937 order(20240601);
        std::shuffle(m_spread.begin(), m_spread.end(), order);
        std::shuffle(m_spreadTurns.begin(), m_spreadTurns.end(), order);
        m_aim = median;
        // Fine enough to put several kills inside the runs' scatter, coarse enough to follow a change of load
        // within a few kills.
        m_step = std::max({scatter / 4, median / 8, 0.05});
        m_measured = QStringLiteral("after SIGTERM the file was replaced at %1-%2 ms (median %3 ms) and the "
                                    "process ended by %4 ms; %5 kills spread over 0-%6 ms, %7 aimed in steps "
                                    "of %8 ms")
                         .arg(reference.first().replacedMs, 0, 'f', 2)
                         .arg(reference.last().replacedMs, 0, 'f', 2)
                         .arg(median, 0, 'f', 2)
                         .arg(slowestExit, 0, 'f', 2)
                         .arg(kSpreadKills)
                         .arg(spreadEnd, 0, 'f', 2)
                         .arg(kAimedKills)
                         .arg(m_step, 0, 'f', 2);
    }

    bool atEnd() const { return m_turn == m_spreadTurns.size(); }

    double nextDelayMs() {
        m_lastAimed = !m_spreadTurns.at(m_turn++);
        if (!m_lastAimed) return m_spread.takeLast();
        m_earliestAim = std::min(m_earliestAim, m_aim);
        m_latestAim = std::max(m_latestAim, m_aim);
        return m_aim;
    }

    // What the last kill left: the file the shut-down writes, or the one it started from.
    void found(bool newFile) {
        if (m_lastAimed) m_aim = std::max(0.0, m_aim + (newFile ? -m_step : m_step));
    }

    QString measured() const { return m_measured; }
    QString aimed() const {
        return QStringLiteral("the aimed kills landed at %1-%2 ms")
            .arg(m_earliestAim, 0, 'f', 2)
            .arg(m_latestAim, 0, 'f', 2);
    }

  private:
    QList<double> m_spread;
    QList<bool> m_spreadTurns;
    int m_turn = 0;
    bool m_lastAimed = false;
    double m_aim = 0;
    double m_step = 0;
    double m_earliestAim = std::numeric_limits<double>::max();
    double m_latestAim = 0;
    QString m_measured;
};

// What a test puts beside the settings file under a name like that of a save's temporary file.
enum class Planted { File, Link, Folder };

QByteArray trialText(int trial, double delayMs) {
    return QStringLiteral("kill %1 at %2 ms").arg(trial).arg(delayMs, 0, 'f', 3).toUtf8();
}

} // namespace

Q_DECLARE_METATYPE(Planted)
Q_DECLARE_METATYPE(Save)

class TestRealProgramCrashes : public QObject {
    Q_OBJECT

    std::unique_ptr<DisplaySession> m_screen;

  private slots:
    void initTestCase() {
        m_screen = std::make_unique<XvfbSession>(kScreen);
        QVERIFY2(m_screen->isRunning(), qPrintable(m_screen->errorText()));
    }

    // SIGTERM starts the shut-down that saves, SIGKILL cuts it off after a delay that walks over the whole
    // shut-down. Whenever the kill lands, the file is byte for byte the old one or the one an undisturbed run
    // writes: never empty, never a mix.
    void killDuringTheSave_data() {
        QTest::addColumn<Save>("save");
        QTest::newRow("replaced beside the program") << Save::Replace;
        QTest::newRow("in place, the program's folder not writable") << Save::InPlace;
    }
    void killDuringTheSave() {
        QFETCH(Save, save);
        if (save == Save::InPlace && !continuesAsOrdinaryUser({QStringLiteral(SELVORA_EXE)})) return;
        Fixture fixture(*m_screen, save);
        if (QTest::currentTestFailed()) return;
        if (save == Save::InPlace) fixture.lockProgramFolder();
        if (QTest::currentTestFailed()) return;

        QList<ShutdownTiming> reference;
        QByteArray newIni;
        for (int r = 0; r < kReferenceRuns; ++r) {
            std::unique_ptr<RunningProgram> run;
            startSwitched(fixture, run);
            if (QTest::currentTestFailed()) return;
            ShutdownTiming timing;
            timeShutdown(fixture, *run, &timing);
            if (QTest::currentTestFailed()) return;
            reference.append(timing);
            if (r == 0) newIni = fixture.program.iniBytes();
            QCOMPARE(fixture.program.iniBytes(), newIni);
        }
        QVERIFY(newIni != fixture.oldIni);
        // The shorter text was padded to the old length rather than cut off by a second step.
        if (save == Save::InPlace) QCOMPARE(newIni.size(), fixture.oldIni.size());
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_folder_no")), QStringLiteral("3"));
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_folder")), fixture.slotFolder(3));
        QVERIFY(newIni.contains("layout = living room\n"));
        KillSchedule schedule(reference);
        qInfo().noquote() << schedule.measured();

        int foundOld = 0;
        int foundNew = 0;
        int endedBeforeTheKill = 0;
        int leftTemporaries = 0;
        for (int trial = 0; !schedule.atEnd(); ++trial) {
            const double delayMs = schedule.nextDelayMs();
            const QByteArray what = trialText(trial, delayMs);
            std::unique_ptr<RunningProgram> run;
            startSwitched(fixture, run);
            if (QTest::currentTestFailed()) return;

            QVERIFY2(run->sendSignal(SIGTERM), run->diagnostics().constData());
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delayMs));
            // Fails harmlessly when the process has ended by itself in the meantime.
            run->sendSignal(SIGKILL);
            QVERIFY2(run->waitForExit(), (what + ": " + run->diagnostics()).constData());
            endedBeforeTheKill += run->exitedWith(0) ? 1 : 0;
            leftTemporaries += fixture.program.saveTemporaries().isEmpty() ? 0 : 1;

            const QByteArray found = fixture.program.iniBytes();
            const bool isOld = found == fixture.oldIni;
            QVERIFY2(isOld || found == newIni, (what + " left a file of " + QByteArray::number(found.size()) +
                                                " bytes that is neither the old nor the new one:\n" + found)
                                                   .constData());
            ++(isOld ? foundOld : foundNew);
            schedule.found(!isOld);
            const IniFile ini(found);
            QCOMPARE(ini.value(kLog, QStringLiteral("cur_folder_no"), RealProgramFixture::kAbsent),
                     QString::number(isOld ? 2 : 3));
            QCOMPARE(ini.value(kLog, QStringLiteral("cur_folder"), RealProgramFixture::kAbsent),
                     fixture.slotFolder(isOld ? 2 : 3));
        }
        qInfo().noquote() << QStringLiteral("%1; %2 left the old file, %3 the new one; %4 processes had "
                                            "ended before their kill; %5 kills left a temporary file")
                                 .arg(schedule.aimed())
                                 .arg(foundOld)
                                 .arg(foundNew)
                                 .arg(endedBeforeTheKill)
                                 .arg(leftTemporaries);
        QVERIFY2(foundOld >= kMinEachOutcome && foundNew >= kMinEachOutcome,
                 qPrintable(QStringLiteral("the kills did not straddle the save: %1 old, %2 new; %3; %4")
                                .arg(foundOld)
                                .arg(foundNew)
                                .arg(schedule.measured(), schedule.aimed())));

        // A clean start after the last kill clears what it may have left.
        std::unique_ptr<RunningProgram> run;
        startSwitched(fixture, run);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        QCOMPARE(fixture.program.iniBytes(), newIni);
        QCOMPARE(fixture.program.saveTemporaries(), QStringList());
    }

    // The copy that holds the instance lock removes the temporary files of saves cut short, and nothing else
    // that merely resembles one: not a link (nor what it leads to), a folder, or another file's temporary.
    void startRemovesUnfinishedSaves_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Planted>("kind");
        QTest::addColumn<bool>("removed");
        QTest::newRow("a cut-short save")
            << QStringLiteral(".selvora.ini.tmp-3k9vq2x7d1") << Planted::File << true;
        QTest::newRow("a link named like one")
            << QStringLiteral(".selvora.ini.tmp-link") << Planted::Link << false;
        QTest::newRow("a folder named like one")
            << QStringLiteral(".selvora.ini.tmp-folder") << Planted::Folder << false;
        QTest::newRow("another file's temporary")
            << QStringLiteral(".selvora.ini.bak.tmp-1") << Planted::File << false;
        QTest::newRow("not hidden") << QStringLiteral("selvora.ini.tmp-1") << Planted::File << false;
        QTest::newRow("no dash") << QStringLiteral(".selvora.ini.tmp1") << Planted::File << false;
    }
    void startRemovesUnfinishedSaves() {
        QFETCH(QString, name);
        QFETCH(Planted, kind);
        QFETCH(bool, removed);
        Fixture fixture(*m_screen);
        if (QTest::currentTestFailed()) return;
        const QByteArray precious = "not the program's to remove\n";
        TempTree elsewhere;
        elsewhere.file("target", precious);
        const QString path = QDir(fixture.program.folder()).filePath(name);
        switch (kind) {
        case Planted::File: {
            QFile planted(path);
            QVERIFY(planted.open(QIODevice::WriteOnly) && planted.write(precious) == precious.size());
            break;
        }
        case Planted::Link:
            QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("target")), path));
            break;
        case Planted::Folder:
            QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
            break;
        }

        auto run = fixture.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        const QFileInfo after(path);
        QCOMPARE(after.exists() || after.isSymLink(), !removed);
        if (kind == Planted::Link) QVERIFY(after.isSymLink());
        if (kind == Planted::Folder) QVERIFY(QFileInfo::exists(path + QStringLiteral("/inside")));
        QCOMPARE(elsewhere.content("target"), precious);
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
    }

    // A second copy may start while the first is in the middle of a save: it leaves the temporaries alone.
    void secondCopyLeavesTemporariesAlone() {
        Fixture fixture(*m_screen);
        if (QTest::currentTestFailed()) return;
        auto first = fixture.start();
        QVERIFY2(first->waitForWindow(), first->diagnostics().constData());
        const QString temporary =
            QDir(fixture.program.folder()).filePath(QStringLiteral(".selvora.ini.tmp-busy"));
        QFile planted(temporary);
        QVERIFY(planted.open(QIODevice::WriteOnly) && planted.write("[Log]\n") == 6);
        planted.close();

        auto second = fixture.start();
        QVERIFY2(second->waitForExit(kSecondCopyTimeoutMs), second->diagnostics().constData());
        QVERIFY2(second->exitedWith(0), second->diagnostics().constData());
        QVERIFY(QFileInfo::exists(temporary));
        QVERIFY2(first->closeCleanly(), first->diagnostics().constData());
    }

    // The kernel drops the instance lock with a killed first copy, so the next start is a first copy again:
    // it shows its window and stays, and a copy started beside it is the one that ends.
    void killedFirstCopyLeavesNoLock() {
        Fixture fixture(*m_screen);
        if (QTest::currentTestFailed()) return;
        auto killed = fixture.start();
        QVERIFY2(killed->waitForWindow(), killed->diagnostics().constData());
        QVERIFY2(killed->sendSignal(SIGKILL), killed->diagnostics().constData());
        QVERIFY2(killed->waitForExit(), killed->diagnostics().constData());
        QVERIFY2(!killed->exitedWith(0), killed->diagnostics().constData());

        auto next = fixture.start();
        QVERIFY2(next->waitForWindow(), next->diagnostics().constData());
        auto beside = fixture.start();
        QVERIFY2(beside->waitForExit(kSecondCopyTimeoutMs), beside->diagnostics().constData());
        QVERIFY2(beside->exitedWith(0), beside->diagnostics().constData());
        QVERIFY2(!beside->showedAnyWindow(), "the copy started beside the new first copy showed a window");

        QVERIFY2(next->isRunning(), next->diagnostics().constData());
        QVERIFY2(next->windowIsShown(), next->diagnostics().constData());
        QVERIFY2(next->pressKeys({QStringLiteral("3")}), next->diagnostics().constData());
        QVERIFY2(next->closeCleanly(), next->diagnostics().constData());
        QCOMPARE(fixture.iniValue(kLog, QStringLiteral("cur_folder_no")), QStringLiteral("3"));
    }
};

QTEST_GUILESS_MAIN(TestRealProgramCrashes)
#include "tst_RealProgramCrashes.moc"
