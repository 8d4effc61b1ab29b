/*
 * Wraps an inner task that can be started ahead of time with startInner() while its results are
 * held back until handle(). The tests cover both orders, results before handle() and handle()
 * before results. The inner work runs either directly or on m_pool behind m_gate, which lets a
 * test decide when the pool thread may finish. Handlers write into a Seen, whose call count tells
 * withheld, delivered and repeated results apart.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSemaphore>
#include <QString>
#include <QThreadPool>

#include "Base/Core/Task/FunctionTask.h"
#include "Base/Core/Task/PreHandleTask.h"
#include "Base/Core/Task/ThreadTask.h"
#include "support/QtWaiters.h"

namespace {

using Line = PreHandleTask<int, QString>;

struct Seen
{
    int calls = 0;
    int code = 0;
    QString text;
};

// The handler keeps the bare Seen pointer, so the Seen must live as long as results can still be
// delivered.
void watch(Line *task, Seen *seen, QObject *context)
{
    task->connectFinished(context, [seen](int code, const QString &text) {
        ++seen->calls;
        seen->code = code;
        seen->text = text;
    });
}

class PreHandleTaskTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Opens the gate before waiting: a test that stopped at a failed ASSERT can leave a pool
        // thread blocked in acquire(), and waitForDone() has no time limit here.
        m_gate.release(100);
        m_pool.waitForDone();
    }

    // Finishes on a pool thread once the gate opens.
    Task<int, QString> *gatedInner(int *runs)
    {
        return new ThreadTask<int, QString>(&m_pool, new FunctionTask<int, QString>([this, runs] {
            ++*runs;
            m_gate.acquire();
            return std::tuple<int, QString>(9, "pool");
        }));
    }

    QThreadPool m_pool;
    QSemaphore m_gate;
    QObject m_context;
};

TEST_F(PreHandleTaskTest, KeepsResultsThatArriveBeforeHandleUntilHandled)
{
    int runs = 0;
    Line task(new FunctionTask<int, QString>([&runs] {
        ++runs;
        return std::tuple<int, QString>(4, "early");
    }));
    Seen seen;
    watch(&task, &seen, &m_context);
    task.startInner();
    task.startInner(); // once only
    // Gives a result that was wrongly queued the chance to show up before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.calls, 0);
    task.handle();
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.code, 4);
    EXPECT_EQ(seen.text, "early");
    EXPECT_EQ(runs, 1);
}

TEST_F(PreHandleTaskTest, HandledFirstItFinishesWhenTheResultsArriveFromAnotherThread)
{
    int runs = 0;
    Line task(gatedInner(&runs));
    Seen seen;
    watch(&task, &seen, &m_context);
    task.handle(); // starts the inner task, nobody had
    task.handle(); // ignored
    EXPECT_TRUE(task.innerStarted());
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.calls, 0);
    m_gate.release();
    ASSERT_TRUE(qovtest::waitUntil([&] { return seen.calls > 0; }));
    // Empties the pool and then the event queue before counting, so that a second delivery caused
    // by the second handle() would be seen.
    m_pool.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.code, 9);
    EXPECT_EQ(seen.text, "pool");
    EXPECT_EQ(runs, 1);
}

TEST_F(PreHandleTaskTest, StartedEarlyAndFinishedOnThePoolItHandsOverOnHandle)
{
    int runs = 0;
    Line task(gatedInner(&runs));
    Seen seen;
    watch(&task, &seen, &m_context);
    task.startInner();
    m_gate.release();
    m_pool.waitForDone();
    QCoreApplication::processEvents(); // the queued result arrives, held back
    EXPECT_EQ(seen.calls, 0);
    task.handle();
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.code, 9);
}

TEST_F(PreHandleTaskTest, DestructionDeletesTheInnerTaskLaterAndDropsALateResult)
{
    int runs = 0;
    Seen seen;
    QPointer<Task<int, QString>> inner = gatedInner(&runs);
    {
        // The gate has no permits yet, so the inner function cannot have returned when this scope
        // ends and the outer task is destroyed.
        Line task(inner);
        watch(&task, &seen, &m_context);
        task.handle();
    }
    EXPECT_FALSE(inner.isNull()); // later, not at once
    // The gate is still closed, so the inner task goes away without waiting for its function to
    // return. The result is let through afterwards and must find no receiver.
    EXPECT_TRUE(qovtest::waitUntil([&] { return inner.isNull(); }));
    m_gate.release();
    m_pool.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.calls, 0);
}

TEST_F(PreHandleTaskTest, InAQueueStageItWaitsForThePoolAndAutoDeletes)
{
    int runs = 0;
    QPointer<Line> task = new Line(gatedInner(&runs));
    task->setAutoDelete(true);
    Seen seen;
    watch(task, &seen, &m_context);
    task->handle();
    m_gate.release();
    // Deletion follows delivery, so the count can be checked as soon as the pointer is null.
    EXPECT_TRUE(qovtest::waitUntil([&] { return task.isNull(); }));
    EXPECT_EQ(seen.calls, 1);
}

} // namespace
