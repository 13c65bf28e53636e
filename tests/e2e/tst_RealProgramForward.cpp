// Back to the real program from another application's window, as a person with only a remote in hand gets
// there: a second start (the menu entry, a desktop shortcut) and the Home key each give the focus back to the
// running copy, under openbox, which keeps programs from stealing the focus, and on a bare X server.

#include "ForeignWindow.h"
#include "NineFilesFixture.h"
#include "OpenboxSession.h"
#include "ProgramLog.h"
#include "XvfbSession.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 10000;
const QString kHomeKey = QStringLiteral("XF86HomePage");
const QString kLog = QStringLiteral("Log");

// A copy killed before leaves its socket behind, which the next first copy replaces.
enum class Way { SecondStart, SecondStartAfterKilledCopy, HomeKey };

using Fixture = NineFilesFixture;

QString socketPath(const ProgramUnderTest& program) {
    return program.runtimePath() + QStringLiteral("/Selvora.socket");
}

} // namespace

Q_DECLARE_METATYPE(Way)

class TestRealProgramForward : public QObject {
    Q_OBJECT

    std::unique_ptr<DisplaySession> m_screen;

  private slots:
    void initTestCase() {
        m_screen = std::make_unique<XvfbSession>();
        QVERIFY2(m_screen->isRunning(), qPrintable(m_screen->errorText()));
    }

    // Another window has the focus; the way back gives it to Selvora, and the keys that follow reach it: a
    // Down moves the selection, as the saved entry number shows. The second copy still ends with 0 and shows
    // no window. Lock keys (Caps Lock, Num Lock) that are on do not stop the Home key.
    void comesForward_data() {
        QTest::addColumn<bool>("windowManager");
        QTest::addColumn<Way>("way");
        QTest::addColumn<QStringList>("locks");
        QTest::newRow("second start, openbox") << true << Way::SecondStart << QStringList();
        QTest::newRow("second start, bare X server") << false << Way::SecondStart << QStringList();
        QTest::newRow("second start after a killed copy, bare X server")
            << false << Way::SecondStartAfterKilledCopy << QStringList();
        QTest::newRow("Home key, openbox") << true << Way::HomeKey << QStringList();
        QTest::newRow("Home key, bare X server") << false << Way::HomeKey << QStringList();
        QTest::newRow("Home key with Caps Lock and Num Lock on, openbox")
            << true << Way::HomeKey << QStringList{QStringLiteral("Caps_Lock"), QStringLiteral("Num_Lock")};
    }
    void comesForward() {
        QFETCH(bool, windowManager);
        QFETCH(Way, way);
        QFETCH(QStringList, locks);
        std::unique_ptr<OpenboxSession> desktop;
        if (windowManager) desktop = std::make_unique<OpenboxSession>(*m_screen);
        const DisplaySession& display = desktop ? *desktop : *m_screen;
        Fixture f(display);
        if (QTest::currentTestFailed()) return;
        ProgramUnderTest& program = f.program;

        if (way == Way::SecondStartAfterKilledCopy) {
            auto killed = f.start();
            QVERIFY2(killed->waitForWindow(), killed->diagnostics().constData());
            QVERIFY2(killed->sendSignal(SIGKILL), killed->diagnostics().constData());
            QVERIFY2(killed->waitForExit(), killed->diagnostics().constData());
            QVERIFY(QFileInfo::exists(socketPath(program)));
        }

        auto run = f.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        XClient& x = run->x();
        // Selvora has read its settings and taken its keys once it answers.
        QVERIFY2(run->roundTrip(), run->diagnostics().constData());
        ForeignWindow other(display.display());
        // openbox frames the new window first, and it takes no focus while that goes on.
        QTRY_VERIFY2_WITH_TIMEOUT(other.takeFocus(), qPrintable(other.lastError()), kWaitMs);
        QVERIFY(!x.hasFocus(run->window()));

        QElapsedTimer sinceAsked;
        sinceAsked.start();
        if (way != Way::HomeKey) {
            // Only the user may connect: nobody else has any right to the socket.
            struct stat socket {};
            QVERIFY(::stat(QFile::encodeName(socketPath(program)).constData(), &socket) == 0);
            QVERIFY(S_ISSOCK(socket.st_mode));
            QCOMPARE(socket.st_mode & 077, 0u);
            QCOMPARE(socket.st_uid, ::getuid());
            auto second = f.start();
            QVERIFY2(second->waitForExit(), second->diagnostics().constData());
            QVERIFY2(second->exitedWith(0), second->diagnostics().constData());
            QVERIFY2(!second->showedAnyWindow(), "the second copy showed a window");
        } else {
            for (const QString& lock : locks)
                QVERIFY2(x.key(lock), qPrintable(x.lastError()));
            QVERIFY2(x.key(kHomeKey), qPrintable(x.lastError()));
            for (const QString& lock : locks)
                QVERIFY2(x.key(lock), qPrintable(x.lastError()));
        }
        QTRY_VERIFY_WITH_TIMEOUT(x.hasFocus(run->window()), kWaitMs);
        qInfo("focus back after %lld ms", sinceAsked.elapsed());

        QVERIFY2(x.key(QStringLiteral("Down")), qPrintable(x.lastError()));
        QVERIFY2(run->roundTrip(), run->diagnostics().constData());
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_file_no")), QStringLiteral("3"));
    }

    // A Home key that the desktop holds already stays the desktop's: one line says so, and Selvora runs on.
    void homeKeyTaken() {
        Fixture f(*m_screen);
        if (QTest::currentTestFailed()) return;
        ForeignWindow holder(m_screen->display());
        QVERIFY2(holder.grabKey(kHomeKey), qPrintable(holder.lastError()));

        auto run = f.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        const QString log = logOf(*run, m_screen->display());
        QCOMPARE(log.count(QStringLiteral("Home key taken : XF86HomePage\n")), 1);
        QVERIFY2(run->windowIsShown(), run->diagnostics().constData());
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
    }

    // Pressed while Selvora is active, its Home key does nothing there and is never named in the log;
    // switched off, the key is just another key without a command.
    void homeKeyInSelvora_data() {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<bool>("named");
        QTest::newRow("the Home key") << QByteArray() << false;
        QTest::newRow("home_key=none") << QByteArray("none") << true;
    }
    void homeKeyInSelvora() {
        QFETCH(QByteArray, setting);
        QFETCH(bool, named);
        Fixture f(*m_screen, setting);
        if (QTest::currentTestFailed()) return;

        auto run = f.start();
        QVERIFY2(run->waitForWindow(), run->diagnostics().constData());
        QVERIFY2(run->pressKeys({kHomeKey}), run->diagnostics().constData());
        const QString log = logOf(*run, m_screen->display());
        QVERIFY2(!log.isEmpty(), run->diagnostics().constData());
        QCOMPARE(log.contains(QStringLiteral("Key without command : Home Page")), named);
        QVERIFY2(run->closeCleanly(), run->diagnostics().constData());
        QCOMPARE(f.iniValue(kLog, QStringLiteral("cur_file_no")), QStringLiteral("2"));
    }
};

QTEST_GUILESS_MAIN(TestRealProgramForward)
#include "tst_RealProgramForward.moc"
