#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

// A call into a file system may wait as long as a share that went away takes to come back: seconds, minutes,
// or until the process ends, and nothing can cut it short. Such calls run here, on threads of their own; the
// owner's thread never waits for one: it hears of a call through its event loop when the call returns.
//
// Threads are made as calls need them, up to a bound; a thread idle for a while ends. Calls that wait for
// ever keep their threads, so the bound is what keeps a share that never answers from piling threads up;
// beyond it calls queue.
//
// Who owns what: a work holds shared ownership of every object it calls (captured by value as shared_ptr),
// and of nothing else. The owner may go while a call hangs; the thread then still finds alive what its call
// reaches, lets go of it on its own when the call returns, and never touches the owner again: answers run on
// the owner's thread only while the owner exists. Nothing depends on the process ending for a thread to be
// safe; ending the process while a call hangs is only the way not to wait for it.
//
// One atomic state decides whether a call was started or given up: a work claims its call right before the
// step that cannot be taken back (starting a program, removing a file), the owner gives the call up when it
// stops waiting, and whichever comes first wins. A given-up call never takes that step, and its answer never
// runs; a claimed one can no longer be given up, so its answer runs once it returns.
class BackgroundCalls : public QObject {
    Q_OBJECT
  public:
    class Call;
    using CallPtr = std::shared_ptr<Call>;
    // The work gets its own call, to claim it before a step that cannot be taken back.
    using Work = std::function<void(Call& self)>;

    explicit BackgroundCalls(int maxThreads, QObject* parent = nullptr);
    ~BackgroundCalls() override;

    // Runs `work` on a worker thread; once it returned, `answer` runs on this object's thread unless the call
    // was given up by then.
    CallPtr start(Work work, std::function<void()> answer);
    // A call that has not returned yet takes a new answer and is wanted again, also after it was given up;
    // false when it has returned already (or was dropped unstarted), and then nothing changes.
    bool reuse(const CallPtr& call, std::function<void()> answer);

    bool hasReturned(const CallPtr& call) const;
    // Owner's thread: an answer is running.
    bool isAnswering() const { return m_answering; }
    // No call has begun and not returned, and none waits for a thread.
    bool isIdle() const;
    // Idle, and no answer of a returned call still waits for the event loop to run it.
    bool isSettled() const;
    // Calls that have begun and not returned: the threads a file system holds at the moment.
    int callsInProgress() const;
    int threadCount() const;

  signals:
    // An answer has run.
    void answered();

  private:
    struct Pool;
    static void serve(std::shared_ptr<Pool> pool);
    static void deliver(const CallPtr& call);
    // Answers the oldest call that returned. The calls are handed over under the pool's own lock rather than
    // inside the queued event, so that ThreadSanitizer, which does not see Qt's event queue order anything,
    // sees what orders them.
    Q_INVOKABLE void deliverReturned();

    std::shared_ptr<Pool> m_pool;
    bool m_answering = false;
};

class BackgroundCalls::Call {
  public:
    // Owner's thread: the answer is no longer wanted. It never runs, and a call that has not begun never
    // begins. False when the work has claimed the call: then it goes on, and its answer runs when it returns.
    bool giveUp();
    bool isGivenUp() const { return m_state.load() == State::GivenUp; }
    // Worker's thread, right before the step that cannot be taken back: false when the call was given up,
    // and then the step must not be taken. Once claimed, the call can no longer be given up.
    bool claim();

  private:
    friend class BackgroundCalls;
    enum class State { Wanted, Claimed, GivenUp };
    // Owner's thread, under the pool's lock: wanted again unless claimed.
    void wantAgain();

    Work m_work;
    std::function<void()> m_answer; // owner's thread only
    bool m_answered = false;        // owner's thread only
    bool m_returned = false;        // under the pool's lock
    std::atomic<State> m_state{State::Wanted};
};
