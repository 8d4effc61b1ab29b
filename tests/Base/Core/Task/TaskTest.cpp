/*
 * Finishes a task from a second thread and checks that the handler runs on the thread of the
 * context object given to connectFinished(), or not at all once that context is gone.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QThread>

#include <memory>

#include "Base/Core/Task/Task.h"
#include "support/QtWaiters.h"

namespace {

// Finishes on a worker thread, as work handed to another thread does.
class WorkerTask : public Task<int, QString, std::shared_ptr<int>>
{
public:
    void handle() override
    {
        m_thread.reset(QThread::create([this] { finish(42, "done", std::make_shared<int>(7)); }));
        m_thread->start();
    }
    // Waits for the thread before the members go, since its function uses this task and Qt aborts
    // when a running QThread is destroyed. m_thread is null until handle() has been called.
    ~WorkerTask() override { m_thread->wait(); }

private:
    std::unique_ptr<QThread> m_thread;
};

TEST(TaskTest, ResultsReachTheContextsThreadThroughTheEventLoop)
{
    WorkerTask task;
    QObject context;
    QThread *handlerThread = nullptr;
    int code = 0;
    QString text;
    int shared = 0;
    task.connectFinished(&context, [&](int c, const QString &t, const std::shared_ptr<int> &p) {
        handlerThread = QThread::currentThread();
        code = c;
        text = t;
        shared = *p;
    });
    task.handle();
    // The handler writes code on this same thread, from the event loop, so a plain int can be
    // polled here.
    ASSERT_TRUE(qovtest::waitUntil([&] { return code != 0; }));
    EXPECT_EQ(handlerThread, QThread::currentThread());
    EXPECT_EQ(text, "done");
    EXPECT_EQ(shared, 7);
}

TEST(TaskTest, ADeletedContextReceivesNothing)
{
    WorkerTask task;
    auto context = std::make_unique<QObject>();
    bool called = false;
    task.connectFinished(
        context.get(), [&](int, const QString &, const std::shared_ptr<int> &) { called = true; });
    // Destroying the context before the task starts also removes its connection.
    context.reset();
    task.handle();
    // Nothing is expected to happen, so there is no condition to wait for, just time for the
    // worker to finish.
    QTest::qWait(20);
    EXPECT_FALSE(called);
}

} // namespace
