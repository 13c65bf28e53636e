// The real program on a Wayland desktop, here sway on its headless backend with XWayland beside it: where the
// X server is gone or will not have it, Selvora runs on Wayland itself, and a run on Wayland makes no X call.
// Through XWayland a second start over a Wayland window, or the Home key bound at the desktop's portal,
// brings Selvora forward where sway lets it, and where sway only marks the window, the log says which window
// system held the focus back.

#include "DesktopPortal.h"
#include "NineFilesFixture.h"
#include "PrivateSessionBus.h"
#include "ProgramLog.h"
#include "SwaySession.h"
#include "XDisplayStandIn.h"
#include "platform/window/FocusRequestWatch.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

namespace {

constexpr int kWaitMs = 20000;
constexpr int kSpareMs = 300;
constexpr int kPollMs = 20;
const QString kPlayer = QStringLiteral("player");
const QString kLog = QStringLiteral("Log");
const QString kPlayerName = QStringLiteral("org.mpris.MediaPlayer2.selvora");
const QString kShortcut = QStringLiteral("bring-forward");
const QString kAskForAShortcut =
    QStringLiteral("Home key needs a desktop shortcut running selvora : sway, Wayland through XWayland");

// The list to step through, on a session bus of its own.
class Fixture : public NineFilesFixture {
  public:
    explicit Fixture(const DisplaySession& display) : NineFilesFixture(display) {
        if (QTest::currentTestFailed()) return;
        QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
    }

    // The program offers itself as the desktop's player once its window is the active one, which on Wayland
    // comes with the keyboard's focus: from then on a key typed reaches it. Sway's own view of the focus can
    // come before the program has heard of it.
    bool takesKeys() { return !ownerOf(desktop, kPlayerName).isEmpty(); }

    PrivateSessionBus bus;
    QDBusConnection desktop = bus.connect(QStringLiteral("desktop"));
};

// Whether the player, a Wayland window, has the focus.
bool isPlayerFocused(SwaySession& sway) {
    for (const QJsonValue& window : sway.windows())
        if (window[QStringLiteral("app")] == kPlayer) return window[QStringLiteral("focused")].toBool();
    return false;
}

// What sway says of Selvora's window: "focused", "urgent".
bool selvoraIs(SwaySession& sway, const RunningProgram& run, const QString& property) {
    return sway.windowOf(run.pid()).value(property).toBool();
}

// Where every request for the focus begins: Selvora started through XWayland with the focus, then the player
// started over it.
void startBehindThePlayer(SwaySession& sway, Fixture& f, std::unique_ptr<RunningProgram>& run) {
    run = f.start();
    QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
    QTRY_VERIFY2_WITH_TIMEOUT(selvoraIs(sway, *run, QStringLiteral("focused")),
                              run->diagnostics().constData(), kWaitMs);
    QCOMPARE(sway.windowOf(run->pid()).value(QStringLiteral("shell")).toString(), QStringLiteral("xwayland"));
    QVERIFY2(sway.command(QStringLiteral("exec foot --app-id=%1 sleep 600").arg(kPlayer)),
             qPrintable(sway.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(isPlayerFocused(sway), kWaitMs);
}

// Selvora gets the focus within the second it gives the window system, counted from `asked`.
void focusBackWithinASecond(SwaySession& sway, const RunningProgram& run, const QElapsedTimer& asked) {
    QTRY_VERIFY2_WITH_TIMEOUT(selvoraIs(sway, run, QStringLiteral("focused")), run.diagnostics().constData(),
                              kWaitMs);
    qInfo("focus back after %lld ms", asked.elapsed());
    QVERIFY2(asked.elapsed() <= FocusRequestWatch::kAnswerTimeMs,
             "sway took longer than a second to give the focus");
}

// Once XWayland has given Selvora the focus, a Down typed through sway reaches it: the saved entry is the
// next one. The pings through the X server, and the close after them, come after the key.
void downReachesSelvora(SwaySession& sway, Fixture& f, RunningProgram& run) {
    QTRY_VERIFY_WITH_TIMEOUT(run.x().hasFocus(run.window()), kWaitMs);
    QVERIFY2(sway.type({QStringLiteral("-k"), QStringLiteral("Down")}), qPrintable(sway.lastError()));
    QVERIFY2(run.roundTrip(), run.diagnostics().constData());
    QVERIFY2(run.closeCleanly(), run.diagnostics().constData());
    QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_file_no")), QStringLiteral("3"));
}

// The program's log, through XWayland: shown with a click sent to the window (sway has no pointer device to
// move), then read as often as asked, all of it selected with the keyboard and pasted.
bool showLog(RunningProgram& run) {
    return run.x().sendClick(run.window(), kLogButton);
}
QString logOf(SwaySession& sway, RunningProgram& run) {
    if (!run.x().sendClick(run.window(), kLogView) ||
        !sway.type({QStringLiteral("-M"), QStringLiteral("ctrl"), QStringLiteral("-k"), QStringLiteral("a"),
                    QStringLiteral("-m"), QStringLiteral("ctrl")}))
        return {};
    return selectedText(sway.display());
}

// The log's lines once it holds `line`, Selvora given the focus by sway's own command to show it. The last
// line may come without a line break after it.
void readLogUntil(SwaySession& sway, RunningProgram& run, const QString& line, QStringList& lines) {
    QVERIFY2(sway.command(QStringLiteral("[pid=%1] focus").arg(run.pid())), qPrintable(sway.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(run.x().hasFocus(run.window()), kWaitMs);
    QVERIFY2(showLog(run), qPrintable(run.x().lastError()));
    // The view takes a moment to show.
    QString log;
    QTRY_VERIFY2_WITH_TIMEOUT((lines = (log = logOf(sway, run)).split(u'\n')).contains(line),
                              qPrintable(sway.lastError() + log), kWaitMs);
}

} // namespace

Q_DECLARE_METATYPE(XDisplayStandIn::Kind)

class TestRealProgramWayland : public QObject {
    Q_OBJECT

    std::unique_ptr<SwaySession> m_sway;

  private slots:
    void initTestCase() {
        m_sway = std::make_unique<SwaySession>();
        QVERIFY2(m_sway->isRunning(), qPrintable(m_sway->errorText()));
    }

    // DISPLAY names an X server that is not there or will not have the program: it runs on Wayland, as a
    // window of sway's own that takes the keys typed to it. Asked for Wayland, it runs there without ever
    // knocking at the X server's door.
    void runsOnWayland_data() {
        QTest::addColumn<QString>("qtPlatform");
        QTest::addColumn<XDisplayStandIn::Kind>("xServer");
        QTest::addColumn<bool>("asksX");
        QTest::newRow("no X server") << QString() << XDisplayStandIn::Kind::Absent << false;
        QTest::newRow("an X server that refuses") << QString() << XDisplayStandIn::Kind::Refusing << true;
        QTest::newRow("Wayland asked for")
            << QStringLiteral("wayland") << XDisplayStandIn::Kind::Refusing << false;
    }
    void runsOnWayland() {
        QFETCH(QString, qtPlatform);
        QFETCH(XDisplayStandIn::Kind, xServer);
        QFETCH(bool, asksX);
        Fixture f(*m_sway);
        if (QTest::currentTestFailed()) return;
        const XDisplayStandIn x(xServer);
        QVERIFY(!x.display().isEmpty());
        f.program.setEnvironmentAdjustment([&](QProcessEnvironment environment) {
            environment.insert(QStringLiteral("DISPLAY"), x.display());
            if (!qtPlatform.isEmpty()) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), qtPlatform);
            return f.bus.environment(environment);
        });

        auto run = f.start();
        QVERIFY2(run->isRunning(), run->diagnostics().constData());
        const auto nativeAndFocused = [&] {
            const QJsonObject window = m_sway->windowOf(run->pid());
            return window.value(QStringLiteral("shell")) == QStringLiteral("xdg_shell") &&
                   window.value(QStringLiteral("app")) == QStringLiteral("selvora") &&
                   window.value(QStringLiteral("focused")).toBool();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(nativeAndFocused(), run->diagnostics().constData(), kWaitMs);
        QTRY_VERIFY2_WITH_TIMEOUT(f.takesKeys(), run->diagnostics().constData(), kWaitMs);
        QVERIFY2(m_sway->type({QStringLiteral("-k"), QStringLiteral("Down")}),
                 qPrintable(m_sway->lastError()));
        // The close goes to the program after the key, on the same connection.
        QVERIFY2(m_sway->command(QStringLiteral("[pid=%1] kill").arg(run->pid())),
                 qPrintable(m_sway->lastError()));
        QVERIFY2(run->waitForExit(), run->diagnostics().constData());
        QVERIFY2(run->exitedWith(0), run->diagnostics().constData());
        QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_file_no")), QStringLiteral("3"));
        // The stand-in takes connections only while the event loop runs, which the waits above let it.
        QCOMPARE(x.connections() > 0, asksX);
    }

    // A player (foot, a Wayland window) has the focus, and a second start asks for Selvora, which runs
    // through XWayland. With sway's default the request only marks the window: the log says so once, naming
    // sway. Told to let it through, sway gives Selvora the focus within a second, and a Down reaches it.
    void secondStartOverAWaylandWindow_data() {
        QTest::addColumn<QString>("activation");
        QTest::addColumn<bool>("focused");
        QTest::newRow("sway's default") << QStringLiteral("urgent") << false;
        QTest::newRow("focus_on_window_activation focus") << QStringLiteral("focus") << true;
    }
    void secondStartOverAWaylandWindow() {
        QFETCH(QString, activation);
        QFETCH(bool, focused);
        Fixture f(*m_sway);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(m_sway->command(QStringLiteral("focus_on_window_activation ") + activation),
                 qPrintable(m_sway->lastError()));
        std::unique_ptr<RunningProgram> run;
        startBehindThePlayer(*m_sway, f, run);
        if (QTest::currentTestFailed()) return;

        QElapsedTimer sinceAsked;
        f.secondStart(sinceAsked);
        if (QTest::currentTestFailed()) return;
        if (focused) {
            focusBackWithinASecond(*m_sway, *run, sinceAsked);
            if (QTest::currentTestFailed()) return;
            downReachesSelvora(*m_sway, f, *run);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(selvoraIs(*m_sway, *run, QStringLiteral("urgent")), kWaitMs);
        // Through the time Selvora gives the window system, with some to spare for the request's way to it,
        // the focus never comes.
        while (sinceAsked.elapsed() < FocusRequestWatch::kAnswerTimeMs + kSpareMs) {
            QVERIFY(!selvoraIs(*m_sway, *run, QStringLiteral("focused")));
            QTest::qWait(kPollMs);
        }
        QVERIFY(isPlayerFocused(*m_sway));
        const QString focusNotGiven = QStringLiteral("Focus not given by : sway, Wayland through XWayland");
        QStringList lines;
        readLogUntil(*m_sway, *run, focusNotGiven, lines);
        if (QTest::currentTestFailed()) return;
        // The session bus has no desktop portal, so the log also says how the Home key can still reach
        // Selvora.
        QCOMPARE(lines.count(focusNotGiven), 1);
        QCOMPARE(lines.count(kAskForAShortcut), 1);
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
    }

    // The desktop's portal offers global shortcuts: Selvora binds its Home key there after its first frame,
    // and a press over the player (a Wayland window, whose keys no X grab hears) brings it forward, as a
    // second start does. A binding the person declined leaves the line in the log that says how else the
    // key can reach Selvora. (That a kept binding is not asked for again is shown on the portal alone.)
    void homeKeyThroughTheDesktopPortal_data() {
        QTest::addColumn<DesktopPortal::Binding>("binding");
        QTest::newRow("bound") << DesktopPortal::Binding::Accept;
        QTest::newRow("declined") << DesktopPortal::Binding::Refuse;
    }
    void homeKeyThroughTheDesktopPortal() {
        QFETCH(DesktopPortal::Binding, binding);
        Fixture f(*m_sway);
        if (QTest::currentTestFailed()) return;
        DesktopPortal portal(f.bus, binding);
        QVERIFY2(portal.isRunning(), qPrintable(portal.errorText()));
        f.program.setEnvironmentAdjustment(
            [&](const QProcessEnvironment& environment) { return f.bus.environment(environment); });
        QVERIFY2(m_sway->command(QStringLiteral("focus_on_window_activation focus")),
                 qPrintable(m_sway->lastError()));
        std::unique_ptr<RunningProgram> run;
        startBehindThePlayer(*m_sway, f, run);
        if (QTest::currentTestFailed()) return;
        QTRY_COMPARE_WITH_TIMEOUT(portal.bindCount(), 1, kWaitMs);

        if (binding == DesktopPortal::Binding::Refuse) {
            QCOMPARE(portal.press(kShortcut), 0);
            QStringList lines;
            readLogUntil(*m_sway, *run, kAskForAShortcut, lines);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(lines.count(kAskForAShortcut), 1);
            QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
            return;
        }
        QElapsedTimer sincePressed;
        QCOMPARE(portal.press(kShortcut), 1);
        sincePressed.start();
        focusBackWithinASecond(*m_sway, *run, sincePressed);
        if (QTest::currentTestFailed()) return;
        downReachesSelvora(*m_sway, f, *run);
    }

    // The players of a case go with it, and sway's default comes back.
    void cleanup() {
        m_sway->command(QStringLiteral("[app_id=\"^%1$\"] kill").arg(kPlayer));
        m_sway->command(QStringLiteral("focus_on_window_activation urgent"));
    }
};

QTEST_GUILESS_MAIN(TestRealProgramWayland)
#include "tst_RealProgramWayland.moc"
