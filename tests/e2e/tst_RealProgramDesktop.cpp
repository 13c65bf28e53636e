// The real program's start position on a desktop like the one beside a TV: the TV is the primary output and
// stands to the right of a monitor, so the primary screen does not start at (0,0); and a real window manager
// (openbox) puts a frame with a title bar around the window.

#include "OpenboxSession.h"
#include "ProgramLog.h"
#include "RealProgramFixture.h"
#include "XvfbSession.h"

#include <QProcess>
#include <QTest>

#include <memory>

namespace {

// One X screen holding both outputs side by side; xrandr splits it into a monitor on the left and the TV,
// marked primary, on the right, a little lower so that neither coordinate of its corner is zero.
const QSize kDesktop(3200, 1180);
const QRect kMonitor(0, 0, 1280, 1024);
const QRect kTv(1280, 100, 1920, 1080);
constexpr int kRightMargin = 10;
constexpr int kWaitMs = 10000;

QString monitorSpec(const QRect& r) {
    // width/mm x height/mm + x + y; the millimetres only have to be plausible.
    return QStringLiteral("%1/%2x%3/%4+%5+%6")
        .arg(r.width())
        .arg(r.width() / 4)
        .arg(r.height())
        .arg(r.height() / 4)
        .arg(r.x())
        .arg(r.y());
}

bool runXrandr(const QString& display, const QStringList& arguments, QByteArray* output) {
    QProcess xrandr;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    xrandr.setProcessEnvironment(environment);
    xrandr.setProcessChannelMode(QProcess::MergedChannels);
    xrandr.start(QStringLiteral("xrandr"), arguments);
    const bool ok = xrandr.waitForFinished(kWaitMs) && xrandr.exitStatus() == QProcess::NormalExit &&
                    xrandr.exitCode() == 0;
    *output = xrandr.readAll();
    return ok;
}

} // namespace

class TestRealProgramDesktop : public QObject {
    Q_OBJECT

    std::unique_ptr<DisplaySession> m_screen;

  private slots:
    void initTestCase() {
        m_screen = std::make_unique<XvfbSession>(kDesktop);
        QVERIFY2(m_screen->isRunning(), qPrintable(m_screen->errorText()));
        QByteArray output;
        QVERIFY2(runXrandr(m_screen->display(), {"--setmonitor", "MONITOR", monitorSpec(kMonitor), "none"},
                           &output),
                 output.constData());
        QVERIFY2(runXrandr(m_screen->display(), {"--setmonitor", "*TV", monitorSpec(kTv), "none"}, &output),
                 output.constData());
        QVERIFY2(runXrandr(m_screen->display(), {"--listmonitors"}, &output), output.constData());
        QVERIFY2(output.contains("*TV " + monitorSpec(kTv).toUtf8()), output.constData());
    }

    // The window's outer rectangle, frame included, ends 10 pixels short of the TV's right edge and is
    // centred on it from top to bottom; the settings keep that rectangle's corner, and the log gives its
    // size.
    void startPosition_data() {
        QTest::addColumn<bool>("windowManager");
        QTest::newRow("bare X server") << false;
        QTest::newRow("under openbox") << true;
    }
    void startPosition() {
        QFETCH(bool, windowManager);
        std::unique_ptr<OpenboxSession> desktop;
        if (windowManager) desktop = std::make_unique<OpenboxSession>(*m_screen);
        RealProgramFixture f(desktop ? *desktop : *m_screen);
        VERIFY_FIXTURE(f);

        auto run = f.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QCOMPARE(run->windowGeometry().size(), QSize(1776, 840));
        const QMargins frame = run->x().frameExtents(run->window());
        // openbox draws at least a title bar; a bare server draws nothing.
        QCOMPARE(frame.top() > 0, windowManager);
        const QSize outerSize = QSize(1776, 840).grownBy(frame);
        const QPoint expected(kTv.right() + 1 - kRightMargin - outerSize.width(),
                              kTv.top() + (kTv.height() - outerSize.height()) / 2);
        // The window manager may place the frame a moment after the window shows.
        QTRY_COMPARE_WITH_TIMEOUT(run->windowGeometry().marginsAdded(frame).topLeft(), expected, kWaitMs);

        const QString log = logOf(*run, m_screen->display());
        QVERIFY2(log.contains(QStringLiteral("PC: Screen w=1920 h=1080\n")), qPrintable(log));
        QVERIFY2(
            log.contains(
                QStringLiteral("PC: My size w=%1 h=%2\n").arg(outerSize.width()).arg(outerSize.height())),
            qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral(" -> %1\n -> %2").arg(expected.x()).arg(expected.y())),
                 qPrintable(log));

        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        QCOMPARE(f.iniValue(QStringLiteral("Log"), QStringLiteral("last_pos_x")),
                 QString::number(expected.x()));
        QCOMPARE(f.iniValue(QStringLiteral("Log"), QStringLiteral("last_pos_y")),
                 QString::number(expected.y()));
    }
};

QTEST_GUILESS_MAIN(TestRealProgramDesktop)
#include "tst_RealProgramDesktop.moc"
