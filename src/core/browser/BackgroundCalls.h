#pragma once

#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

// A call into a file system may wait as long as a share that went away takes to come back: seconds, minutes,
// or until the process ends, and nothing can cut it short. Such calls run here, on threads of their own; the
// owner's thread waits for one only as long as it chooses and hears of it when it returns.
//
// Threads are made as calls need them, up to a bound; a thread idle for a while ends. Calls that wait for
// ever keep their threads, so the bound is what keeps a share that never answers from piling threads up;
// beyond it calls queue. Threads still inside a call when the owner goes are left to themselves: they touch
// nothing of the owner's once their call returns, and the process's end takes them along.
class BackgroundCalls : public QObject {
    Q_OBJECT
  public:
    class Call;
    using CallPtr = std::shared_ptr<Call>;
    // The work gets its own call, to ask between steps whether the answer is still wanted.
    using Work = std::function<void(const Call& self)>;

    explicit BackgroundCalls(int maxThreads, QObject* parent = nullptr);
    ~BackgroundCalls() override;

    // Runs `work` on a worker thread; once it returned, `answer` runs on this object's thread unless the call
    // was abandoned by then.
    CallPtr start(Work work, std::function<void()> answer);
    // Waits up to `limit` for the call to return; when it did, its answer has run by the time this returns
    // true (now, unless it already had).
    bool waitFor(const CallPtr& call, std::chrono::milliseconds limit);
    // A call that has not returned yet takes a new answer and is wanted again; false when it has returned
    // already (or was dropped unstarted), and then nothing changes.
    bool reuse(const CallPtr& call, std::function<void()> answer);

    bool hasReturned(const CallPtr& call) const;
    // No call has begun and not returned, and none waits for a thread.
    bool isIdle() const;
    // Calls that have begun and not returned: the threads a file system holds at the moment.
    int callsInProgress() const;
    int threadCount() const;

  private:
    struct Pool;
    static void serve(std::shared_ptr<Pool> pool);
    static void deliver(const CallPtr& call);

    std::shared_ptr<Pool> m_pool;
};

class BackgroundCalls::Call {
  public:
    // The answer is no longer wanted: it never runs, and a call that has not begun never begins.
    void abandon() { m_abandoned = true; }
    bool isAbandoned() const { return m_abandoned; }

  private:
    friend class BackgroundCalls;
    Work m_work;
    std::function<void()> m_answer; // owner's thread only
    bool m_answered = false;        // owner's thread only
    bool m_returned = false;        // under the pool's lock
    std::atomic<bool> m_abandoned{false};
};
