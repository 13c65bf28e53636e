#include "core/browser/BackgroundCalls.h"

#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

using Call = BackgroundCalls::Call;

namespace {

// Works wait here, the way a call waits on a share that does not answer, until the test opens the gate.
// Works share it, so that one still waiting when a test fails early waits on something alive.
class Gate {
  public:
    void open() {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_opened.notify_all();
    }
    void pass() {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_opened.wait(lock, [this] { return m_open; });
        --m_waiting;
    }
    int waiting() const {
        const std::lock_guard lock(m_mutex);
        return m_waiting;
    }

  private:
    mutable std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
    int m_waiting = 0;
};

// Answers reach the owner's thread in the order their calls returned: once a call started after the others
// returned has answered, every answer of theirs that was to run has run too.
void letEarlierAnswersArrive(BackgroundCalls& calls) {
    bool answered = false;
    calls.start([](Call&) {}, [&answered] { answered = true; });
    QTRY_VERIFY(answered);
}

} // namespace

class TestBackgroundCalls : public QObject {
    Q_OBJECT
  private slots:
    void workRunsAwayAndAnswersOnTheOwnersThread() {
        BackgroundCalls calls(2);
        std::atomic<QThread*> workedOn{nullptr};
        QThread* answeredOn = nullptr;
        calls.start([&workedOn](Call&) { workedOn = QThread::currentThread(); },
                    [&answeredOn] { answeredOn = QThread::currentThread(); });
        QTRY_VERIFY(answeredOn);
        QCOMPARE(answeredOn, QThread::currentThread());
        QVERIFY(workedOn.load());
        QVERIFY(workedOn.load() != QThread::currentThread());
    }

    // An answer runs only from the event loop, once: a call that returned while the owner's thread was busy
    // elsewhere keeps the calls unsettled until its answer has run.
    void answersRunOnlyFromTheEventLoop() {
        const auto gate = std::make_shared<Gate>();
        const auto openAtEnd = qScopeGuard([gate] { gate->open(); });
        BackgroundCalls calls(1);
        QVERIFY(calls.isSettled());
        int answers = 0;
        const BackgroundCalls::CallPtr call =
            calls.start([gate](Call&) { gate->pass(); }, [&answers] { ++answers; });
        QTRY_COMPARE(gate->waiting(), 1);
        QVERIFY(!calls.isSettled());
        gate->open();
        while (!calls.hasReturned(call))
            QThread::yieldCurrentThread();
        QVERIFY(calls.isIdle());
        QVERIFY(!calls.isSettled());
        QCOMPARE(answers, 0);
        QTRY_VERIFY(calls.isSettled());
        QCOMPARE(answers, 1);
        letEarlierAnswersArrive(calls);
        QCOMPARE(answers, 1);
    }

    // A call given up while its work runs, or while it still waits for a thread: its answer never runs, and
    // one that had not begun never begins.
    void givenUpAnswersNeverRun_data() {
        QTest::addColumn<bool>("running");
        QTest::newRow("while the work runs") << true;
        QTest::newRow("while queued") << false;
    }
    void givenUpAnswersNeverRun() {
        QFETCH(bool, running);
        const auto gate = std::make_shared<Gate>();
        const auto openAtEnd = qScopeGuard([gate] { gate->open(); });
        BackgroundCalls calls(1);
        auto worked = std::make_shared<std::atomic<bool>>(false);
        bool answered = false;
        const auto work = [gate, worked](Call&) {
            gate->pass();
            *worked = true;
        };
        // With one thread, a call started behind a held one waits in the queue.
        if (!running) calls.start([gate](Call&) { gate->pass(); }, [] {});
        const BackgroundCalls::CallPtr call = calls.start(work, [&answered] { answered = true; });
        QTRY_COMPARE(gate->waiting(), 1);
        QVERIFY(call->giveUp());
        QVERIFY(call->isGivenUp());
        gate->open();
        QTRY_VERIFY(calls.hasReturned(call));
        letEarlierAnswersArrive(calls);
        QVERIFY(!answered);
        QCOMPARE(worked->load(), running);
    }

    // The work claims its call right before the step it cannot take back; the owner gives it up when it stops
    // waiting. The first of the two decides: a claimed call cannot be given up and answers; a given-up call
    // cannot be claimed and does not.
    void firstOfClaimAndGiveUpDecides_data() {
        QTest::addColumn<bool>("claimFirst");
        QTest::newRow("claimed, then given up") << true;
        QTest::newRow("given up, then claimed") << false;
    }
    void firstOfClaimAndGiveUpDecides() {
        QFETCH(bool, claimFirst);
        const auto gate = std::make_shared<Gate>();
        const auto openAtEnd = qScopeGuard([gate] { gate->open(); });
        BackgroundCalls calls(1);
        auto claimed = std::make_shared<std::atomic<int>>(-1); // -1 until the work has tried
        bool answered = false;
        const BackgroundCalls::CallPtr call = calls.start(
            [gate, claimed, claimFirst](Call& self) {
                if (claimFirst) *claimed = self.claim();
                gate->pass();
                if (!claimFirst) *claimed = self.claim();
            },
            [&answered] { answered = true; });
        QTRY_COMPARE(gate->waiting(), 1);
        const bool gaveUp = call->giveUp();
        gate->open();
        QTRY_VERIFY(calls.hasReturned(call));
        letEarlierAnswersArrive(calls);

        QCOMPARE(claimed->load(), int(claimFirst));
        QCOMPARE(gaveUp, !claimFirst);
        QCOMPARE(call->isGivenUp(), !claimFirst);
        QCOMPARE(answered, claimFirst);
    }

    // Claim and give-up at the same moment, many times over: each time exactly one of them wins (a call given
    // up before its work began is never claimed), and the answer runs exactly when the claim won.
    void claimAndGiveUpRacingAreDecidedOnce() {
        BackgroundCalls calls(1);
        for (int round = 0; round < 1000; ++round) {
            auto claimed = std::make_shared<std::atomic<int>>(-1); // -1 while the work has not tried
            bool answered = false;
            const BackgroundCalls::CallPtr call = calls.start(
                [claimed](Call& self) { *claimed = self.claim(); }, [&answered] { answered = true; });
            const bool gaveUp = call->giveUp();
            // A returned call has posted its answer, if it has one, by the time it counts as returned.
            while (!calls.hasReturned(call))
                QThread::yieldCurrentThread();
            QCoreApplication::sendPostedEvents();
            QVERIFY(calls.isSettled());
            QCOMPARE(claimed->load() == 1, !gaveUp);
            QCOMPARE(answered, !gaveUp);
        }
    }

    // A call asked for again before it returned answers the new question only, also after it was given up;
    // once it has returned it cannot be taken up again.
    void reuseBeforeTheCallReturns() {
        const auto gate = std::make_shared<Gate>();
        const auto openAtEnd = qScopeGuard([gate] { gate->open(); });
        BackgroundCalls calls(1);
        QStringList answers;
        const BackgroundCalls::CallPtr call =
            calls.start([gate](Call&) { gate->pass(); }, [&answers] { answers << "first"; });
        QTRY_COMPARE(gate->waiting(), 1);
        QVERIFY(call->giveUp());
        QVERIFY(calls.reuse(call, [&answers] { answers << "second"; }));
        QVERIFY(!call->isGivenUp());
        gate->open();
        QTRY_COMPARE(answers, QStringList{"second"});
        QVERIFY(calls.hasReturned(call));
        QVERIFY(!calls.reuse(call, [&answers] { answers << "third"; }));
        letEarlierAnswersArrive(calls);
        QCOMPARE(answers, QStringList{"second"});
    }

    // Calls that hang hold a thread each up to the bound; beyond it calls queue, and run when a thread is
    // free.
    void threadsAreBoundAndCallsQueue() {
        const auto gate = std::make_shared<Gate>();
        const auto openAtEnd = qScopeGuard([gate] { gate->open(); });
        BackgroundCalls calls(2);
        QVERIFY(calls.isIdle());
        int answers = 0;
        for (int i = 0; i < 3; ++i)
            calls.start([gate](Call&) { gate->pass(); }, [&answers] { ++answers; });
        QTRY_COMPARE(gate->waiting(), 2);
        QCOMPARE(calls.callsInProgress(), 2);
        QCOMPARE(calls.threadCount(), 2);
        QVERIFY(!calls.isIdle());
        gate->open();
        QTRY_COMPARE(answers, 3);
        QTRY_VERIFY(calls.isIdle());
        QCOMPARE(calls.callsInProgress(), 0);
        QVERIFY(calls.threadCount() <= 2);
    }

    // The owner may go while a call hangs: the call keeps what its work uses alive, lets go of it once it
    // returns, and its answer never runs.
    void aCallOutlivesItsOwner() {
        const auto gate = std::make_shared<Gate>();
        const auto openAtEnd = qScopeGuard([gate] { gate->open(); });
        auto used = std::make_shared<QByteArray>("still here");
        const std::weak_ptr<QByteArray> watch = used;
        auto foundIt = std::make_shared<std::atomic<bool>>(false);
        bool answered = false;
        {
            BackgroundCalls calls(1);
            calls.start(
                [gate, used, foundIt](Call&) {
                    gate->pass();
                    *foundIt = *used == "still here";
                },
                [&answered] { answered = true; });
            used.reset();
            QTRY_COMPARE(gate->waiting(), 1);
        }
        QVERIFY(!watch.expired());
        gate->open();
        QTRY_VERIFY(watch.expired());
        QVERIFY(foundIt->load());
        QCoreApplication::processEvents();
        QVERIFY(!answered);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundCalls)
#include "tst_BackgroundCalls.moc"
