#include <gtest/gtest.h>

#include <QObject>
#include <QReadWriteLock>

#include <functional>
#include <memory>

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

} // namespace
