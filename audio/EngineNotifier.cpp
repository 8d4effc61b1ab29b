/*
 * Passes fixed-size events from many threads to one consumer thread through a ring of 4096 cells
 * and calls each event's function there. start() builds the static queue and publishes its
 * pointer; until then post() and postTask() refuse. Producers claim a cell in push(), then wake()
 * decides whether to raise the semaphore, while run() drains the ring, naps after a pass that
 * delivered something and sleeps after an empty one. Tasks travel through the same ring as
 * heap-allocated functions, so waitUntilDelivered() can queue a marker task and wait for it.
 */
#include "EngineNotifier.h"

#include "DebugLog.h"

#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace qov {

namespace {

constexpr std::size_t kMask = EngineNotifier::kCapacity - 1;
constexpr long kNapNanoseconds = 2000000L;
// With 4096 cells this is 1024, so the posts at positions 1023, 2047 and so on cut a nap short.
constexpr std::size_t kWakeEvery = EngineNotifier::kCapacity / 4;
static_assert((EngineNotifier::kCapacity & kMask) == 0, "capacity must be a power of two");

// Takes ownership of the payload, so the function is freed even when it throws. The address of
// runTask also marks events whose payload is such a function.
void runTask(const EngineEvent &event)
{
    std::unique_ptr<std::function<void()>> task(
        static_cast<std::function<void()> *>(event.payload));
    if (task && *task)
        (*task)();
}

// Bounded multi-producer queue (sequence number per cell); one consumer.
class Notifier
{
public:
    Notifier()
    {
        // A cell is free for a position when its sequence equals it, so the first lap finds every
        // cell ready.
        for (std::size_t i = 0; i < EngineNotifier::kCapacity; ++i)
            m_cells[i].sequence.store(i, std::memory_order_relaxed);
        sem_init(&m_wake, 0, 0);
        // Must precede the thread start: run() returns after its first pass if it reads false.
        m_running.store(true);
        m_thread = std::thread([this] { run(); });
    }

    // Runs at process exit. The memory stays (static storage), so a late post from a device
    // thread lands in a queue that nobody drains instead of crashing.
    ~Notifier()
    {
        m_running.store(false);
        sem_post(&m_wake);
        if (m_thread.joinable())
            m_thread.join();
        // After the join this thread is the sole consumer, so it may call pop(). Tasks still
        // queued are freed without being run.
        EngineEvent event;
        while (pop(event)) {
            if (event.deliver == &runTask)
                delete static_cast<std::function<void()> *>(event.payload);
        }
    }

    bool push(const EngineEvent &event, bool urgent)
    {
        std::size_t position = m_enqueue.load(std::memory_order_relaxed);
        Cell *cell = nullptr;
        for (;;) {
            cell = &m_cells[position & kMask];
            const std::size_t sequence = cell->sequence.load(std::memory_order_acquire);
            // Example: filled at position 0, cell 0 holds 1. A producer arriving at position 4096
            // gets -4095, so the ring is full; once the cell is popped it holds 4096 and the
            // difference is 0.
            const auto difference
                = static_cast<std::intptr_t>(sequence) - static_cast<std::intptr_t>(position);
            if (difference == 0) {
                if (m_enqueue.compare_exchange_weak(
                        position, position + 1, std::memory_order_relaxed))
                    break;
            } else if (difference < 0) {
                return false;
            } else {
                // Another producer has already taken this position, so retry from the current one.
                position = m_enqueue.load(std::memory_order_relaxed);
            }
        }
        cell->event = event;
        // The release store publishes the event written just above; until then the consumer treats
        // the claimed cell as empty.
        cell->sequence.store(position + 1, std::memory_order_release);
        // A burst wakes it every kWakeEvery posts as well, long before the queue fills.
        wake(urgent || (position % kWakeEvery) == kWakeEvery - 1);
        return true;
    }

    // A waking post costs the poster a system call: while reports keep coming, the notifier
    // only naps and they wait for it, so that a thread rendering faster than real time posts
    // for free. Tasks wake it at once: their posters may be waiting for them.
    void wake(bool urgent)
    {
        // Pairs with the fence in run(). Either this thread sees m_sleeping set, or the consumer
        // sees the new cell before it sleeps; without both fences each could miss the other and
        // the event would lie there unnoticed.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (m_sleeping.load(std::memory_order_relaxed)) {
            // Of several producers that see the flag, only the one that clears it pays for the
            // post.
            if (m_sleeping.exchange(false))
                sem_post(&m_wake);
        } else if (urgent) {
            sem_post(&m_wake);
        }
    }

    bool running() const { return m_running.load(); }
    std::thread::id threadId() const { return m_threadId.load(); }

private:
    struct Cell
    {
        std::atomic<std::size_t> sequence {0};
        EngineEvent event;
    };

    // Consumer thread only, like pop(), because m_dequeue is not atomic.
    bool hasNext() const
    {
        const Cell &cell = m_cells[m_dequeue & kMask];
        return cell.sequence.load(std::memory_order_acquire) == m_dequeue + 1;
    }

    // Lets reports gather for a moment; a task or the end cuts it short.
    void nap()
    {
        timespec until {};
        clock_gettime(CLOCK_MONOTONIC, &until);
        until.tv_nsec += kNapNanoseconds;
        if (until.tv_nsec >= 1000000000L) {
            until.tv_nsec -= 1000000000L;
            ++until.tv_sec;
        }
        // The deadline is absolute, so a retry after a signal does not lengthen the nap.
        while (sem_clockwait(&m_wake, CLOCK_MONOTONIC, &until) != 0 && errno == EINTR) { }
    }

    bool pop(EngineEvent &event)
    {
        const std::size_t position = m_dequeue;
        Cell &cell = m_cells[position & kMask];
        // A cell that is claimed but not yet filled also stops here, even if later cells are
        // ready; this keeps delivery in position order.
        if (cell.sequence.load(std::memory_order_acquire) != position + 1)
            return false;
        event = cell.event;
        // Frees the cell for the next lap: popped at position 5, it becomes free for position
        // 4101.
        cell.sequence.store(position + EngineNotifier::kCapacity, std::memory_order_release);
        m_dequeue = position + 1;
        return true;
    }

    void run()
    {
        m_threadId.store(std::this_thread::get_id());
        std::uint64_t droppedSeen = 0;
        bool delivered = false;
        for (;;) {
            if (delivered) {
                nap();
            } else {
                m_sleeping.store(true);
                std::atomic_thread_fence(std::memory_order_seq_cst);
                // A post that missed the flag is in the queue already.
                if (!hasNext() && m_running.load()) {
                    while (sem_wait(&m_wake) != 0 && errno == EINTR) { }
                }
                m_sleeping.store(false);
            }
            delivered = false;
            EngineEvent event;
            while (m_running.load() && pop(event)) {
                deliver(event);
                delivered = true;
            }
            // Producers only count drops; logging the increase here keeps stream output off the
            // posting threads.
            const std::uint64_t dropped = s_dropped.load(std::memory_order_relaxed);
            if (dropped != droppedSeen) {
                QOV_SDK_LOG << "handler queue full, reports dropped: " << dropped - droppedSeen;
                droppedSeen = dropped;
            }
            if (!m_running.load())
                return;
        }
    }

    static void deliver(const EngineEvent &event)
    {
        if (!event.deliver)
            return;
        // An exception that left the thread function would terminate the process.
        try {
            event.deliver(event);
        } catch (const std::exception &error) {
            QOV_SDK_LOG << "handler threw: " << error.what();
        } catch (...) {
            QOV_SDK_LOG << "handler threw";
        }
    }

public:
    static std::atomic<std::uint64_t> s_dropped;

private:
    Cell m_cells[EngineNotifier::kCapacity];
    std::atomic<std::size_t> m_enqueue {0};
    std::size_t m_dequeue = 0;
    sem_t m_wake;
    std::atomic<bool> m_running {false};
    std::atomic<bool> m_sleeping {false};
    std::atomic<std::thread::id> m_threadId {};
    std::thread m_thread;
};

std::atomic<std::uint64_t> Notifier::s_dropped {0};
std::atomic<Notifier *> g_notifier {nullptr};
std::mutex g_startMutex;

} // namespace

void EngineNotifier::start()
{
    if (g_notifier.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> guard(g_startMutex);
    // The mutex makes later starters wait until the notifier is built, and the release store lets
    // other threads use it without locking.
    static Notifier notifier;
    g_notifier.store(&notifier, std::memory_order_release);
}

bool EngineNotifier::post(const EngineEvent &event)
{
    Notifier *notifier = g_notifier.load(std::memory_order_acquire);
    if (!notifier || !notifier->running())
        return false;
    if (notifier->push(event, false))
        return true;
    // Counts only reports refused by a full ring, not those posted while the notifier is stopped
    // or tasks that were given up.
    Notifier::s_dropped.fetch_add(1, std::memory_order_relaxed);
    return false;
}

bool EngineNotifier::postTask(std::function<void()> task)
{
    Notifier *notifier = g_notifier.load(std::memory_order_acquire);
    if (!notifier || !notifier->running())
        return false;
    EngineEvent event;
    event.deliver = &runTask;
    event.payload = new std::function<void()>(std::move(task));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!notifier->push(event, true)) {
        // From the notifier thread itself the queue cannot drain while we wait.
        if (!notifier->running() || isNotifierThread()
            || std::chrono::steady_clock::now() >= giveUp) {
            // The event never entered the ring, so the payload still belongs to this call.
            delete static_cast<std::function<void()> *>(event.payload);
            QOV_SDK_LOG << "handler queue full, task dropped";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool EngineNotifier::waitUntilDelivered(int timeoutMs)
{
    if (isNotifierThread())
        return false;
    // Shared with the task, so the promise survives if this caller times out and leaves first. The
    // timeout starts after queuing, which can itself take about two seconds on a full ring.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> delivered = done->get_future();
    if (!postTask([done] { done->set_value(); }))
        return false;
    return delivered.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready;
}

bool EngineNotifier::isNotifierThread()
{
    Notifier *notifier = g_notifier.load(std::memory_order_acquire);
    return notifier && notifier->threadId() == std::this_thread::get_id();
}

std::uint64_t EngineNotifier::droppedCount()
{
    return Notifier::s_dropped.load(std::memory_order_relaxed);
}

} // namespace qov
