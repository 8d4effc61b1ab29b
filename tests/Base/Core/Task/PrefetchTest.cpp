#include <gtest/gtest.h>

#include <QSemaphore>

#include <atomic>

#include "Base/Core/Task/Prefetch.h"

namespace {

// A read is started once however often asked, taken once, and taken also while it still
// runs (the taker waits); without a start there is nothing to take.
TEST(PrefetchTest, AReadIsStartedOnceAndTakenOnce)
{
    Prefetch<int> prefetch;
    EXPECT_FALSE(prefetch.take().has_value());

    std::atomic<int> reads {0};
    QSemaphore release;
    const auto read = [&] {
        release.acquire();
        return ++reads * 10;
    };
    prefetch.start(read);
    prefetch.start(read);
    release.release(2);
    EXPECT_EQ(prefetch.take(), 10);
    EXPECT_FALSE(prefetch.take().has_value());
    EXPECT_EQ(reads.load(), 1);

    prefetch.start(read);
    EXPECT_EQ(prefetch.take(), 20);
}

} // namespace
