#include "process/GraphEditQueue.h"

#include "EngineMessageThread.h"
#include "support/Gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using qov::EngineMessageThread;
using qov::GraphEditQueue;

// Keeps the message thread inside one message until released.
class MessageThreadGate
{
public:
    void hold()
    {
        EngineMessageThread::post([this] { m_gate.block(); });
        ASSERT_TRUE(m_gate.waitUntilHeld());
    }

    void release() { m_gate.release(); }

private:
    qovtest::Gate m_gate;
};

// Edits that queue up while the message thread is busy run in one message, so the graph's
// deferred rebuild runs once for all of them.
TEST(GraphEditQueue, EditsQueuedMeanwhileRunInOneMessageOnTheMessageThread)
{
    GraphEditQueue queue;
    constexpr int kCallers = 6;
    std::atomic<int> onMessageThread {0};
    MessageThreadGate gate;
    gate.hold();
    std::vector<std::thread> callers;
    for (int i = 0; i < kCallers; ++i) {
        callers.emplace_back([&] {
            queue.run([&] {
                if (EngineMessageThread::isThisTheMessageThread())
                    ++onMessageThread;
            });
        });
    }
    while (queue.getQueuedCount() < kCallers)
        std::this_thread::yield();
    gate.release();
    for (auto &caller : callers)
        caller.join();

    EXPECT_EQ(onMessageThread.load(), kCallers);
    EXPECT_EQ(queue.getBatchCount(), 1u);
    EXPECT_EQ(queue.getQueuedCount(), 0u);
    // Once the batch has let the thread go, the next edit opens another.
    ASSERT_TRUE(EngineMessageThread::flush());
    queue.run([] {});
    EXPECT_EQ(queue.getBatchCount(), 2u);
}

TEST(GraphEditQueue, OnTheMessageThreadAnEditRunsAtOnce)
{
    GraphEditQueue queue;
    bool ran = false;
    EngineMessageThread::call([&] { queue.run([&] { ran = true; }); });
    EXPECT_TRUE(ran);
    EXPECT_EQ(queue.getBatchCount(), 0u);
}

TEST(GraphEditQueue, AnEditsExceptionReachesItsCallerAndTheNextEditRuns)
{
    GraphEditQueue queue;
    EXPECT_THROW(queue.run([] { throw std::runtime_error("edit failed"); }), std::runtime_error);
    int ran = 0;
    queue.run([&] { ++ran; });
    EXPECT_EQ(ran, 1);
}

} // namespace
