// The queue of AI attempts (only the head runs; pausing holds new starts) and the queue of
// their request dialogs (one on screen at a time, a waiting id refused).
#include <gtest/gtest.h>

#include <QDialog>
#include <QSignalSpy>

#include <memory>

#include "Feature/AiPluginTask/Scheduler/AiPluginTaskBaseScheduler.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskRequestDialogQueue.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskBaseAttempt.h"
#include "support/LogCapture.h"

namespace {

// Records what the queue asks of it; ends when the test says so.
class RecordingAttempt : public AiPluginTaskBaseAttempt
{
public:
    RecordingAttempt(const QUuid &id, QStringList *events, bool canPause)
        : AiPluginTaskBaseAttempt(id)
        , m_events(events)
        , m_canPause(canPause)
    {
        bootstrap();
    }

    AiPluginTaskUI::GroupType uiGroupType() const override { return AiPluginTaskUI::AcapellaConvert; }
    QString uiTitile() const override { return QStringLiteral("t"); }
    bool isPauseSupported() const override { return m_canPause; }
    bool isPaused() const override { return m_paused; }
    void pause() override
    {
        m_paused = true;
        m_events->append(name() + ":pause");
    }
    void resume() override
    {
        m_paused = false;
        m_events->append(name() + ":resume");
    }
    void finish(bool success) { informFinished(success, QStringLiteral("done")); }
    QString name() const { return objectName(); }

protected:
    void onRun() override { m_events->append(name() + ":run"); }
    void onCancel() override { m_events->append(name() + ":cancel"); }

private:
    QStringList *m_events;
    bool m_canPause;
    bool m_paused = false;
};

class TestScheduler : public AiPluginTaskBaseScheduler
{
public:
    QStringList ended;

protected:
    void onAttemptCancelled(const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt) override
    {
        ended.append(attempt->objectName() + ":cancelled");
    }
    void onAttemptFinished(const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt, bool success,
        const QString &msg) override
    {
        ended.append(attempt->objectName() + (success ? ":ok:" : ":failed:") + msg);
    }
};

class AiPluginTaskQueueTest : public ::testing::Test
{
protected:
    // Their task rows would stay in the task list of later tests.
    void TearDown() override { m_scheduler.cancelAllAttempts(); }

    std::shared_ptr<RecordingAttempt> make(const QString &name, bool canPause = true)
    {
        auto attempt
            = std::make_shared<RecordingAttempt>(m_scheduler.generateUuid(), &m_events, canPause);
        attempt->setObjectName(name);
        return attempt;
    }

    TestScheduler m_scheduler;
    QStringList m_events;
};

TEST_F(AiPluginTaskQueueTest, OnlyTheHeadRunsAndTheNextStartsWhenItEnds)
{
    QSignalSpy changed(&m_scheduler, &AiPluginTaskBaseScheduler::queueChanged);
    const auto first = make("a");
    const auto second = make("b");
    m_scheduler.appendAttempt(first);
    EXPECT_TRUE(first->isRunning());
    m_scheduler.appendAttempt(second);
    // The same id again is ignored.
    m_scheduler.appendAttempt(second);
    EXPECT_EQ(m_scheduler.queueCount(), 2);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(second->isScheduled());

    // A failure ends the head like a success: the next one starts before the hook runs.
    first->finish(false);
    EXPECT_TRUE(first->isFinished());
    EXPECT_TRUE(second->isRunning());
    EXPECT_EQ(m_scheduler.ended, QStringList({"a:failed:done"}));
    EXPECT_EQ(m_events, QStringList({"a:run", "b:run"}));
}

TEST_F(AiPluginTaskQueueTest, CancellingAllGoesFromTheLastToTheHead)
{
    const auto a = make("a");
    const auto b = make("b");
    const auto c = make("c");
    for (const auto &attempt : {a, b, c})
        m_scheduler.appendAttempt(attempt);
    // A waiting attempt leaves alone; the head runs on.
    b->cancel();
    EXPECT_TRUE(a->isRunning());
    m_scheduler.cancelAllAttempts();
    EXPECT_TRUE(m_scheduler.isQueueEmpty());
    EXPECT_EQ(m_events, QStringList({"a:run", "b:cancel", "c:cancel", "a:cancel"}));
    EXPECT_EQ(m_scheduler.ended, QStringList({"b:cancelled", "c:cancelled", "a:cancelled"}));
}

TEST_F(AiPluginTaskQueueTest, PausedQueueStartsNothingUntilResumed)
{
    LogCapture log;
    m_scheduler.pause();
    const auto a = make("a");
    m_scheduler.appendAttempt(a);
    EXPECT_TRUE(a->isScheduled());
    // Lines begin with the scheduler's class name.
    EXPECT_TRUE(log.contains("AiPluginTaskBaseScheduler/queue paused."));
    EXPECT_TRUE(log.contains("The queue is in paused state. runNextAttempt is no-op."));
    m_scheduler.resume();
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(log.contains("queue resumed."));

    // A head that can pause is told to, and resumed without a second start.
    m_scheduler.pause();
    m_scheduler.pause();
    m_scheduler.resume();
    m_scheduler.resume();
    EXPECT_EQ(m_events, QStringList({"a:run", "a:pause", "a:resume"}));
}

TEST_F(AiPluginTaskQueueTest, HeadThatCannotPauseRunsOnAndTheNextWaits)
{
    const auto a = make("a", false);
    const auto b = make("b");
    m_scheduler.appendAttempt(a);
    m_scheduler.appendAttempt(b);
    m_scheduler.pause();
    a->finish(true);
    EXPECT_TRUE(b->isScheduled());
    m_scheduler.resume();
    EXPECT_TRUE(b->isRunning());
    EXPECT_EQ(m_events, QStringList({"a:run", "b:run"}));
}

TEST_F(AiPluginTaskQueueTest, DialogsShowOneAtATimeInRequestOrder)
{
    AiPluginTaskRequestDialogQueue queue;
    QDialog first;
    QDialog second;
    QDialog third;
    queue.request(1, &first);
    EXPECT_TRUE(first.isVisible());
    EXPECT_FALSE(queue.contains(1));
    queue.request(2, &second);
    queue.request(3, &third);
    // A waiting id is refused.
    QDialog again;
    queue.request(2, &again);
    EXPECT_EQ(queue.queueCount(), 2);
    EXPECT_FALSE(second.isVisible());

    first.reject();
    EXPECT_TRUE(second.isVisible());
    EXPECT_FALSE(third.isVisible());
    second.accept();
    EXPECT_TRUE(third.isVisible());
    EXPECT_TRUE(queue.isQueueEmpty());
    third.reject();
    EXPECT_FALSE(queue.isRunning());
    EXPECT_FALSE(again.isVisible());
}

TEST_F(AiPluginTaskQueueTest, IdOfTheOpenDialogMayWaitAgain)
{
    AiPluginTaskRequestDialogQueue queue;
    QDialog open;
    QDialog repeated;
    queue.request(7, &open);
    queue.request(7, &repeated);
    EXPECT_TRUE(queue.contains(7));
    // The open dialog's end does not drop the request waiting under its id.
    open.reject();
    EXPECT_TRUE(repeated.isVisible());
    repeated.reject();
}

TEST_F(AiPluginTaskQueueTest, WithdrawnRequestsAreNeverShown)
{
    AiPluginTaskRequestDialogQueue queue;
    QDialog open;
    QDialog waiting1;
    QDialog waiting2;
    queue.request(1, &open);
    queue.request(2, &waiting1);
    queue.request(3, &waiting2);
    queue.cancelAll();
    EXPECT_TRUE(queue.isQueueEmpty());
    EXPECT_TRUE(open.isVisible());
    open.reject();
    EXPECT_FALSE(waiting1.isVisible());
    EXPECT_FALSE(waiting2.isVisible());
}

} // namespace
