#include "platform/process/TerminationSignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

namespace {

bool ignored(int number) {
    struct sigaction current = {};
    return ::sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

bool atDefault(int number) {
    struct sigaction current = {};
    return ::sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_DFL;
}

} // namespace

// The signals by which the session ends the program reach the window's close through the event loop, on
// this very process: a signal that were not taken would end the test at once.
class TestTerminationSignals : public QObject {
    Q_OBJECT

  private slots:
    // Whatever the runner left ignored (nohup), each case starts from the defaults.
    void init() {
        for (const int number : {SIGTERM, SIGINT, SIGHUP})
            ::signal(number, SIG_DFL);
    }

    void signalRequestsTermination_data() {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM: kill, logout") << SIGTERM;
        QTest::newRow("SIGINT: Ctrl+C in the terminal") << SIGINT;
        QTest::newRow("SIGHUP: the terminal closed") << SIGHUP;
    }
    void signalRequestsTermination() {
        QFETCH(int, number);
        {
            TerminationSignals termination;
            QSignalSpy requested(&termination, &TerminationSignals::terminationRequested);
            QCOMPARE(::raise(number), 0);
            QVERIFY(requested.wait());
        }
        // Back to the default once the program no longer listens, so that a late signal still ends it.
        QVERIFY(atDefault(number));
    }

    // Started through nohup, the program is meant to outlive its terminal; a hang-up must not close it, and
    // it must stay ignored after the end too.
    void hangUpIgnoredAtStartStaysIgnored() {
        ::signal(SIGHUP, SIG_IGN);
        {
            const TerminationSignals termination;
            QVERIFY(ignored(SIGHUP));
            QVERIFY(!atDefault(SIGTERM) && !ignored(SIGTERM));
        }
        QVERIFY(ignored(SIGHUP));
    }
};

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_TerminationSignals.moc"
