/*
 * Runs queues of stages and checks their order, their early end and who deletes what. A stage's
 * handler receives a TaskTransfer ahead of the stage's own results: calling finish() on it ends
 * the queue with the given results, and leaving it alone lets the next stage start. A queue that
 * runs out of stages finishes with default results. InstantTask records its start in g_started,
 * which the fixture clears before a test, so stages that ran can be told from those merely added.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QString>

#include <vector>

#include "Base/Core/Task/DelayTask.h"
#include "Base/Core/Task/TaskQueue.h"
#include "support/QtWaiters.h"

namespace {

// Lives outside the stages, which may be deleted by the time a test looks, so the start order can
// still be read afterwards.
std::vector<QString> g_started;

// Finishes at once, inside handle(), with its name and whether it "failed".
class InstantTask : public Task<QString, bool>
{
public:
    InstantTask(QString name, bool ok)
        : m_name(std::move(name))
        , m_ok(ok)
    { }
    void handle() override
    {
        g_started.push_back(m_name);
        finish(m_name, m_ok);
    }

private:
    QString m_name;
    bool m_ok;
};

using Queue = TaskQueue<int, QString>;

struct QueueResult
{
    int calls = 0;
    // Starts at -1 so that a delivered default of 0 differs from no delivery at all.
    int code = -1;
    QString text;
};

void watch(Queue *queue, QueueResult *result, QObject *context)
{
    queue->connectFinished(context, [result](int code, const QString &text) {
        ++result->calls;
        result->code = code;
        result->text = text;
    });
}

class TaskQueueTest : public ::testing::Test
{
protected:
    void SetUp() override { g_started.clear(); }
    QObject m_context;
};

TEST_F(TaskQueueTest, EmptyQueueFinishesWithDefaultResultsAtOnce)
{
    // The queue deletes itself although no flag is set here, so it has to be created with new; on
    // the stack it would be destroyed twice.
    QPointer<Queue> queue = new Queue;
    QueueResult result;
    watch(queue, &result, &m_context);
    queue->handle();
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.code, 0);
    EXPECT_TRUE(result.text.isEmpty());
    EXPECT_TRUE(qovtest::waitUntil([&] { return queue.isNull(); })); // deletes itself
}

TEST_F(TaskQueueTest, StagesRunInOrderAndFailuresDoNotStopTheQueueByThemselves)
{
    auto *queue = new Queue;
    std::vector<QString> handled;
    for (auto [name, ok] : {std::pair {"a", true}, {"b", false}, {"c", true}}) {
        // The handler ignores its transfer. Stage "b" reports false and "c" still starts, because
        // a stage's results mean nothing to the queue itself.
        queue->addTask<InstantTask>(QString(name), ok)
            ->connectFinished(
                &m_context, [&handled](TaskTransfer<int, QString>, const QString &n, bool) {
                    handled.push_back(n);
                });
    }
    QueueResult result;
    watch(queue, &result, &m_context);
    queue->handle();
    EXPECT_EQ(g_started, (std::vector<QString> {"a", "b", "c"}));
    EXPECT_EQ(handled, g_started);
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.code, 0);
}

TEST_F(TaskQueueTest, HandlerEndsTheQueueOnceWithItsResults)
{
    auto *queue = new Queue;
    for (auto [name, ok] : {std::pair {"a", true}, {"b", false}, {"c", true}}) {
        queue->addTask<InstantTask>(QString(name), ok)
            ->connectFinished(
                &m_context, [](TaskTransfer<int, QString> transfer, const QString &n, bool ok) {
                    // At "b" ok is false, so the queue finishes with 7 and "stage b failed" before
                    // "c" is started. After "a" the transfer is left alone and the queue goes on.
                    if (!ok)
                        transfer.finish(7, "stage " + n + " failed");
                });
    }
    QueueResult result;
    watch(queue, &result, &m_context);
    queue->handle();
    EXPECT_EQ(g_started, (std::vector<QString> {"a", "b"}));
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(result.code, 7);
    EXPECT_EQ(result.text, "stage b failed");
    // Gives "c" the chance to start late from the event loop, which would raise the size to 3.
    QCoreApplication::processEvents();
    EXPECT_EQ(g_started.size(), 2u);
}

TEST_F(TaskQueueTest, StageAroundAnExistingTaskKeepsItsOwnDeletionFlag)
{
    auto *queue = new Queue;
    QPointer<InstantTask> kept = new InstantTask("kept", true);
    // This form of addTask() takes an existing task; the one below creates the task from a type
    // and constructor arguments. The deletion flag of an existing task stays as its owner set it,
    // here off.
    queue->addTask(kept.data());
    queue->addTask<InstantTask>(QString("made"), true);
    queue->handle();
    // Carries out pending deleteLater() calls now, so that a deletion wrongly scheduled for the
    // kept task would show in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(kept.isNull()); // not auto-deleting: its owner deletes it
    EXPECT_EQ(g_started, (std::vector<QString> {"kept", "made"}));
    delete kept;
}

TEST_F(TaskQueueTest, PendingTasksOfAStoppedQueueAreDisposedOfByTheirOwnFlag)
{
    auto *queue = new Queue;
    queue->addTask<InstantTask>(QString("first"), false)
        ->connectFinished(
            &m_context, [](TaskTransfer<int, QString> transfer, const QString &, bool) {
                transfer.finish(1, "stop");
            });
    // Added second, so it is still waiting when "first" ends the queue. Its own auto-delete flag
    // gets it deleted although its handle() is not run, as g_started shows.
    QPointer<InstantTask> selfDeleting = new InstantTask("never", true);
    selfDeleting->setAutoDelete(true);
    queue->addTask(selfDeleting.data());
    queue->handle();
    EXPECT_TRUE(qovtest::waitUntil([&] { return selfDeleting.isNull(); }));
    EXPECT_EQ(g_started, (std::vector<QString> {"first"}));
}

TEST_F(TaskQueueTest, AsynchronousStagesHandOverThroughTheEventLoop)
{
    auto *queue = new TaskQueue<bool>;
    std::vector<bool> results;
    for (long long delay : {30LL, 0LL}) {
        queue->addTask<DelayTask>(delay)->connectFinished(
            &m_context, [&results](TaskTransfer<bool>, bool done) { results.push_back(done); });
    }
    int finishedCalls = 0;
    queue->connectFinished(&m_context, [&](bool) { ++finishedCalls; });
    queue->handle();
    // No stage has finished when handle() returns. The step from the first stage to the second,
    // and from there to the end of the queue, happens in the event loop that waitUntil() runs.
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(qovtest::waitUntil([&] { return finishedCalls == 1; }));
    EXPECT_EQ(results, (std::vector<bool> {true, true}));
}

} // namespace
