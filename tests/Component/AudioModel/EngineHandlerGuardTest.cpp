#include <gtest/gtest.h>

#include <QObject>
#include <QReadWriteLock>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "Component/AudioModel/EngineHandlerGuard.h"

namespace {

QReadWriteLock s_testLock;

// Handlers kept by the engine outlive the guarded object; once it is closed they answer
// their fallback and never reach it.
TEST(EngineHandlerGuardTest, ClosedHandlersAnswerTheirFallback)
{
    auto object = std::make_unique<QObject>();
    auto guard = std::make_unique<EngineHandlerGuard<QObject>>(s_testLock, object.get());
    int calls = 0;
    const std::function<void(int)> handler
        = guard->wrap([&](QObject *, int value) { calls += value; });
    const std::function<float(double)> gain
        = guard->wrapOr(1.0f, [](QObject *, double seconds) { return float(seconds) / 4; });

    handler(2);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(gain(1.0), 0.25f);

    int cleanUps = 0;
    guard->close([&] {
        EXPECT_FALSE(s_testLock.tryLockForRead()) << "clean-up runs with handlers kept out";
        ++cleanUps;
    });
    guard->close([&] { ++cleanUps; });
    EXPECT_EQ(cleanUps, 1);
    EXPECT_FALSE(guard->isOpen());

    guard.reset();
    object.reset();
    handler(5);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(gain(1.0), 1.0f);
}

// The destructor's first step must not overtake a handler that is running on an engine
// thread: close() waits for it, so its clean-up and everything after see the handler done.
TEST(EngineHandlerGuardTest, CloseWaitsForARunningHandler)
{
    QReadWriteLock lock;
    QObject object;
    EngineHandlerGuard<QObject> guard(lock, &object);
    std::promise<void> entered;
    std::promise<void> proceed;
    std::shared_future<void> proceeding = proceed.get_future().share();
    std::atomic_bool handlerReturned {false};
    std::atomic_bool closeReturned {false};
    const std::function<void()> handler = guard.wrap([&](QObject *) {
        entered.set_value();
        proceeding.wait();
        handlerReturned = true;
    });

    std::thread engine(handler);
    entered.get_future().wait();
    // The handler goes on once close() waits for the lock (a waiting writer keeps readers
    // out), or once close() returned without waiting.
    std::thread releaser([&] {
        while (!closeReturned && lock.tryLockForRead()) {
            lock.unlock();
            std::this_thread::yield();
        }
        proceed.set_value();
    });
    bool handlerDoneAtCleanUp = false;
    guard.close([&] { handlerDoneAtCleanUp = handlerReturned; });
    closeReturned = true;
    releaser.join();
    engine.join();

    EXPECT_TRUE(handlerDoneAtCleanUp);
    int late = 0;
    guard.wrap([&](QObject *) { ++late; })();
    EXPECT_EQ(late, 0) << "closed before the object goes";
}

} // namespace
