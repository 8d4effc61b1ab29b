/*
 * Hands an inner task to a pool thread and checks that its result comes back on the receiver's
 * thread. The inner task may finish inside its handle() or later, from an event loop on the pool
 * thread. Destroying the outer task drops a result that is still outstanding. Where a count
 * matters, tests wait for the pool and then process events, so that results queued between threads
 * have landed first.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

#include "Base/Core/Task/FunctionTask.h"
#include "Base/Core/Task/ThreadTask.h"
#include "support/QtWaiters.h"

namespace {

// Finishes from its own thread's event loop, never inside handle().
class EventTask : public Task<int>
{
public:
    void handle() override
    {
        // The value tells where the timer fired: 5 on the thread the task belongs to, -1 on
        // another. A timer needs a running event loop on its thread, so without one no result
        // would come.
        QTimer::singleShot(1, this, [this] { finish(QThread::currentThread() == thread() ? 5 : -1); });
    }
};

class ThreadTaskTest : public ::testing::Test
{
protected:
    // The pool has to be idle before the members are destroyed, where m_context goes ahead of
    // m_pool.
    void TearDown() override { m_pool.waitForDone(); }
    QThreadPool m_pool;
    QObject m_context;
};

TEST_F(ThreadTaskTest, RunsTheInnerTaskOnAPoolThreadAndDeliversOnTheReceiversThread)
{
    // Atomic because the pool thread writes it and the test reads it. The variables set by the
    // handler are plain, as that runs on the test's thread.
    std::atomic<QThread *> ranOn {nullptr};
    auto *inner = new FunctionTask<int>([&ranOn] {
        ranOn = QThread::currentThread();
        return 42;
    });
    ThreadTask<int> task(&m_pool, inner);
    int value = 0;
    int calls = 0;
    QThread *deliveredOn = nullptr;
    task.connectFinished(&m_context, [&](int v) {
        value = v;
        ++calls;
        deliveredOn = QThread::currentThread();
    });
    task.handle();
    task.handle(); // ignored
    ASSERT_TRUE(qovtest::waitUntil([&] { return calls > 0; }));
    // Lets a run wrongly caused by the second handle() finish and deliver before the calls are
    // counted.
    m_pool.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(value, 42);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(ranOn.load(), QThread::currentThread());
    EXPECT_EQ(deliveredOn, QThread::currentThread());
}

TEST_F(ThreadTaskTest, AnInnerTaskWaitingForEventsFinishesInsideThePoolThreadsLoop)
{
    ThreadTask<int> task(&m_pool, new EventTask);
    int value = 0;
    task.connectFinished(&m_context, [&](int v) { value = v; });
    task.handle();
    ASSERT_TRUE(qovtest::waitUntil([&] { return value != 0; }));
    EXPECT_EQ(value, 5);
}

TEST_F(ThreadTaskTest, DestroyingAStartedTaskDropsTheResult)
{
    // The gate and the flag live outside the block below because the function still uses them
    // after the task is destroyed.
    QSemaphore gate;
    std::atomic<bool> ran {false};
    int calls = 0;
    {
        ThreadTask<int> task(&m_pool, new FunctionTask<int>([&] {
            gate.acquire();
            ran = true;
            return 1;
        }));
        task.connectFinished(&m_context, [&](int) { ++calls; });
        task.handle();
    }
    gate.release();
    m_pool.waitForDone();
    QCoreApplication::processEvents();
    // The function runs to its end even though its task is gone; just the delivery is dropped.
    EXPECT_TRUE(ran);
    EXPECT_EQ(calls, 0);
}

TEST_F(ThreadTaskTest, DestroyingAnUnstartedTaskDeletesTheInnerTaskAndRunsNothing)
{
    bool ran = false;
    QPointer<FunctionTask<int>> inner = new FunctionTask<int>([&ran] {
        ran = true;
        return 1;
    });
    delete new ThreadTask<int>(&m_pool, inner);
    // Checked with no event loop in between: an inner task that was not started is deleted
    // together with its outer one.
    EXPECT_TRUE(inner.isNull());
    EXPECT_FALSE(ran);
}

TEST_F(ThreadTaskTest, AutoDeleteRemovesTheTaskAfterItsResult)
{
    QPointer<ThreadTask<int>> task =
        new ThreadTask<int>(&m_pool, new FunctionTask<int>([] { return 3; }));
    task->setAutoDelete(true);
    int value = 0;
    task->connectFinished(&m_context, [&](int v) { value = v; });
    task->handle();
    // The pointer turns null after the result was delivered, so the value can be checked right
    // away.
    EXPECT_TRUE(qovtest::waitUntil([&] { return task.isNull(); }));
    EXPECT_EQ(value, 3);
}

} // namespace
