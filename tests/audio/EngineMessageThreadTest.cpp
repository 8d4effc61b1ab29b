#include "EngineMessageThread.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using qov::EngineMessageThread;

std::thread::id messageThreadId()
{
    return EngineMessageThread::call([] { return std::this_thread::get_id(); });
}

// The test main started it before anything asked for the message manager.
TEST(EngineMessageThread, IsJucesMessageThreadAndNotTheCallers)
{
    EXPECT_TRUE(EngineMessageThread::start());
    EXPECT_TRUE(EngineMessageThread::start()); // later starts do nothing
    EXPECT_FALSE(EngineMessageThread::isThisTheMessageThread());
    EXPECT_FALSE(juce::MessageManager::existsAndIsCurrentThread());

    const bool onBoth = EngineMessageThread::call([] {
        return EngineMessageThread::isThisTheMessageThread()
            && juce::MessageManager::existsAndIsCurrentThread();
    });
    EXPECT_TRUE(onBoth);
    EXPECT_NE(messageThreadId(), std::this_thread::get_id());
}

// Calls from many threads run one at a time on the one thread: the plain counter needs no lock.
TEST(EngineMessageThread, CallsFromSeveralThreadsRunOnTheMessageThread)
{
    const std::thread::id target = messageThreadId();
    int counter = 0;
    std::atomic<int> elsewhere {0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 6; ++t) {
        callers.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                EngineMessageThread::callSync([&] {
                    ++counter;
                    if (std::this_thread::get_id() != target)
                        ++elsewhere;
                });
            }
        });
    }
    for (auto &caller : callers)
        caller.join();
    EXPECT_EQ(counter, 300);
    EXPECT_EQ(elsewhere.load(), 0);
}

// A call made on the message thread itself runs at once instead of waiting for itself.
TEST(EngineMessageThread, ACallFromTheMessageThreadRunsAtOnce)
{
    std::vector<int> order;
    bool flushed = true;
    EngineMessageThread::callSync([&] {
        order.push_back(1);
        EngineMessageThread::callSync([&] { order.push_back(2); });
        order.push_back(3);
        flushed = EngineMessageThread::flush(); // cannot wait for itself
    });
    EXPECT_EQ(order, (std::vector<int> {1, 2, 3}));
    EXPECT_FALSE(flushed);
}

TEST(EngineMessageThread, CallGivesTheResultAndTheException)
{
    EXPECT_EQ(EngineMessageThread::call([] { return 42; }), 42);
    EXPECT_THROW(EngineMessageThread::callSync([] { throw std::runtime_error("refused"); }),
        std::runtime_error);
    EXPECT_EQ(EngineMessageThread::call([] { return 7; }), 7); // the thread survived it
}

TEST(EngineMessageThread, FlushWaitsForEverythingPostedBefore)
{
    std::vector<int> seen; // written on the message thread only until flush returns
    for (int i = 0; i < 200; ++i)
        EngineMessageThread::post([&seen, i] { seen.push_back(i); });
    ASSERT_TRUE(EngineMessageThread::flush());
    ASSERT_EQ(seen.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
}

// Process exit stops the loop even while messages keep queueing more messages.
TEST(EngineMessageThreadDeathTest, ExitEndsTheLoopWhileWorkKeepsComing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            struct Chain
            {
                static void next()
                {
                    EngineMessageThread::post([] { next(); });
                }
            };
            for (int i = 0; i < 4; ++i)
                Chain::next();
            EngineMessageThread::flush();
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

} // namespace
