// The real program on a Wayland desktop, here sway on its headless backend with XWayland beside it: where the
// X server is gone or will not have it, Selvora runs on Wayland itself, and a run on Wayland makes no X call.

#include "RealProgramFixture.h"
#include "SwaySession.h"
#include "XDisplayStandIn.h"

#include <QTest>

#include <memory>

namespace {

constexpr int kWaitMs = 20000;
const QString kLog = QStringLiteral("Log");

// The program on slot 1, a folder of nine files with its first file selected (after "..").
class Fixture : public RealProgramFixture {
  public:
    explicit Fixture(const DisplaySession& display) : RealProgramFixture(display) {
        VERIFY_FIXTURE(*this);
        for (int i = 1; i <= 9; ++i)
            tree.file(QStringLiteral("slot1/e%1.mp4").arg(i).toUtf8());
        StartSettings settings = startSettings(1, 2);
        settings.extensions(".mp4");
        QVERIFY(writeSettings(settings));
    }
};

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
            return environment;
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
};

QTEST_GUILESS_MAIN(TestRealProgramWayland)
#include "tst_RealProgramWayland.moc"
