// The real program on the compositors of GNOME (mutter) and KDE Plasma (KWin), through XWayland as on those
// desktops: while a Wayland window, the player, has the focus, Selvora asked to come forward gets the focus
// back within the second it gives the window system, and the keys reach it.

#include "CompositorSession.h"
#include "KWinSession.h"
#include "MutterSession.h"
#include "NineFilesFixture.h"
#include "WaylandPlayer.h"
#include "platform/window/FocusRequestWatch.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

namespace {

constexpr int kWaitMs = 20000;
const QString kLog = QStringLiteral("Log");

using Fixture = NineFilesFixture;

using StartDesktop = std::unique_ptr<CompositorSession> (*)();
template <class Session> std::unique_ptr<CompositorSession> startDesktop() {
    return std::make_unique<Session>();
}

// One way of asking the running copy to come forward; `asked` starts once the request is on its way.
using AskForward = void (*)(Fixture& f, QElapsedTimer& asked);

// A second start hands the request to the running copy and ends.
void secondStart(Fixture& f, QElapsedTimer& asked) {
    auto second = f.start();
    QVERIFY2(second->waitForExit(), second->diagnostics().constData());
    QVERIFY2(second->exitedWith(0), second->diagnostics().constData());
    // It asks on its way out: the time counts from its end.
    asked.start();
}

} // namespace

Q_DECLARE_METATYPE(StartDesktop)
Q_DECLARE_METATYPE(AskForward)

class TestRealProgramWaylandDesktops : public QObject {
    Q_OBJECT

  private slots:
    void comesForwardOverAWaylandWindow_data() {
        QTest::addColumn<StartDesktop>("startDesktopSession");
        QTest::addColumn<AskForward>("ask");
        const QList<std::pair<const char*, StartDesktop>> desktops = {
            {"GNOME (mutter)", &startDesktop<MutterSession>}, {"KDE (KWin)", &startDesktop<KWinSession>}};
        const QList<std::pair<const char*, AskForward>> askings = {{"second start", &secondStart}};
        for (const auto& [desktop, start] : desktops)
            for (const auto& [asking, ask] : askings)
                QTest::addRow("%s, %s", desktop, asking) << start << ask;
    }
    void comesForwardOverAWaylandWindow() {
        QFETCH(StartDesktop, startDesktopSession);
        QFETCH(AskForward, ask);
        const std::unique_ptr<CompositorSession> desktop = startDesktopSession();
        Fixture f(*desktop);
        if (QTest::currentTestFailed()) return;
        auto run = f.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        XClient& x = run->x();
        const std::optional<XClient::WindowId> selvora = run->window();
        QTRY_VERIFY2_WITH_TIMEOUT(x.activeWindow() == selvora, run->diagnostics().constData(), kWaitMs);

        WaylandPlayer player(*desktop);
        // The X side names no window active while the Wayland window has the focus.
        const std::optional<XClient::WindowId> none = 0;
        QTRY_VERIFY2_WITH_TIMEOUT(player.isActive() && x.activeWindow() == none,
                                  player.diagnostics().constData(), kWaitMs);

        QElapsedTimer asked;
        ask(f, asked);
        if (QTest::currentTestFailed()) return;
        QTRY_VERIFY2_WITH_TIMEOUT(x.activeWindow() == selvora, run->diagnostics().constData(), kWaitMs);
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
