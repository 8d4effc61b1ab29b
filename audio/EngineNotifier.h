#pragma once

#include <cstdint>
#include <functional>

namespace qov {

// One report for an application handler. The reporting code fills the values and names the
// function that hands them to the handler; that function runs on the notifier thread.
struct EngineEvent
{
    using Deliver = void (*)(const EngineEvent &);

    Deliver deliver = nullptr;
    std::int64_t id = 0;
    double value = 0.0;
    double secondValue = 0.0;
    float left = 0.0f;
    float right = 0.0f;
    int index = 0;
    void *payload = nullptr;
};

// The one long-lived thread that calls the application's handlers, so that no reporting
// thread (the audio thread least of all) starts, joins or waits for a thread. Reports are
// delivered one at a time in the order they were posted, which keeps the order per handler.
// A handler must return quickly: it delays every report queued behind it.
class EngineNotifier
{
public:
    static constexpr int kCapacity = 4096;

    // Any thread but the audio thread. Starts the notifier thread; later calls do nothing.
    static void start();

    // Any thread, the audio thread included: lock-free, allocation-free. Queues the report;
    // false (the report is dropped) when the notifier has not been started or its queue is
    // full. Reports are level meters, positions and beats: dropping beats blocking. While
    // reports keep coming they reach their handlers a couple of milliseconds late, in
    // batches: a render faster than real time must not pay a wake-up per report.
    static bool post(const EngineEvent &event);

    // Any thread but the audio thread. Runs task on the notifier thread after everything
    // posted before it. Waits for room while the queue is full; false when the task could
    // not be queued (notifier not running, or no room within two seconds).
    static bool postTask(std::function<void()> task);

    // Any thread but the audio thread and the notifier thread. Waits until everything posted
    // before this call has been delivered; false on timeout or when not running.
    static bool waitUntilDelivered(int timeoutMs = 5000);

    // Any thread. Whether the current thread is the notifier thread.
    static bool isNotifierThread();

    // Any thread. Reports dropped because the queue was full, since the process started.
    static std::uint64_t droppedCount();
};

} // namespace qov
