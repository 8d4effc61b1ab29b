#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

#include <vector>

#include "Base/Core/Task/DelayTask.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

class DelayTaskTest : public ::testing::Test
{
protected:
    void watch(DelayTask &task)
    {
        task.connectFinished(&m_context, [this](bool r) { m_results.push_back(r); });
    }
    QObject m_context;
    std::vector<bool> m_results;
};

TEST_F(DelayTaskTest, ZeroDelayFinishesOnTheNextTurnOfTheEventLoop)
{
    DelayTask task(0);
    watch(task);
    task.handle();
    EXPECT_TRUE(task.running());
    EXPECT_TRUE(m_results.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_results, std::vector<bool> {true});
    EXPECT_FALSE(task.running());
}

TEST_F(DelayTaskTest, NeverFinishesBeforeItsDelayAndCanRunAgain)
{
    DelayTask task(40);
    watch(task);
    for (int run = 1; run <= 2; ++run) {
        QElapsedTimer clock;
        clock.start();
        task.handle();
        ASSERT_TRUE(qovtest::waitUntil([&] { return int(m_results.size()) == run; }));
        EXPECT_GE(clock.elapsed(), 40);
    }
}

TEST_F(DelayTaskTest, MisuseIsOnlyLogged)
{
    DelayTask task(10);
    watch(task);
    LogCapture log;
    task.cancel();
    task.handle();
    task.handle();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_results.empty(); }));
    task.cancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_results, std::vector<bool> {true});
    const QStringList warnings = log.messages(QtWarningMsg);
    ASSERT_EQ(warnings.size(), 3);
    EXPECT_TRUE(warnings[0].endsWith("Task not started!"));
    EXPECT_TRUE(warnings[1].endsWith("Cannot restart task repeatedly!"));
    EXPECT_TRUE(warnings[2].endsWith("Task not started!"));
}

TEST_F(DelayTaskTest, CancelFinishesAtOnceWithFalse)
{
    DelayTask task(60000);
    watch(task);
    task.handle();
    task.cancel();
    EXPECT_EQ(m_results, std::vector<bool> {false});
    EXPECT_FALSE(task.running());
}

TEST_F(DelayTaskTest, DelaysBeyondTheTimerRangeDoNotWrap)
{
    for (long long delay : {(1LL << 31), (1LL << 32) + 5, (1LL << 62)}) {
        DelayTask task(delay);
        watch(task);
        task.handle();
        QTest::qWait(30);
        EXPECT_TRUE(m_results.empty()) << delay;
        EXPECT_TRUE(task.running()) << delay;
        task.cancel();
        m_results.clear();
    }
}

TEST_F(DelayTaskTest, AutoDeletingTaskLivesThroughItsSlotsAndGoesAfterwards)
{
    QPointer<DelayTask> task = new DelayTask(0);
    task->setAutoDelete(true);
    bool aliveInSlot = false;
    task->connectFinished(&m_context, [&](bool) { aliveInSlot = !task.isNull(); });
    task->handle();
    EXPECT_TRUE(qovtest::waitUntil([&] { return task.isNull(); }));
    EXPECT_TRUE(aliveInSlot);
}

} // namespace
