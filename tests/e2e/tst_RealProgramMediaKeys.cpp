// Media keys and the remote control on the real program. Desktops keep the media keys from the windows and
// hand them on over the session bus: here the program runs on a session bus of the test's own, where the test
// plays the desktop, calling the program's MPRIS player and standing in for the settings daemon. Without a
// bus the program runs on the window's keys alone. Last, the remote's keymap, from a button to the command it
// reaches.

#include "ForeignWindow.h"
#include "PrivateSessionBus.h"
#include "RealProgramFixture.h"
#include "RemoteKeymap.h"
#include "XvfbSession.h"
#include "core/input/DesktopMediaKeys.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QTest>

#include <memory>
#include <tuple>
#include <utility>

namespace {

const QString kPlayerName = QStringLiteral("org.mpris.MediaPlayer2.selvora");
const QString kPlayerPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kDaemonPath = QStringLiteral("/org/gnome/SettingsDaemon/MediaKeys");
const QString kDaemonInterface = QStringLiteral("org.gnome.SettingsDaemon.MediaKeys");
const QString kDeleteDialogTitle = QStringLiteral("Selvora Folder Delete");
// What goes through the bus and the window system together may take a while on a loaded machine.
constexpr int kBusWaitMs = 10000;
// Slot 2 lists "..", then f01.mp4 … f20.mp4.
constexpr int kSlot2Entries = 21;
// The log button and the log view, as the window lays them out.
const QPoint kLogButton(1710, 28);
const QPoint kLogView(1297, 54);

// The ten slot folders, files in slot 2, and a settings file that starts on a given slot and entry; every
// other slot remembers its first entry.
class Fixture : public RealProgramFixture {
  public:
    Fixture(const DisplaySession& display, int slot, int fileNo) : RealProgramFixture(display) {
        VERIFY_FIXTURE(*this);
        for (int n = 1; n < kSlot2Entries; ++n)
            tree.file("slot2/f" + QByteArray::number(n).rightJustified(2, '0') + ".mp4");
        StartSettings settings = startSettings(slot, fileNo);
        settings.extensions(".mp4");
        for (int s = 1; s <= kSlots; ++s)
            settings.slotEntry(s, 1);
        QVERIFY(writeSettings(settings));
    }

    QString saved(const char* key) const { return iniValue(QStringLiteral("Log"), QLatin1String(key)); }
};

// A call of the player's as a GLib program makes it, as the desktops' daemons are; true when it was answered.
bool gdbusCall(const PrivateSessionBus& bus, const QString& destination, const QString& method,
               QByteArray* output) {
    QProcess gdbus;
    gdbus.setStandardInputFile(QProcess::nullDevice());
    gdbus.start(QStringLiteral("gdbus"),
                {QStringLiteral("call"), QStringLiteral("--address"), bus.address(), QStringLiteral("--dest"),
                 destination, QStringLiteral("--object-path"), kPlayerPath, QStringLiteral("--method"),
                 method});
    if (!gdbus.waitForStarted()) {
        *output = "gdbus is missing (package libglib2.0-bin)";
        return false;
    }
    gdbus.waitForFinished();
    *output = gdbus.readAllStandardOutput() + gdbus.readAllStandardError();
    return gdbus.exitStatus() == QProcess::NormalExit && gdbus.exitCode() == 0;
}

// The player's playback status, read from the program's own connection. The program answers in its window's
// thread, after everything that reached it earlier: the read doubles as a round trip.
QString playbackStatus(QDBusConnection& bus, const QString& program) {
    QDBusMessage get =
        QDBusMessage::createMethodCall(program, kPlayerPath, kPropertiesInterface, QStringLiteral("Get"));
    get << kPlayerInterface << QStringLiteral("PlaybackStatus");
    const QDBusMessage reply = bus.call(get);
    return reply.type() == QDBusMessage::ReplyMessage
               ? reply.arguments().value(0).value<QDBusVariant>().variant().toString()
               : reply.errorMessage();
}

QDBusMessage playerCall(const QString& program, const QString& method) {
    return QDBusMessage::createMethodCall(program, kPlayerPath, kPlayerInterface, method);
}

// The program on a session bus of the test's, where the test plays the desktop: its connection calls the
// player, and it may stand in for the settings daemon before the program starts.
class BusRun {
  public:
    BusRun(const DisplaySession& display, int slot, int fileNo) : fixture(display, slot, fileNo) {
        QVERIFY2(bus.isRunning(), qPrintable(bus.errorText()));
        fixture.program.setEnvironmentAdjustment(
            [this](const QProcessEnvironment& env) { return bus.environment(env); });
    }

    // Starts the program and makes its window the active one; then waits for the player's name, unless told
    // not to.
    void start(bool awaitPlayer = true) {
        run = fixture.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QVERIFY2(run->pressKeys({}), run->diagnostics().constData());
        if (!awaitPlayer) return;
        QTRY_VERIFY2_WITH_TIMEOUT(!ownerOf(desktop, kPlayerName).isEmpty(), "the player's name did not come",
                                  kBusWaitMs);
        program = ownerOf(desktop, kPlayerName);
    }

    PrivateSessionBus bus;
    Fixture fixture;
    QDBusConnection desktop = bus.connect(QStringLiteral("desktop"));
    std::unique_ptr<RunningProgram> run;
    // The program's connection, by its unique name.
    QString program;
};

} // namespace

// Keeps the messages of a signal the test listens to.
class SignalRecorder : public QObject {
    Q_OBJECT
  public:
    QList<QDBusMessage> messages;
    // The playback statuses announced, in order.
    QStringList playbackStatuses() const {
        QStringList statuses;
        for (const QDBusMessage& m : messages) {
            const QVariantMap changed = qdbus_cast<QVariantMap>(m.arguments().value(1));
            if (m.arguments().value(0).toString() == kPlayerInterface &&
                changed.contains(QStringLiteral("PlaybackStatus")))
                statuses.append(changed.value(QStringLiteral("PlaybackStatus")).toString());
        }
        return statuses;
    }

  public slots:
    void record(const QDBusMessage& message) { messages.append(message); }
};

// The settings daemon's media-key object as GNOME's and Cinnamon's daemons serve it. It records who grabs and
// releases the keys; the test sends the key signal itself.
class FakeSettingsDaemon : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SettingsDaemon.MediaKeys")
  public:
    // The calls that came from that sender: "Grab <application> <time>" and "Release <application>".
    QStringList callsFrom(const QString& sender) const {
        QStringList calls;
        for (const auto& [from, call] : m_calls)
            if (from == sender) calls.append(call);
        return calls;
    }

  public slots:
    Q_SCRIPTABLE void GrabMediaPlayerKeys(const QString& application, uint time) {
        m_calls.append({message().service(), QStringLiteral("Grab %1 %2").arg(application).arg(time)});
    }
    Q_SCRIPTABLE void ReleaseMediaPlayerKeys(const QString& application) {
        m_calls.append({message().service(), QStringLiteral("Release %1").arg(application)});
    }

  private:
    QList<std::pair<QString, QString>> m_calls;
};

class TestRealProgramMediaKeys : public QObject {
    Q_OBJECT

    std::unique_ptr<DisplaySession> m_screen;

  private slots:
    void initTestCase() {
        m_screen = std::make_unique<XvfbSession>();
        QVERIFY2(m_screen->isRunning(), qPrintable(m_screen->errorText()));
    }

    // A desktop's Next and Previous, called as its daemon calls them, step the slot as the keys do: once per
    // call, and not past the ends.
    void nextAndPreviousStepTheSlot_data() {
        QTest::addColumn<int>("startSlot");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("expectedSlot");
        QTest::newRow("Next") << 2 << QStringList{QStringLiteral("Next")} << 3;
        QTest::newRow("Previous") << 2 << QStringList{QStringLiteral("Previous")} << 1;
        QTest::newRow("Next, Next, Previous")
            << 2 << QStringList{QStringLiteral("Next"), QStringLiteral("Next"), QStringLiteral("Previous")}
            << 3;
        QTest::newRow("Next at slot 10") << 10 << QStringList{QStringLiteral("Next")} << 10;
        QTest::newRow("Previous at slot 1") << 1 << QStringList{QStringLiteral("Previous")} << 1;
    }
    void nextAndPreviousStepTheSlot() {
        QFETCH(int, startSlot);
        QFETCH(QStringList, calls);
        QFETCH(int, expectedSlot);
        BusRun s(*m_screen, startSlot, 1);
        if (QTest::currentTestFailed()) return;
        s.start();
        if (QTest::currentTestFailed()) return;
        for (const QString& call : calls) {
            QByteArray output;
            QVERIFY2(gdbusCall(s.bus, kPlayerName, kPlayerInterface + QLatin1Char('.') + call, &output),
                     output.constData());
            QCOMPARE(output.trimmed(), QByteArray("()"));
        }
        QVERIFY2(s.run->closeCleanly(), s.run->diagnostics().constData());
        QCOMPARE(s.fixture.saved("cur_folder_no"), QString::number(expectedSlot));
        QCOMPARE(s.fixture.saved("cur_folder"), s.fixture.slotFolder(expectedSlot));
    }

    // What the desktops read: a player that goes to the next and previous track and can do nothing else, so
    // that it gets the keys and shows no media card.
    void playerProperties() {
        BusRun s(*m_screen, 2, 1);
        if (QTest::currentTestFailed()) return;
        s.start();
        if (QTest::currentTestFailed()) return;

        const QList<std::tuple<QString, QString, QVariant>> expected = {
            {kRootInterface, QStringLiteral("CanQuit"), false},
            {kRootInterface, QStringLiteral("CanRaise"), false},
            {kRootInterface, QStringLiteral("HasTrackList"), false},
            {kRootInterface, QStringLiteral("Identity"), QStringLiteral("Selvora")},
            // The installed desktop entry, selvora.desktop, whose name and icon the desktop shows for it.
            {kRootInterface, QStringLiteral("DesktopEntry"), QStringLiteral("selvora")},
            {kRootInterface, QStringLiteral("SupportedUriSchemes"), QStringList()},
            {kRootInterface, QStringLiteral("SupportedMimeTypes"), QStringList()},
            {kPlayerInterface, QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")},
            {kPlayerInterface, QStringLiteral("Rate"), 1.0},
            {kPlayerInterface, QStringLiteral("MinimumRate"), 1.0},
            {kPlayerInterface, QStringLiteral("MaximumRate"), 1.0},
            {kPlayerInterface, QStringLiteral("Volume"), 1.0},
            {kPlayerInterface, QStringLiteral("Position"), qlonglong(0)},
            {kPlayerInterface, QStringLiteral("CanGoNext"), true},
            {kPlayerInterface, QStringLiteral("CanGoPrevious"), true},
            {kPlayerInterface, QStringLiteral("CanPlay"), false},
            {kPlayerInterface, QStringLiteral("CanPause"), false},
            {kPlayerInterface, QStringLiteral("CanSeek"), false},
            {kPlayerInterface, QStringLiteral("CanControl"), true},
        };
        QHash<QString, QVariantMap> all;
        for (const QString& interface : {kRootInterface, kPlayerInterface}) {
            QDBusMessage getAll = QDBusMessage::createMethodCall(
                kPlayerName, kPlayerPath, kPropertiesInterface, QStringLiteral("GetAll"));
            getAll << interface;
            const QDBusMessage reply = s.desktop.call(getAll);
            QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
            all.insert(interface, qdbus_cast<QVariantMap>(reply.arguments().value(0)));
        }
        for (const auto& [interface, name, value] : expected) {
            const QVariant got = all.value(interface).value(name);
            QVERIFY2(
                got.metaType() == value.metaType(),
                qPrintable(QStringLiteral("%1 has the type %2").arg(name, QLatin1String(got.typeName()))));
            QVERIFY2(got == value, qPrintable(QStringLiteral("%1 is %2").arg(name, got.toString())));
        }
        // Metadata: no track, so an empty map, of the type MPRIS gives it.
        const QDBusArgument metadata =
            all.value(kPlayerInterface).value(QStringLiteral("Metadata")).value<QDBusArgument>();
        QCOMPARE(metadata.currentSignature(), QStringLiteral("a{sv}"));
        QVERIFY(qdbus_cast<QVariantMap>(metadata).isEmpty());
        QCOMPARE(all.value(kRootInterface).size() + all.value(kPlayerInterface).size(), expected.size() + 1);

        QVERIFY2(s.run->closeCleanly(), s.run->diagnostics().constData());
    }

    // The player answers only while the window is the active one: when another program's window or one of
    // Selvora's own dialogs is active, the name goes and the status says so, and a call that still comes
    // does nothing. Back in the window, the player comes back.
    void answersOnlyWhileActive_data() {
        QTest::addColumn<bool>("ownDialog");
        QTest::newRow("another program's window") << false;
        QTest::newRow("Selvora's delete dialog") << true;
    }
    void answersOnlyWhileActive() {
        QFETCH(bool, ownDialog);
        BusRun s(*m_screen, 2, 5);
        if (QTest::currentTestFailed()) return;
        s.start();
        if (QTest::currentTestFailed()) return;
        QDBusConnection& desktop = s.desktop;
        RunningProgram* run = s.run.get();
        const QString program = s.program;
        SignalRecorder changes;
        QVERIFY(desktop.connect(program, kPlayerPath, kPropertiesInterface,
                                QStringLiteral("PropertiesChanged"), &changes, SLOT(record(QDBusMessage))));

        ForeignWindow other(m_screen->display());
        XClient::WindowId dialog = 0;
        if (ownDialog) {
            QVERIFY2(run->pressKeys({QStringLiteral("Delete")}), run->diagnostics().constData());
            dialog = run->waitForOtherWindow(kDeleteDialogTitle);
            QVERIFY2(dialog, run->diagnostics().constData());
        } else {
            QVERIFY2(other.takeFocus(), qPrintable(other.lastError()));
        }
        QTRY_VERIFY2_WITH_TIMEOUT(ownerOf(desktop, kPlayerName).isEmpty(), "the name stayed", kBusWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(changes.playbackStatuses(), QStringList{QStringLiteral("Stopped")},
                                  kBusWaitMs);
        for (const QString& method :
             {QStringLiteral("Next"), QStringLiteral("Next"), QStringLiteral("Previous")}) {
            const QDBusMessage reply = desktop.call(playerCall(program, method));
            QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        }
        QCOMPARE(playbackStatus(desktop, program), QStringLiteral("Stopped"));

        if (ownDialog) {
            QVERIFY2(run->pressKeysIn(dialog, {QStringLiteral("Escape")}), run->diagnostics().constData());
            QTRY_VERIFY2_WITH_TIMEOUT(!run->x().isShown(dialog), "the dialog is still shown", kBusWaitMs);
        }
        QVERIFY2(run->pressKeys({}), run->diagnostics().constData());
        QTRY_COMPARE_WITH_TIMEOUT(ownerOf(desktop, kPlayerName), program, kBusWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(changes.playbackStatuses(),
                                  (QStringList{QStringLiteral("Stopped"), QStringLiteral("Playing")}),
                                  kBusWaitMs);
        const QDBusMessage reply = desktop.call(playerCall(kPlayerName, QStringLiteral("Next")));
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        QCOMPARE(s.fixture.saved("cur_folder_no"), QStringLiteral("3"));
        QCOMPARE(s.fixture.saved("folder2_no"), QStringLiteral("5"));
        QVERIFY(QFileInfo::exists(s.fixture.tree.filePath(QStringLiteral("slot2/f04.mp4"))));
    }

    // Someone else holds the player's name: Selvora takes the instance name MPRIS sets aside
    // for that case, and answers there.
    void instanceNameWhenTheNameIsTaken() {
        BusRun s(*m_screen, 2, 1);
        if (QTest::currentTestFailed()) return;
        QVERIFY(s.desktop.registerService(kPlayerName));
        s.start(false);
        if (QTest::currentTestFailed()) return;
        const QString instance = kPlayerName + QStringLiteral(".instance") + QString::number(s.run->pid());
        QTRY_VERIFY2_WITH_TIMEOUT(!ownerOf(s.desktop, instance).isEmpty(),
                                  qPrintable(instance + " did not come"), kBusWaitMs);
        QCOMPARE(ownerOf(s.desktop, kPlayerName), s.desktop.baseService());
        QByteArray output;
        QVERIFY2(gdbusCall(s.bus, instance, kPlayerInterface + QStringLiteral(".Next"), &output),
                 output.constData());
        QVERIFY2(s.run->closeCleanly(), s.run->diagnostics().constData());
        QCOMPARE(s.fixture.saved("cur_folder_no"), QStringLiteral("3"));
    }

    // The settings daemon's older interface, which Cinnamon serves before MPRIS: Selvora grabs the keys while
    // its window is active and releases them when it is not; the daemon's signal for "selvora" steps the
    // slot once, whatever bus names the daemon answers to, and nothing else does.
    void settingsDaemonKeys_data() {
        QTest::addColumn<QStringList>("daemonNames");
        QTest::newRow("GNOME's daemon") << QStringList{QStringLiteral("org.gnome.SettingsDaemon.MediaKeys")};
        QTest::newRow("Cinnamon's daemon") << QStringList{QStringLiteral("org.gnome.SettingsDaemon")};
        QTest::newRow("one daemon under both names") << QStringList{
            QStringLiteral("org.gnome.SettingsDaemon.MediaKeys"), QStringLiteral("org.gnome.SettingsDaemon")};
    }
    void settingsDaemonKeys() {
        QFETCH(QStringList, daemonNames);
        BusRun s(*m_screen, 2, 1);
        if (QTest::currentTestFailed()) return;
        QDBusConnection& daemonBus = s.desktop;
        FakeSettingsDaemon daemon;
        QVERIFY(daemonBus.registerObject(kDaemonPath, &daemon, QDBusConnection::ExportScriptableSlots));
        for (const QString& name : daemonNames)
            QVERIFY(daemonBus.registerService(name));
        const auto press = [&](const QString& program, const QString& application, const QString& key) {
            QDBusMessage signal = QDBusMessage::createTargetedSignal(program, kDaemonPath, kDaemonInterface,
                                                                     QStringLiteral("MediaPlayerKeyPressed"));
            signal << application << key;
            return daemonBus.send(signal);
        };

        s.start();
        if (QTest::currentTestFailed()) return;
        const QString program = s.program;
        const QStringList grabs(daemonNames.size(), QStringLiteral("Grab selvora 0"));
        QTRY_COMPARE_WITH_TIMEOUT(daemon.callsFrom(program), grabs, kBusWaitMs);

        QVERIFY(press(program, QStringLiteral("selvora"), QStringLiteral("Next")));
        QVERIFY(press(program, QStringLiteral("rhythmbox"), QStringLiteral("Next")));
        QVERIFY(press(program, QStringLiteral("selvora"), QStringLiteral("Play")));
        QCOMPARE(playbackStatus(daemonBus, program), QStringLiteral("Playing"));

        ForeignWindow other(m_screen->display());
        QVERIFY2(other.takeFocus(), qPrintable(other.lastError()));
        const QStringList releases(daemonNames.size(), QStringLiteral("Release selvora"));
        QTRY_COMPARE_WITH_TIMEOUT(daemon.callsFrom(program), grabs + releases, kBusWaitMs);
        QVERIFY(press(program, QStringLiteral("selvora"), QStringLiteral("Next")));
        QCOMPARE(playbackStatus(daemonBus, program), QStringLiteral("Stopped"));

        QVERIFY2(s.run->closeCleanly(), s.run->diagnostics().constData());
        QCOMPARE(s.fixture.saved("cur_folder_no"), QStringLiteral("3"));
    }

    // No session bus at all, as in a kiosk: the program runs, the media keys that reach the window still
    // work, and the log view says once that they come only from the keyboard.
    void withoutSessionBus() {
        Fixture fixture(*m_screen, 2, 1);
        if (QTest::currentTestFailed()) return;
        fixture.program.setEnvironmentAdjustment([](QProcessEnvironment env) {
            env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
            return env;
        });
        auto run = fixture.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QVERIFY2(run->pressKeys({QStringLiteral("XF86AudioNext")}), run->diagnostics().constData());

        // The log as another program pastes it: shown, all of it selected.
        QVERIFY2(run->click(kLogButton) && run->click(kLogView), run->diagnostics().constData());
        QVERIFY2(run->pressKeys({QStringLiteral("ctrl+a")}), run->diagnostics().constData());
        ForeignWindow other(m_screen->display());
        QString log;
        QTRY_VERIFY2_WITH_TIMEOUT(!(log = other.primarySelection()).isEmpty(), qPrintable(other.lastError()),
                                  kBusWaitMs);
        QVERIFY2(log.contains(QStringLiteral("PC: Screen w=")), qPrintable(log));
        QCOMPARE(log.split(QLatin1Char('\n')).count(DesktopMediaKeys::kNoSessionBusLine), 1);

        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        QCOMPARE(fixture.saved("cur_folder_no"), QStringLiteral("3"));
    }

    // A button of the remote, from its scancode through the keymap to the key the X server carries (Linux
    // code + 8) and from there to the program's command, where the desktop lets the key through.
    void remoteButtons_data() {
        QTest::addColumn<quint32>("scancode");
        QTest::addColumn<int>("startFileNo");
        QTest::addColumn<int>("expectedSlot");
        QTest::addColumn<int>("expectedFileNo");
        QTest::newRow("# from the first entry") << 0x800f041cu << 1 << 2 << kSlot2Entries;
        QTest::newRow("# in the lower half") << 0x800f041cu << 15 << 2 << 1;
        QTest::newRow("Skip") << 0x800f041au << 5 << 3 << 1;
        QTest::newRow("Replay") << 0x800f041bu << 5 << 1 << 1;
        QTest::newRow("5") << 0x800f0405u << 5 << 5 << 1;
        QTest::newRow("Down") << 0x800f041fu << 5 << 2 << 6;
        QTest::newRow("Channel down") << 0x800f0413u << 5 << 2 << 15;
    }
    void remoteButtons() {
        QFETCH(quint32, scancode);
        QFETCH(int, startFileNo);
        QFETCH(int, expectedSlot);
        QFETCH(int, expectedFileNo);
        const RemoteKeymap keymap(QFINDTESTDATA("../../remote/selvora_rc6_mce.toml"));
        QVERIFY2(keymap.isValid(), qPrintable(keymap.errorText()));
        const int code = RemoteKeymap::keyCode(keymap.scancodes().value(scancode));
        QVERIFY2(code > 0, qPrintable(keymap.scancodes().value(scancode)));
        ForeignWindow display(m_screen->display());
        const QString keysym = display.keysymName(code + 8);
        QVERIFY2(!keysym.isEmpty(),
                 qPrintable(QStringLiteral("X key code %1 gives no keysym").arg(code + 8)));

        Fixture fixture(*m_screen, 2, startFileNo);
        if (QTest::currentTestFailed()) return;
        auto run = fixture.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QVERIFY2(run->pressKeys({keysym}), run->diagnostics().constData());
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        QCOMPARE(fixture.saved("cur_folder_no"), QString::number(expectedSlot));
        QCOMPARE(fixture.saved("cur_file_no"), QString::number(expectedFileNo));
    }
};

QTEST_GUILESS_MAIN(TestRealProgramMediaKeys)
#include "tst_RealProgramMediaKeys.moc"
