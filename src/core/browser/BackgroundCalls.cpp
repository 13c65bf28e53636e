/*
 * Runs blocking calls on detached worker threads, each holding its own shared_ptr to the Pool, so
 * the Pool stays alive after the owner is destroyed. start queues a call and spawns a thread only
 * when the queue outgrows the idle threads. serve takes calls in order, runs each work unlocked,
 * and posts the returned ones to deliverReturned, which answers one per event on the owner's
 * thread.
 */
#include "core/browser/BackgroundCalls.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Long enough that a person stepping through slots finds a thread waiting; short enough that an idle program
// holds none for long.
constexpr std::chrono::seconds kIdleThreadLife{30};

} // namespace

// All but the calls' atomic state is touched only under mutex; idle counts threads waiting in
// serve, inProgress those running a work.
struct BackgroundCalls::Pool {
    std::mutex mutex;
    std::condition_variable workQueued;
    std::deque<CallPtr> queue;
    std::deque<CallPtr> returned; // to be answered on the owner's thread
    QObject* receiver = nullptr;  // null once the owner is gone
    int maxThreads = 1;
    int threads = 0;
    int idle = 0;
    int inProgress = 0;
};

BackgroundCalls::BackgroundCalls(int maxThreads, QObject* parent)
    : QObject(parent), m_pool(std::make_shared<Pool>()) {
    m_pool->receiver = this;
    m_pool->maxThreads = std::max(1, maxThreads);
}

BackgroundCalls::~BackgroundCalls() {
    const std::lock_guard lock(m_pool->mutex);
    m_pool->receiver = nullptr;
    // Clearing the queue and waking every thread lets idle threads see the null receiver and end;
    // calls already running finish without an answer.
    m_pool->queue.clear();
    m_pool->workQueued.notify_all();
}

BackgroundCalls::CallPtr BackgroundCalls::start(Work work, std::function<void()> answer) {
    auto call = std::make_shared<Call>();
    call->m_work = std::move(work);
    call->m_answer = std::move(answer);
    Pool& pool = *m_pool;
    const std::lock_guard lock(pool.mutex);
    // With every thread held by a share, the queue would otherwise keep every call given up meanwhile.
    std::erase_if(pool.queue, [](const CallPtr& queued) {
        if (!queued->isGivenUp()) return false;
        // Marked returned so that reuse refuses it and hasReturned reports it done.
        queued->m_returned = true;
        return true;
    });
    pool.queue.push_back(call);
    // Example: two calls queued, one idle thread, two threads of a bound of four: a third thread
    // starts; with two idle it would only notify.
    if (int(pool.queue.size()) > pool.idle && pool.threads < pool.maxThreads) {
        ++pool.threads;
        std::thread(serve, m_pool).detach();
    } else {
        pool.workQueued.notify_one();
    }
    return call;
}

void BackgroundCalls::serve(std::shared_ptr<Pool> pool) {
    std::unique_lock lock(pool->mutex);
    for (;;) {
        ++pool->idle;
        // False only on timeout with the predicate still false; a null receiver also wakes it, and
        // an empty queue then ends the thread.
        const bool woken = pool->workQueued.wait_for(lock, kIdleThreadLife,
                                                     [&] { return !pool->queue.empty() || !pool->receiver; });
        --pool->idle;
        if (!woken || pool->queue.empty()) break;
        const CallPtr call = pool->queue.front();
        pool->queue.pop_front();
        // A call given up before it began is skipped but still marked returned, so reuse cannot
        // revive it.
        if (!call->isGivenUp()) {
            ++pool->inProgress;
            lock.unlock();
            call->m_work(*call);
            call->m_work = nullptr; // what the work holds goes with it, on this thread
            lock.lock();
            --pool->inProgress;
        }
        call->m_returned = true;
        // Answers are posted only while the owner exists; each queued invocation pops one call
        // from returned.
        if (pool->receiver && !call->isGivenUp()) {
            pool->returned.push_back(call);
            QMetaObject::invokeMethod(pool->receiver, "deliverReturned", Qt::QueuedConnection);
        }
    }
    --pool->threads;
}

void BackgroundCalls::deliver(const CallPtr& call) {
    // Each call is answered at most once, and one given up between its return and this event is
    // dropped here.
    if (call->m_answered || call->isGivenUp()) return;
    call->m_answered = true;
    const std::function<void()> answer = std::move(call->m_answer);
    call->m_answer = nullptr;
    if (answer) answer();
}

void BackgroundCalls::deliverReturned() {
    CallPtr call;
    {
        const std::lock_guard lock(m_pool->mutex);
        if (m_pool->returned.empty()) return;
        call = std::move(m_pool->returned.front());
        m_pool->returned.pop_front();
    }
    m_answering = true;
    deliver(call);
    m_answering = false;
    emit answered();
}

bool BackgroundCalls::reuse(const CallPtr& call, std::function<void()> answer) {
    const std::lock_guard lock(m_pool->mutex);
    if (call->m_returned) return false;
    call->m_answer = std::move(answer);
    call->m_answered = false;
    call->wantAgain();
    return true;
}

bool BackgroundCalls::Call::giveUp() {
    State wanted = State::Wanted;
    // Succeeds from Wanted or when already given up; fails only if the work claimed the call
    // first.
    return m_state.compare_exchange_strong(wanted, State::GivenUp) || wanted == State::GivenUp;
}

bool BackgroundCalls::Call::claim() {
    State wanted = State::Wanted;
    return m_state.compare_exchange_strong(wanted, State::Claimed) || wanted == State::Claimed;
}

void BackgroundCalls::Call::wantAgain() {
    State givenUp = State::GivenUp;
    m_state.compare_exchange_strong(givenUp, State::Wanted);
}

bool BackgroundCalls::hasReturned(const CallPtr& call) const {
    const std::lock_guard lock(m_pool->mutex);
    return call->m_returned;
}

bool BackgroundCalls::isIdle() const {
    const std::lock_guard lock(m_pool->mutex);
    return m_pool->inProgress == 0 && m_pool->queue.empty();
}

// Returned calls still awaiting delivery count as settled only when given up, since their answers
// will never run.
bool BackgroundCalls::isSettled() const {
    const std::lock_guard lock(m_pool->mutex);
    return m_pool->inProgress == 0 && m_pool->queue.empty() &&
           std::ranges::all_of(m_pool->returned, [](const CallPtr& call) { return call->isGivenUp(); });
}

int BackgroundCalls::callsInProgress() const {
    const std::lock_guard lock(m_pool->mutex);
    return m_pool->inProgress;
}

int BackgroundCalls::threadCount() const {
    const std::lock_guard lock(m_pool->mutex);
    return m_pool->threads;
}
