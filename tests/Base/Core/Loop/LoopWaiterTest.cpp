#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "Base/Core/Loop/LoopWaiter.h"
#include "Base/Core/Task/DelayTask.h"

namespace {

TEST(LoopWaiterTest, WakeUpBeforeWaitReturnsWithoutRunningTheLoop)
{
    LoopWaiter waiter;
    bool eventRan = false;
    QTimer::singleShot(0, [&] { eventRan = true; });
    waiter.wakeUp();
    waiter.wait();
    EXPECT_FALSE(eventRan) << "the nested loop ran";

    // The count is back at 0: the next wait blocks until its own wake-up.
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(50, &waiter, &LoopWaiter::wakeUp);
    waiter.wait();
    EXPECT_TRUE(eventRan);
    EXPECT_GE(clock.elapsed(), 45);
}

TEST(LoopWaiterTest, WaitsForATaskThatWakesItFromTheLoop)
{
    LoopWaiter waiter;
    auto *task = new DelayTask(30);
    task->setAutoDelete(true);
    bool result = false;
    task->connectFinished(&waiter, [&](bool finished) {
        result = finished;
        waiter.wakeUp();
    });
    task->handle();
    waiter.wait();
    EXPECT_TRUE(result);
}

TEST(LoopWaiterTest, ATaskThatFinishesInsideHandleDoesNotBlockTheWait)
{
    LoopWaiter waiter;
    DelayTask task(60000);
    task.connectFinished(&waiter, [&](bool) { waiter.wakeUp(); });
    task.handle();
    task.cancel(); // finishes at once, before the wait
    waiter.wait();
    SUCCEED();
}

} // namespace
