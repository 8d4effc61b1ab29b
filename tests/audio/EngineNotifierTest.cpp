/*
 * Posts events and tasks to the static EngineNotifier and checks the order, thread, dropping and
 * fault handling of what it delivers. Events built by recordEvent carry record as their deliver
 * function, which appends to global vectors under g_mutex; the fixture empties them before each
 * test. Most tests post, wait with waitUntilDelivered and only then lock the mutex to look at the
 * results. The HandlerSlot tests at the end cover a slot that holds one replaceable callback.
 */
#include "EngineNotifier.h"
#include "HandlerSlot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// What the deliver functions of these tests record; reset by the fixture.
std::mutex g_mutex;
std::vector<std::pair<int, int>> g_received; // (producer, sequence)
// Grows in step with g_received, one entry per recorded event.
std::vector<std::thread::id> g_threads;

void record(const qov::EngineEvent &event)
{
    std::lock_guard<std::mutex> guard(g_mutex);
    g_received.emplace_back(static_cast<int>(event.id), event.index);
    g_threads.push_back(std::this_thread::get_id());
}

// Puts the producer in id and the sequence number in index, where record reads them back.
qov::EngineEvent recordEvent(int producer, int sequence)
{
    qov::EngineEvent event;
    event.deliver = &record;
    event.id = producer;
    event.index = sequence;
    return event;
}

class EngineNotifierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qov::EngineNotifier::start();
        // Lets leftovers of an earlier test arrive before the vectors are emptied; a late event
        // would otherwise count in the next test.
        ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());
        // Taken only after the wait: record needs this mutex, so holding it earlier would block
        // the very delivery being waited for.
        std::lock_guard<std::mutex> guard(g_mutex);
        g_received.clear();
        g_threads.clear();
    }
};

TEST_F(EngineNotifierTest, DeliversInPostingOrderOnOneOtherThread)
{
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(qov::EngineNotifier::post(recordEvent(0, i)));
    ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());

    std::lock_guard<std::mutex> guard(g_mutex);
    ASSERT_EQ(g_received.size(), 1000u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(g_received[i].second, i);
    for (const std::thread::id &id : g_threads) {
        ASSERT_EQ(id, g_threads.front());
        ASSERT_NE(id, std::this_thread::get_id());
    }
}

TEST_F(EngineNotifierTest, KeepsEachProducersOrderWhenProducersRace)
{
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p)
        producers.emplace_back([p] {
            // A full queue makes post return false. Retrying the same number until it is taken
            // keeps the producer's 500 events complete and in order.
            for (int i = 0; i < 500; ++i)
                while (!qov::EngineNotifier::post(recordEvent(p, i)))
                    std::this_thread::yield();
        });
    for (std::thread &producer : producers)
        producer.join();
    ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());

    std::lock_guard<std::mutex> guard(g_mutex);
    ASSERT_EQ(g_received.size(), 2000u);
    // Producers may interleave freely, but next[p] is the number due from producer p. Receiving
    // (0,0), (1,0), (0,1) passes, while (0,1) as the first event fails because next[0] is still 0.
    std::vector<int> next(4, 0);
    for (const auto &[producer, sequence] : g_received)
        ASSERT_EQ(sequence, next[producer]++) << producer;
}

// Reports alone, no task behind them to wake the notifier: every one arrives, whether it
// meets the notifier asleep, napping between batches or going to sleep.
TEST_F(EngineNotifierTest, ReportsArriveWithoutATaskBehindThem)
{
    std::vector<std::thread> producers;
    for (int p = 0; p < 3; ++p)
        producers.emplace_back([p] {
            // The pauses differ by producer: producer 0 sleeps at i = 0, 7, 14 and so on, at i = 7
            // for 7 * 37 = 259 microseconds. The modulus keeps each requested pause below 5 ms.
            for (int i = 0; i < 300; ++i) {
                while (!qov::EngineNotifier::post(recordEvent(p, i)))
                    std::this_thread::yield();
                // Bursts and gaps of every length up to a few naps.
                if (i % (7 + p) == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds((i * 37 + p * 11) % 5000));
            }
        });
    for (std::thread &producer : producers)
        producer.join();

    // Polls the results instead of calling waitUntilDelivered, so that only the reports themselves
    // can have woken the notifier.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::unique_lock<std::mutex> lock(g_mutex);
    while (g_received.size() < 900u && std::chrono::steady_clock::now() < giveUp) {
        // Released during the sleep, since record needs the mutex to add the missing events.
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock.lock();
    }
    EXPECT_EQ(g_received.size(), 900u);
}

TEST_F(EngineNotifierTest, FullQueueDropsReportsWithoutBlockingThePoster)
{
    // hold the notifier thread inside a task
    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    std::atomic<bool> holding {false};
    // The task holds these locals by reference, so the test must not return before the task has
    // ended; waitUntilDelivered further down sees to that once the gate is open.
    ASSERT_TRUE(qov::EngineNotifier::postTask([&] {
        holding = true;
        std::unique_lock<std::mutex> lock(gate);
        opened.wait(lock, [&] { return open; });
    }));
    // Filling starts only when the task is running. From then on nothing leaves the queue, which
    // makes the accepted count exact.
    while (!holding)
        std::this_thread::yield();

    // The counter runs on across tests, and others here may meet a full queue too, so only its
    // growth is compared.
    const std::uint64_t droppedBefore = qov::EngineNotifier::droppedCount();
    int accepted = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < qov::EngineNotifier::kCapacity + 50; ++i)
        accepted += qov::EngineNotifier::post(recordEvent(0, i)) ? 1 : 0;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::seconds(1));
    EXPECT_EQ(accepted, qov::EngineNotifier::kCapacity);
    EXPECT_EQ(qov::EngineNotifier::droppedCount() - droppedBefore, 50u);

    {
        // Changed under the mutex the task waits with; otherwise the change could fall between the
        // task's check and its sleep, and the wake-up would be lost.
        std::lock_guard<std::mutex> guard(gate);
        open = true;
    }
    opened.notify_all();
    ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());
    std::lock_guard<std::mutex> guard(g_mutex);
    EXPECT_EQ(g_received.size(), static_cast<std::size_t>(accepted));
}

TEST_F(EngineNotifierTest, ThrowingHandlerDoesNotStopDelivery)
{
    qov::EngineEvent throwing;
    // This handler records nothing, so the single entry at the end belongs to the event posted
    // after it.
    throwing.deliver = [](const qov::EngineEvent &) { throw std::runtime_error("handler fault"); };
    ASSERT_TRUE(qov::EngineNotifier::post(throwing));
    ASSERT_TRUE(qov::EngineNotifier::post(recordEvent(0, 1)));
    ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());

    std::lock_guard<std::mutex> guard(g_mutex);
    ASSERT_EQ(g_received.size(), 1u);
}

TEST(HandlerSlot, EmptySlotIsSkippedAndEmptyFunctionClears)
{
    qov::HandlerSlot<void(int)> slot;
    EXPECT_FALSE(slot.call(1));

    int sum = 0;
    slot.set([&sum](int value) { sum += value; });
    EXPECT_TRUE(slot.call(2));
    slot.set([&sum](int value) { sum += 10 * value; }); // replaces
    EXPECT_TRUE(slot.call(3));
    slot.set(nullptr);
    EXPECT_FALSE(slot.call(4));
    EXPECT_FALSE(slot.isSet());
    // 2 from the first handler and 10 * 3 = 30 from its replacement; the calls with 1 and 4 met an
    // empty slot.
    EXPECT_EQ(sum, 32);
}

TEST(HandlerSlot, HandlerMayReplaceItselfWhileRunning)
{
    qov::HandlerSlot<void()> slot;
    int calls = 0;
    // The running function clears the slot it was set in, so call has to keep it alive until it
    // returns.
    slot.set([&] {
        ++calls;
        slot.set(nullptr); // would deadlock if the call held the slot's lock
    });
    // True means that a handler ran, not that the slot is still filled afterwards.
    EXPECT_TRUE(slot.call());
    EXPECT_FALSE(slot.call());
    EXPECT_EQ(calls, 1);
}

} // namespace
