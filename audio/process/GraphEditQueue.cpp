/*
 * Hands edits from calling threads to the message thread and blocks each caller until its own edit
 * is finished. A caller queues a Job and posts a Batch only if none is pending; the Batch takes
 * jobs in order of arrival and wakes the callers through one condition variable. State is shared
 * between the queue and its batches, and its mutex guards the job list, the flag and the outcome
 * in each Job.
 */
#include "process/GraphEditQueue.h"

#include "EngineMessageThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

namespace qov {

namespace {

// Lives on the stack of the caller in GraphEditQueue::run, which must not return before done or
// dropped is set.
struct Job
{
    const std::function<void()> *edit = nullptr;
    bool done = false;
    bool dropped = false; // the message was dropped unrun: the caller runs it
    std::exception_ptr error;
};

} // namespace

struct GraphEditQueue::State
{
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job *> jobs; // owned by their waiting callers
    bool batchQueued = false; // a batch message is queued or running
    std::atomic<std::uint64_t> batches {0};
};

// The message that runs a burst of edits. Destroyed unrun (the loop stopped at exit, or the
// message could not be queued), it hands the waiting edits back to their callers.
class GraphEditQueue::Batch
{
public:
    explicit Batch(std::shared_ptr<State> state)
        : m_state(std::move(state))
    { }
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

    ~Batch()
    {
        if (m_ran)
            return;
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        for (Job *job : m_state->jobs)
            job->dropped = true;
        m_state->jobs.clear();
        m_state->batchQueued = false;
        m_state->changed.notify_all();
    }

    void run()
    {
        using Clock = std::chrono::steady_clock;
        // Keeps the destructor from dropping jobs that by then belong to a later batch.
        m_ran = true;
        State &state = *m_state;
        const Clock::time_point started = Clock::now();
        std::unique_lock<std::mutex> lock(state.mutex);
        ++state.batches;
        for (;;) {
            if (state.jobs.empty()) {
                // The time is looked at only when the queue is empty. At 48 ms the batch may still
                // wait 5 ms for another edit; from 50 ms on it ends at once.
                const bool more
                    = Clock::now() - started < std::chrono::milliseconds(kLongestMilliseconds)
                    && state.changed.wait_for(lock, std::chrono::milliseconds(kIdleMilliseconds),
                        [&state] { return !state.jobs.empty(); });
                if (!more) {
                    // Cleared under the lock that found the queue empty, so a new caller either
                    // joins this batch or posts the next; no job is left between the two.
                    state.batchQueued = false;
                    return;
                }
            }
            Job *job = state.jobs.front();
            state.jobs.pop_front();
            // Released during the edit so that other callers can queue theirs meanwhile.
            lock.unlock();
            std::exception_ptr error;
            try {
                (*job->edit)();
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            // The caller may return as soon as it sees done: the job is not touched after.
            job->error = error;
            job->done = true;
            state.changed.notify_all();
        }
    }

private:
    std::shared_ptr<State> m_state;
    bool m_ran = false;
};

GraphEditQueue::GraphEditQueue()
    : m_state(std::make_shared<State>())
{ }

GraphEditQueue::~GraphEditQueue() = default;

void GraphEditQueue::run(const std::function<void()> &edit)
{
    // Waiting on the message thread would deadlock, as that same thread has to run the batch.
    if (EngineMessageThread::isThisTheMessageThread() || !EngineMessageThread::start()) {
        edit();
        return;
    }
    Job job;
    job.edit = &edit;
    bool post = false;
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->jobs.push_back(&job);
        if (!m_state->batchQueued) {
            m_state->batchQueued = true;
            post = true;
        }
        m_state->changed.notify_all();
    }
    if (post) {
        // Shared by all copies of the message: the destructor, which returns unrun edits, acts
        // only when the last copy is gone.
        auto batch = std::make_shared<Batch>(m_state);
        EngineMessageThread::post([batch] { batch->run(); });
    }
    {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        m_state->changed.wait(lock, [&job] { return job.done || job.dropped; });
    }
    if (job.dropped) {
        edit();
        return;
    }
    if (job.error)
        std::rethrow_exception(job.error);
}

std::uint64_t GraphEditQueue::getBatchCount() const
{
    return m_state->batches.load();
}

std::size_t GraphEditQueue::getQueuedCount() const
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->jobs.size();
}

} // namespace qov
