// The real program on a real X server: typed keys, closed by a window manager's request or by a signal, and
// judged by the settings file it leaves behind.

#include "RealProgramFixture.h"
#include "XvfbSession.h"

#include <QSet>
#include <QTest>

#include <memory>
#include <signal.h>

namespace {

const QString kLog = QStringLiteral("Log");
const QString kSetting = QStringLiteral("Setting");

// A second copy ends by itself right after its start-up; a few seconds is generous.
constexpr int kSecondCopyTimeoutMs = 10000;
// The program draws its window soon after mapping it.
constexpr int kPaintTimeoutMs = 5000;

enum class CloseBy { WindowManager, Terminate, Interrupt, HangUp };

// Slot 2's folder holds e01.mp4 … e30.mp4: with ".." first, entry n + 1 is e<n>.mp4. The settings name slot
// 2 alone, so that the program's defaults apply to every other slot; lines the program does not own sit
// among its own keys and in a section of their own.
class Fixture : public RealProgramFixture {
  public:
    Fixture(const DisplaySession& display, int curFileNo) : RealProgramFixture(display) {
        VERIFY_FIXTURE(*this);
        for (int i = 1; i <= 30; ++i)
            tree.file(QStringLiteral("slot2/e%1.mp4").arg(i, 2, 10, QLatin1Char('0')).toUtf8());
        QVERIFY(writeSettings(StartSettings(2, curFileNo)
                                  .folder(slotFolder(2))
                                  .handWritten()
                                  .slotEntry(2, 7)
                                  .slotFolder(2, slotFolder(2))
                                  .extensions(".mp4,.jpg")));
    }
};

// The ten default slots as the program must resolve them in the fixture's home.
QStringList defaultSlots(const ProgramUnderTest& program) {
    const QString home = program.homePath();
    return {home,
            home + QStringLiteral("/Videos"),
            home + QStringLiteral("/Pictures"),
            home + QStringLiteral("/Downloads"),
            home + QStringLiteral("/Music"),
            QStringLiteral("/"),
            QStringLiteral("/media"),
            QStringLiteral("/mnt"),
            home + QStringLiteral("/Desktop"),
            home + QStringLiteral("/Documents")};
}

bool closeProgram(RunningProgram& run, CloseBy how) {
    switch (how) {
    case CloseBy::WindowManager:
        return run.requestClose();
    case CloseBy::Terminate:
        return run.sendSignal(SIGTERM);
    case CloseBy::Interrupt:
        return run.sendSignal(SIGINT);
    case CloseBy::HangUp:
        return run.sendSignal(SIGHUP);
    }
    return false;
}

// More than one colour in the window's area: the program has drawn into it.
bool windowIsPainted(RunningProgram& run) {
    QDeadlineTimer deadline(kPaintTimeoutMs);
    do {
        const QImage image = run.grabWindow();
        QSet<QRgb> colours;
        for (int y = 0; y < image.height() && colours.size() < 2; y += 7) {
            for (int x = 0; x < image.width() && colours.size() < 2; x += 7)
                colours.insert(image.pixel(x, y));
        }
        if (colours.size() > 1) return true;
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return false;
}

} // namespace

Q_DECLARE_METATYPE(CloseBy)

class TestRealProgram : public QObject {
    Q_OBJECT

    std::unique_ptr<DisplaySession> m_screen;

  private slots:
    void initTestCase() {
        m_screen = std::make_unique<XvfbSession>(QSize(1920, 1080));
        QVERIFY2(m_screen->isRunning(), qPrintable(m_screen->errorText()));
        // The program inherits what this process ignores: run under nohup, the hang-up would not reach it.
        ::signal(SIGHUP, SIG_DFL);
    }

    // The keys reach the list on the real X keyboard, and the entry selected at the end is the one saved.
    void keysMoveTheSelection_data() {
        QTest::addColumn<int>("startFileNo");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("expectedFileNo");
        const auto keys = [](const char* names) {
            return QString::fromLatin1(names).split(QLatin1Char(' '));
        };
        QTest::newRow("down, page down, end, home, down") << 3 << keys("Down Down Next End Home Down") << 2;
        QTest::newRow("up stops at the first row") << 2 << keys("Up Up Up") << 1;
        QTest::newRow("page up moves one page") << 25 << keys("Prior") << 15;
        QTest::newRow("end goes past the entries to the last row") << 3 << keys("End") << 300;
        QTest::newRow("down stops at the last row") << 299 << keys("Down Down") << 300;
        QTest::newRow("right and left move ten rows") << 3 << keys("Right Right Left") << 13;
    }
    void keysMoveTheSelection() {
        QFETCH(int, startFileNo);
        QFETCH(QStringList, keys);
        QFETCH(int, expectedFileNo);
        Fixture f(*m_screen, startFileNo);

        auto run = f.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QVERIFY2(run->pressKeys(keys), run->diagnostics().constData());
        QVERIFY2(run->requestClose(), run->diagnostics().constData());
        QVERIFY2(run->waitForExit(), run->diagnostics().constData());
        QVERIFY2(run->exitedWith(0), run->diagnostics().constData());
        QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_file_no")), QString::number(expectedFileNo));
    }

    // Whichever way the session ends the program, it goes through the same close and writes the same file.
    void closingWritesTheSettings_data() {
        QTest::addColumn<CloseBy>("closeBy");
        QTest::newRow("window manager's WM_DELETE_WINDOW") << CloseBy::WindowManager;
        QTest::newRow("SIGTERM") << CloseBy::Terminate;
        QTest::newRow("SIGINT") << CloseBy::Interrupt;
        QTest::newRow("SIGHUP: the terminal that started it closed") << CloseBy::HangUp;
    }
    void closingWritesTheSettings() {
        QFETCH(CloseBy, closeBy);
        Fixture f(*m_screen, 3);

        auto run = f.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QVERIFY2(run->pressKeys({QStringLiteral("Down"), QStringLiteral("Down")}),
                 run->diagnostics().constData());
        QVERIFY2(closeProgram(*run, closeBy), run->diagnostics().constData());
        QVERIFY2(run->waitForExit(), run->diagnostics().constData());
        QVERIFY2(run->exitedWith(0), run->diagnostics().constData());

        QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_file_no")), QStringLiteral("5"));
        QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_folder_no")), QStringLiteral("2"));
        QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_folder")), f.slotFolder(2));
        QCOMPARE(f.iniValue(kLog, QStringLiteral("last_pos_x")), QStringLiteral("134"));
        QCOMPARE(f.iniValue(kLog, QStringLiteral("last_pos_y")), QStringLiteral("120"));
        QCOMPARE(f.iniValue(kSetting, QStringLiteral("view_file_ext")), QStringLiteral(".mp4,.jpg"));
        // The current slot's stored entry is the one from when it was loaded; the live one is cur_file_no.
        QCOMPARE(f.iniValue(kLog, QStringLiteral("folder2_no")), QStringLiteral("7"));
        QStringList expectedSlots = defaultSlots(f.program);
        expectedSlots[1] = f.slotFolder(2);
        for (int slot = 1; slot <= 10; ++slot) {
            QCOMPARE(f.iniValue(kSetting, QStringLiteral("folder%1").arg(slot)), expectedSlots[slot - 1]);
            if (slot != 2)
                QCOMPARE(f.iniValue(kLog, QStringLiteral("folder%1_no").arg(slot)), QString::number(slot));
        }

        const QByteArray bytes = f.program.iniBytes();
        for (const QByteArray& kept : StartSettings::handWrittenLines())
            QVERIFY2(bytes.contains(kept), kept.constData());
    }

    // A second copy lists its folder, writes the file once and ends; the first keeps its window and its
    // state.
    void secondCopyEndsAndLeavesTheFirstRunning() {
        Fixture f(*m_screen, 3);

        auto first = f.start();
        QVERIFY2(first->waitForWindow(), first->diagnostics().constData());
        QVERIFY2(first->pressKeys({QStringLiteral("Down")}), first->diagnostics().constData());

        auto second = f.start();
        QVERIFY2(second->waitForExit(kSecondCopyTimeoutMs), second->diagnostics().constData());
        QVERIFY2(second->exitedWith(0), second->diagnostics().constData());
        QVERIFY2(!second->showedAnyWindow(), "the second copy showed a window");
        // The second copy saved the state it loaded, not the first copy's live selection.
        QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_file_no")), QStringLiteral("3"));
        QCOMPARE(f.iniValue(kLog, QStringLiteral("last_pos_x")), QStringLiteral("134"));
        QCOMPARE(f.iniValue(kSetting, QStringLiteral("folder1")), defaultSlots(f.program).at(0));

        QVERIFY2(first->isRunning(), first->diagnostics().constData());
        QVERIFY2(first->windowIsShown(), first->diagnostics().constData());
        QVERIFY2(first->pressKeys({QStringLiteral("Down")}), first->diagnostics().constData());
        QVERIFY2(first->requestClose(), first->diagnostics().constData());
        QVERIFY2(first->waitForExit(), first->diagnostics().constData());
        QVERIFY2(first->exitedWith(0), first->diagnostics().constData());
        QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_file_no")), QStringLiteral("5"));
    }

    // The first start on a machine: the window sits 10 pixels short of the right edge and centred in height,
    // or at (1, 1) on a screen too small for it, and the file written at the end holds every key.
    void firstStartPlacesTheWindow_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("expectedPos");
        QTest::newRow("1920x1080") << QSize(1920, 1080) << QPoint(1920 - 1776 - 10, (1080 - 840) / 2);
        QTest::newRow("1280x720, smaller than the window") << QSize(1280, 720) << QPoint(1, 1);
    }
    void firstStartPlacesTheWindow() {
        QFETCH(QSize, screen);
        QFETCH(QPoint, expectedPos);
        XvfbSession display(screen);
        RealProgramFixture f(display);
        VERIFY_FIXTURE(f);

        auto run = f.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QCOMPARE(run->x().screenSize(), screen);
        // No window manager, so no frame: the outer size is the client area.
        QCOMPARE(run->windowGeometry(), QRect(expectedPos, QSize(1776, 840)));
        QVERIFY2(windowIsPainted(*run), run->diagnostics().constData());
        QVERIFY2(run->requestClose(), run->diagnostics().constData());
        QVERIFY2(run->waitForExit(), run->diagnostics().constData());
        QVERIFY2(run->exitedWith(0), run->diagnostics().constData());

        QCOMPARE(f.iniValue(kLog, QStringLiteral("last_pos_x")), QString::number(expectedPos.x()));
        QCOMPARE(f.iniValue(kLog, QStringLiteral("last_pos_y")), QString::number(expectedPos.y()));
        // Without a settings file the program starts in slot 1's folder.
        QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_folder")), f.program.homePath());
        QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_folder_no")), QStringLiteral("1"));
        QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_file_no")), QStringLiteral("1"));
        QCOMPARE(f.iniValue(kSetting, QStringLiteral("view_file_ext")),
                 QStringLiteral(".MP4,.AVI,.MOV,.WMV,.FLV,.TS,.jpg,.jpeg,.bmp,.wav,.mp3"));
        const QStringList expectedSlots = defaultSlots(f.program);
        for (int slot = 1; slot <= 10; ++slot) {
            QCOMPARE(f.iniValue(kSetting, QStringLiteral("folder%1").arg(slot)), expectedSlots[slot - 1]);
            QCOMPARE(f.iniValue(kLog, QStringLiteral("folder%1_no").arg(slot)), QString::number(slot));
        }
    }

    // A saved entry beyond the folder's end selects an empty row; the program lives with it and keeps it.
    void entryBeyondTheListIsKept() {
        Fixture f(*m_screen, 300);

        auto run = f.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QVERIFY2(windowIsPainted(*run), run->diagnostics().constData());
        QVERIFY2(run->requestClose(), run->diagnostics().constData());
        QVERIFY2(run->waitForExit(), run->diagnostics().constData());
        QVERIFY2(run->exitedWith(0), run->diagnostics().constData());
        QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_file_no")), QStringLiteral("300"));
    }
};

QTEST_GUILESS_MAIN(TestRealProgram)
#include "tst_RealProgram.moc"
