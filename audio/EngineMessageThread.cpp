#include "EngineMessageThread.h"

#include "DebugLog.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace qov {

namespace {

// One callSync hand-over. The message queue may drop the task unrun (the loop stopping at
// exit); the caller then learns it was not run instead of waiting forever.
struct SyncCall
{
    const std::function<void()> *fn = nullptr;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool ran = false;
    std::exception_ptr error;

    void finish(bool hasRun)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (finished)
            return;
        finished = true;
        ran = hasRun;
        done.notify_all();
    }
};

// Held by the queued message; its destruction without run() marks the call as dropped.
struct SyncRunner
{
    explicit SyncRunner(std::shared_ptr<SyncCall> c)
        : call(std::move(c))
    { }
    ~SyncRunner() { call->finish(false); }
    SyncRunner(const SyncRunner &) = delete;
    SyncRunner &operator=(const SyncRunner &) = delete;

    void run()
    {
        try {
            if (*call->fn)
                (*call->fn)();
        } catch (...) {
            call->error = std::current_exception();
        }
        call->finish(true);
    }

    std::shared_ptr<SyncCall> call;
};

class MessageThreadOwner
{
public:
    enum class State { idle, starting, running, foreign, stopped };

    // Process exit: the loop stops after the messages queued before, the thread deletes the
    // message manager it owns, then ends.
    ~MessageThreadOwner()
    {
        std::thread thread;
        bool stopLoop = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            stopLoop = m_state == State::running;
            m_state = State::stopped;
            thread = std::move(m_thread);
        }
        if (!thread.joinable())
            return;
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach(); // exit() called from a message: nothing left to wait for
            return;
        }
        if (stopLoop) {
            if (auto *manager = juce::MessageManager::getInstanceWithoutCreating())
                manager->stopDispatchLoop();
        }
        thread.join();
    }

    bool start()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_state == State::idle) {
            if (juce::MessageManager::getInstanceWithoutCreating() != nullptr) {
                m_state = State::foreign;
                logForeign();
            } else {
                m_state = State::starting;
                m_thread = std::thread([this] { run(); });
            }
        }
        m_changed.wait(lock, [this] { return m_state != State::starting; });
        return m_state == State::running;
    }

    State state()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_state;
    }

    bool isMessageThread() const
    {
        const std::thread::id self = std::this_thread::get_id();
        if (m_threadId.load() == self)
            return true;
        return m_foreign.load() && juce::MessageManager::existsAndIsCurrentThread();
    }

private:
    void run()
    {
        juce::Thread::setCurrentThreadName("QOV message");
        juce::MessageManager *manager = juce::MessageManager::getInstance();
        // Another thread may have asked for the manager between the check in start() and here.
        const bool ours = manager->isThisTheMessageThread();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (ours)
                m_threadId.store(std::this_thread::get_id());
            if (m_state == State::starting)
                m_state = ours ? State::running : State::foreign;
            m_changed.notify_all();
        }
        if (!ours) {
            logForeign();
            return;
        }
        manager->runDispatchLoop();
        juce::MessageManager::deleteInstance();
        m_threadId.store(std::thread::id());
    }

    void logForeign()
    {
        m_foreign.store(true);
        QOV_SDK_LOG << "JUCE message thread already exists, engine calls run on the calling thread";
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state = State::idle;
    std::thread m_thread;
    std::atomic<std::thread::id> m_threadId {};
    std::atomic<bool> m_foreign {false};
};

MessageThreadOwner &owner()
{
    static MessageThreadOwner instance;
    return instance;
}

// Queues fn and waits; false when the message was dropped unrun (fn has not run).
bool runOnMessageThread(const std::function<void()> &fn)
{
    auto call = std::make_shared<SyncCall>();
    call->fn = &fn;
    auto runner = std::make_shared<SyncRunner>(call);
    if (!juce::MessageManager::callAsync([runner] { runner->run(); }))
        return false;
    runner.reset();
    std::unique_lock<std::mutex> lock(call->mutex);
    call->done.wait(lock, [&call] { return call->finished; });
    if (!call->ran)
        return false;
    if (call->error)
        std::rethrow_exception(call->error);
    return true;
}

} // namespace

bool EngineMessageThread::start()
{
    return owner().start();
}

bool EngineMessageThread::isThisTheMessageThread()
{
    return owner().isMessageThread();
}

void EngineMessageThread::callSync(const std::function<void()> &fn)
{
    MessageThreadOwner &thread = owner();
    if (thread.isMessageThread() || !thread.start() || !runOnMessageThread(fn)) {
        // On the message thread, without a thread of our own, or after the loop stopped at
        // exit: the calling thread is the only one left to run it.
        if (fn)
            fn();
    }
}

void EngineMessageThread::post(std::function<void()> fn)
{
    owner().start();
    // Dropped when the loop has stopped at exit.
    juce::MessageManager::callAsync(std::move(fn));
}

bool EngineMessageThread::flush()
{
    MessageThreadOwner &thread = owner();
    if (thread.state() != MessageThreadOwner::State::running || thread.isMessageThread())
        return false;
    const std::function<void()> nothing = [] {};
    return runOnMessageThread(nothing);
}

void EngineMessageThread::keepAliveUntilExit()
{
    owner();
}

} // namespace qov
