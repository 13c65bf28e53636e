// The real program on the compositors of GNOME (mutter) and KDE Plasma (KWin), through XWayland as on those
// desktops: while a Wayland window, the player, has the focus, Selvora asked to come forward — by a second
// start, or by the Home key it bound at the desktop's portal — gets the focus back within the second it
// gives the window system, and the keys reach it.

#include "CompositorSession.h"
#include "DesktopPortal.h"
#include "KWinSession.h"
#include "MutterSession.h"
#include "NineFilesFixture.h"
#include "WaylandPlayer.h"
#include "platform/window/FocusRequestWatch.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>
#include <optional>

namespace {

constexpr int kWaitMs = 20000;
const QString kLog = QStringLiteral("Log");

using Fixture = NineFilesFixture;

using StartDesktop = std::unique_ptr<CompositorSession> (*)();
template <class Session> std::unique_ptr<CompositorSession> startDesktop() {
    return std::make_unique<Session>();
}

const QString kShortcut = QStringLiteral("bring-forward");

// How the running copy is asked to come forward.
enum class Asking { SecondStart, HomeThroughThePortal };

// The desktop hands the press of the shortcut Selvora bound to the running copy.
void pressHome(DesktopPortal& portal, QElapsedTimer& asked) {
    QCOMPARE(portal.press(kShortcut), 1);
    asked.start();
}

} // namespace

Q_DECLARE_METATYPE(StartDesktop)
Q_DECLARE_METATYPE(Asking)

class TestRealProgramWaylandDesktops : public QObject {
    Q_OBJECT

  private slots:
    void comesForwardOverAWaylandWindow_data() {
        QTest::addColumn<StartDesktop>("startDesktopSession");
        QTest::addColumn<Asking>("asking");
        const QList<std::pair<const char*, StartDesktop>> desktops = {
            {"GNOME (mutter)", &startDesktop<MutterSession>}, {"KDE (KWin)", &startDesktop<KWinSession>}};
        const QList<std::pair<const char*, Asking>> askings = {
            {"second start", Asking::SecondStart}, {"Home through the portal", Asking::HomeThroughThePortal}};
        for (const auto& [desktop, start] : desktops)
            for (const auto& [name, asking] : askings)
                QTest::addRow("%s, %s", desktop, name) << start << asking;
    }
    void comesForwardOverAWaylandWindow() {
        QFETCH(StartDesktop, startDesktopSession);
        QFETCH(Asking, asking);
        const std::unique_ptr<CompositorSession> desktop = startDesktopSession();
        Fixture f(*desktop);
        if (QTest::currentTestFailed()) return;
        // The portal is on the program's session bus from its start: it binds the Home key after its first
        // frame.
        PrivateSessionBus bus;
        std::optional<DesktopPortal> portal;
        if (asking == Asking::HomeThroughThePortal) {
            portal.emplace(bus);
            QVERIFY2(portal->isRunning(), qPrintable(portal->errorText()));
            f.program.setEnvironmentAdjustment(
                [&](const QProcessEnvironment& environment) { return bus.environment(environment); });
        }
        auto run = f.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        XClient& x = run->x();
        const std::optional<XClient::WindowId> selvora = run->window();
        QTRY_VERIFY2_WITH_TIMEOUT(x.activeWindow() == selvora, run->diagnostics().constData(), kWaitMs);
        if (portal) QTRY_COMPARE_WITH_TIMEOUT(portal->bindCount(), 1, kWaitMs);

        WaylandPlayer player(*desktop);
        // The X side names no window active while the Wayland window has the focus.
        const std::optional<XClient::WindowId> none = 0;
        QTRY_VERIFY2_WITH_TIMEOUT(player.isActive() && x.activeWindow() == none,
                                  player.diagnostics().constData(), kWaitMs);

        QElapsedTimer asked;
        if (portal)
            pressHome(*portal, asked);
        else
            f.secondStart(asked);
        if (QTest::currentTestFailed()) return;
        // Looked at every 10 ms, finer than QTRY's steps, for the time it took.
        QVERIFY2(QTest::qWaitFor([&] { return x.activeWindow() == selvora; }, kWaitMs),
                 run->diagnostics().constData());
        const qint64 focusBackMs = asked.elapsed();
        qInfo("focus back after %lld ms", focusBackMs);
        QVERIFY2(focusBackMs <= FocusRequestWatch::kAnswerTimeMs,
                 "the compositor took longer than a second to give the focus");
        QTRY_VERIFY2_WITH_TIMEOUT(!player.isActive(), player.diagnostics().constData(), kWaitMs);

        // XWayland hands the key to the window with the X focus, which follows once the compositor chose it.
        QTRY_VERIFY_WITH_TIMEOUT(x.hasFocus(run->window()), kWaitMs);
        QVERIFY2(x.key(QStringLiteral("Down")), qPrintable(x.lastError()));
        // The pings through the X server, and the close after them, come after the key.
        QVERIFY2(run->roundTrip(), run->diagnostics().constData());
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_file_no")), QString::number(Fixture::kStartEntry + 1));
    }
};

QTEST_GUILESS_MAIN(TestRealProgramWaylandDesktops)
#include "tst_RealProgramWaylandDesktops.moc"
