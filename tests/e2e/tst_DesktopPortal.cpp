// The desktop portal the tests hand global shortcuts through: the real xdg-desktop-portal with the tests'
// own backend behind it, spoken to as a program speaks to it. It binds what it is asked or refuses it as a
// person who declines, remembers what was bound across its restarts, and a press reaches the session that
// bound the shortcut.

#include "DesktopPortal.h"
#include "GlobalShortcutsClient.h"
#include "PrivateSessionBus.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString kShortcut = QStringLiteral("bring-forward");
const QString kDescription = QStringLiteral("Bring Selvora forward");
const QString kTrigger = QStringLiteral("CTRL+ALT+S");

PortalShortcuts wanted(const QString& trigger) {
    return {
        {kShortcut,
         {{QStringLiteral("description"), kDescription}, {QStringLiteral("preferred_trigger"), trigger}}}};
}

PortalShortcuts bound(const QString& trigger) {
    return {
        {kShortcut,
         {{QStringLiteral("description"), kDescription}, {QStringLiteral("trigger_description"), trigger}}}};
}

const QStringList kPressed{QStringLiteral("Activated ") + kShortcut,
                           QStringLiteral("Deactivated ") + kShortcut};

} // namespace

class TestDesktopPortal : public QObject {
    Q_OBJECT

  private slots:
    // A program binds its shortcut, finds it listed, and hears it pressed: once, as pressed and let go, and
    // only the shortcut it bound. The frontend hands the preferred trigger on, so the backend can take it.
    void bindsListsAndPresses() {
        PrivateSessionBus bus;
        DesktopPortal portal(bus);
        QVERIFY2(portal.isRunning(), qPrintable(portal.errorText()));
        GlobalShortcutsClient program(bus.connect(QStringLiteral("program")));

        const GlobalShortcutsClient::Answer session = program.createSession();
        QVERIFY2(session.succeeded(), session.describe().constData());
        QCOMPARE(portal.sessions(), 1);
        const GlobalShortcutsClient::Answer before = program.listShortcuts();
        QVERIFY2(before.succeeded(), before.describe().constData());
        QCOMPARE(before.shortcuts(), PortalShortcuts());

        const GlobalShortcutsClient::Answer bind = program.bindShortcuts(wanted(kTrigger));
        QVERIFY2(bind.succeeded(), bind.describe().constData());
        QCOMPARE(bind.shortcuts(), bound(kTrigger));
        QCOMPARE(portal.bindCount(), 1);
        const GlobalShortcutsClient::Answer after = program.listShortcuts();
        QVERIFY2(after.succeeded(), after.describe().constData());
        QCOMPARE(after.shortcuts(), bound(kTrigger));

        QCOMPARE(portal.press(QStringLiteral("not-bound")), 0);
        QCOMPARE(portal.press(kShortcut), 1);
        QTRY_COMPARE_WITH_TIMEOUT(program.shortcutEvents(), kPressed,
                                  GlobalShortcutsClient::kAnswerTimeoutMs);
        QVERIFY2(portal.isRunning(), qPrintable(portal.errorText()));
    }

    // Two programs with the shortcut bound, as two runs of one: a press reaches both sessions, and each
    // program hears it once for its own. Which session a press is for is named in the signal: the portal may
    // send it to every program on the bus.
    void eachProgramHearsThePressForItsSession() {
        PrivateSessionBus bus;
        DesktopPortal portal(bus);
        QVERIFY2(portal.isRunning(), qPrintable(portal.errorText()));
        GlobalShortcutsClient first(bus.connect(QStringLiteral("first")));
        GlobalShortcutsClient second(bus.connect(QStringLiteral("second")));
        for (GlobalShortcutsClient* program : {&first, &second}) {
            const GlobalShortcutsClient::Answer session = program->createSession();
            QVERIFY2(session.succeeded(), session.describe().constData());
        }
        const GlobalShortcutsClient::Answer bind = first.bindShortcuts(wanted(kTrigger));
        QVERIFY2(bind.succeeded(), bind.describe().constData());
        QVERIFY(first.sessionHandle() != second.sessionHandle());

        QCOMPARE(portal.press(kShortcut), 2);
        QTRY_COMPARE_WITH_TIMEOUT(first.shortcutEvents(), kPressed, GlobalShortcutsClient::kAnswerTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(second.shortcutEvents(), kPressed, GlobalShortcutsClient::kAnswerTimeoutMs);
    }

    // A person who declines: the program hears response 1, and nothing is bound or pressed.
    void aRefusalBindsNothing() {
        PrivateSessionBus bus;
        DesktopPortal portal(bus, DesktopPortal::Binding::Refuse);
        QVERIFY2(portal.isRunning(), qPrintable(portal.errorText()));
        GlobalShortcutsClient program(bus.connect(QStringLiteral("program")));
        const GlobalShortcutsClient::Answer session = program.createSession();
        QVERIFY2(session.succeeded(), session.describe().constData());

        const GlobalShortcutsClient::Answer bind = program.bindShortcuts(wanted(kTrigger));
        QVERIFY2(bind.error.isEmpty(), bind.describe().constData());
        QCOMPARE(bind.response, 1u);
        QCOMPARE(portal.bindCount(), 1);
        const GlobalShortcutsClient::Answer list = program.listShortcuts();
        QVERIFY2(list.succeeded(), list.describe().constData());
        QCOMPARE(list.shortcuts(), PortalShortcuts());
        QCOMPARE(portal.press(kShortcut), 0);
        QVERIFY2(portal.isRunning(), qPrintable(portal.errorText()));
    }

    // What was bound stays bound for the program's next run, with the trigger it got then, through a restart
    // of the desktop's backend or a new portal on the same state; a press reaches the new run alone, since
    // the portal ends a session with the connection that made it.
    void aLaterRunFindsItsShortcutBound_data() {
        QTest::addColumn<QString>("between");
        QTest::newRow("the same portal") << QString();
        QTest::newRow("the backend restarted") << QStringLiteral("restart");
        QTest::newRow("a new portal") << QStringLiteral("new portal");
    }
    void aLaterRunFindsItsShortcutBound() {
        QFETCH(QString, between);
        QTemporaryDir state;
        QVERIFY(state.isValid());
        PrivateSessionBus bus;
        auto portal = std::make_unique<DesktopPortal>(bus, DesktopPortal::Binding::Accept,
                                                      state.filePath(QStringLiteral("bound.json")));
        QVERIFY2(portal->isRunning(), qPrintable(portal->errorText()));
        {
            GlobalShortcutsClient firstRun(bus.connect(QStringLiteral("first run")));
            const GlobalShortcutsClient::Answer session = firstRun.createSession();
            QVERIFY2(session.succeeded(), session.describe().constData());
            const GlobalShortcutsClient::Answer bind = firstRun.bindShortcuts(wanted(kTrigger));
            QVERIFY2(bind.succeeded(), bind.describe().constData());
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("first run"));
        QTRY_COMPARE_WITH_TIMEOUT(portal->sessions(), 0, GlobalShortcutsClient::kAnswerTimeoutMs);
        if (between == QLatin1String("restart")) {
            QVERIFY2(portal->restartBackend(), qPrintable(portal->errorText()));
        } else if (between == QLatin1String("new portal")) {
            portal.reset();
            portal = std::make_unique<DesktopPortal>(bus, DesktopPortal::Binding::Accept,
                                                     state.filePath(QStringLiteral("bound.json")));
            QVERIFY2(portal->isRunning(), qPrintable(portal->errorText()));
        }

        GlobalShortcutsClient laterRun(bus.connect(QStringLiteral("later run")));
        const GlobalShortcutsClient::Answer session = laterRun.createSession();
        QVERIFY2(session.succeeded(), session.describe().constData());
        const GlobalShortcutsClient::Answer list = laterRun.listShortcuts();
        QVERIFY2(list.succeeded(), list.describe().constData());
        QCOMPARE(list.shortcuts(), bound(kTrigger));
        // Bound again with another preference, it keeps the trigger the person had.
        const GlobalShortcutsClient::Answer again =
            laterRun.bindShortcuts(wanted(QStringLiteral("CTRL+F12")));
        QVERIFY2(again.succeeded(), again.describe().constData());
        QCOMPARE(again.shortcuts(), bound(kTrigger));

        QCOMPARE(portal->press(kShortcut), 1);
        QTRY_COMPARE_WITH_TIMEOUT(laterRun.shortcutEvents(), kPressed,
                                  GlobalShortcutsClient::kAnswerTimeoutMs);
        QVERIFY2(portal->isRunning(), qPrintable(portal->errorText()));
    }
};

QTEST_GUILESS_MAIN(TestDesktopPortal)
#include "tst_DesktopPortal.moc"
