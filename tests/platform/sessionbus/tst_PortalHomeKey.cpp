// The Home key asked of the desktop's portal: the real xdg-desktop-portal on a session bus of the test's own,
// with the tests' backend in the desktop's place.

#include "DesktopPortal.h"
#include "PrivateSessionBus.h"
#include "platform/sessionbus/PortalHomeKey.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// What goes through the bus and two other processes may take a while on a loaded machine.
constexpr int kWaitMs = 10000;
const QString kReport = QStringLiteral("Home key needs a desktop shortcut running selvora : Wayland");

// One run of the program's: the Home key on its own connection, and what it said in the log.
struct Run {
    Run(PrivateSessionBus& bus, const QString& connection)
        : key(bus.connect(connection), QStringLiteral("Home"), QString(), QStringLiteral("Wayland"),
              [this](const QString& line) { log.append(line); }) {}

    PortalHomeKey key;
    QStringList log;
    QSignalSpy bound{&key, &PortalHomeKey::bound};
    QSignalSpy pressed{&key, &PortalHomeKey::pressed};
};

} // namespace

class TestPortalHomeKey : public QObject {
    Q_OBJECT

  private slots:
    // The first run binds the shortcut, a later one finds it bound and asks the person nothing; in each, a
    // press of the shortcut reaches the run, once.
    void bindsOnceAndHearsThePress() {
        PrivateSessionBus bus;
        DesktopPortal portal(bus);
        QVERIFY2(portal.isRunning(), qPrintable(portal.errorText()));
        for (const QString& connection : {QStringLiteral("first run"), QStringLiteral("later run")}) {
            auto run = std::make_unique<Run>(bus, connection);
            QTRY_COMPARE_WITH_TIMEOUT(run->bound.size(), 1, kWaitMs);
            QCOMPARE(portal.bindCount(), 1);
            QCOMPARE(portal.press(QString::fromLatin1(PortalHomeKey::kShortcutId)), 1);
            QTRY_COMPARE_WITH_TIMEOUT(run->pressed.size(), 1, kWaitMs);
            QCOMPARE(run->log, QStringList());
            run.reset();
            // The portal ends the run's session with its connection.
            QDBusConnection::disconnectFromBus(connection);
            QTRY_COMPARE_WITH_TIMEOUT(portal.sessions(), 0, kWaitMs);
        }
        QVERIFY2(portal.isRunning(), qPrintable(portal.errorText()));
    }

    // Without the shortcut the log says once how the key can still reach Selvora: when the person declines,
    // when the desktop answers yes but binds nothing (Plasma 5.27 leaves it to its settings), and when there
    // is no portal at all.
    void withoutTheShortcutTheLogSaysSo_data() {
        QTest::addColumn<bool>("portalRuns");
        QTest::addColumn<DesktopPortal::Binding>("binding");
        QTest::newRow("declined") << true << DesktopPortal::Binding::Refuse;
        QTest::newRow("nothing bound") << true << DesktopPortal::Binding::LeaveToSettings;
        QTest::newRow("no portal") << false << DesktopPortal::Binding::Accept;
    }
    void withoutTheShortcutTheLogSaysSo() {
        QFETCH(bool, portalRuns);
        QFETCH(DesktopPortal::Binding, binding);
        PrivateSessionBus bus;
        QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
        std::unique_ptr<DesktopPortal> portal;
        if (portalRuns) {
            portal = std::make_unique<DesktopPortal>(bus, binding);
            QVERIFY2(portal->isRunning(), qPrintable(portal->errorText()));
        }
        Run run(bus, QStringLiteral("program"));
        QTRY_COMPARE_WITH_TIMEOUT(run.log, QStringList{kReport}, kWaitMs);
        QCOMPARE(run.bound.size(), 0);
        if (portal) QCOMPARE(portal->bindCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestPortalHomeKey)
#include "tst_PortalHomeKey.moc"
