// An attempt's life as its task row shows it: waiting from bootstrap, running, then removed
// at its one end (finished, failed or cancelled, also from the task list).
#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QStringList>

#include <memory>

#include "Feature/AiPluginTask/Scheduler/AiPluginTaskBaseScheduler.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIManager.h"
#include "Feature/AiPluginTask/UI/AiPluginTaskUIOperation.h"
#include "ScriptedAttempt.h"
#include "support/LogCapture.h"

namespace aitasks_scheduler_test {
namespace {

using Status = AiPluginTaskBaseAttempt::Status;

// Drives one scripted attempt by hand, without a scheduler except in the last test, and checks its
// status, its signals and its row in the task list together. The attempt and the watcher on its
// row write into one log, so a single list comparison proves the order between them. The row
// exists from bootstrap until the attempt ends, and every test must end with the manager's row
// count back where it began.
class AiPluginTaskBaseAttemptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = AiPluginTaskUIManager::instance();
        ASSERT_NE(manager, nullptr);
        // The manager is shared by the process and may already hold rows, so counts are compared
        // with this start value rather than with zero.
        totalBefore = manager->totalCount();
        attempt = std::make_shared<ScriptedAttempt>(QUuid::createUuid(), "vocal", &log);
    }

    void TearDown() override
    {
        // Ends an attempt the test left open, because only an end removes its row. One that has
        // already ended is left alone.
        if (attempt->isScheduled() || attempt->isRunning())
            attempt->cancel();
        // No row outlives its attempt's end.
        EXPECT_EQ(manager->totalCount(), totalBefore);
    }

    // Bootstraps and writes each later status of the row into the log, with the toast text
    // it carries when it ends.
    QPointer<AiPluginTaskUIOperation> bootstrapWatched()
    {
        // The row is made here and is already waiting when the watcher connects, so the log has no
        // entry for the first status.
        attempt->bootstrap();
        QPointer<AiPluginTaskUIOperation> row = attempt->uiOperation();
        // A null row is handed back rather than asserted, so that the caller decides whether it is
        // fatal.
        if (!row)
            return row;
        // The row is also the context object, so the connection goes away with it.
        QObject::connect(row, &AiPluginTaskUIOperation::statusChanged, row,
            [this, row](AiPluginTaskUI::OperationStatus status) {
                // The status is logged as its number: 3 running, 4 cancelling, 5 cancelled, 6
                // finished, 7 failed.
                QString entry = "row:" + QString::number(int(status));
                // The toast text is read while the signal is being handled, so the expected logs
                // also prove that the text is set before the status changes.
                if (status == AiPluginTaskUI::Finished)
                    entry += ":" + row->successToastMessage();
                if (status == AiPluginTaskUI::Failed)
                    entry += ":" + row->errorToastMessage();
                log.append(entry);
            });
        return row;
    }

    // Kind and task id together name a row; neither is enough by itself.
    AiPluginTaskUIOpInfo infoOf(const AiPluginTaskUIOperation *row) const
    {
        return AiPluginTaskUIOpInfo {row->groupType(), row->taskId()};
    }

    AiPluginTaskUIManager *manager = nullptr;
    int totalBefore = 0;
    // Declared before the attempt, which keeps a pointer to it, so it is destroyed after the
    // attempt.
    QStringList log;
    std::shared_ptr<ScriptedAttempt> attempt;
};

TEST_F(AiPluginTaskBaseAttemptTest, BootstrapAddsOneWaitingRowTitledByTheSubclass)
{
    // A new attempt counts as scheduled before it has a row.
    EXPECT_TRUE(attempt->isScheduled());
    EXPECT_EQ(attempt->uiOperation(), nullptr);
    const QPointer<AiPluginTaskUIOperation> row = bootstrapWatched();
    ASSERT_TRUE(row);
    EXPECT_TRUE(attempt->isBootstraped());
    EXPECT_EQ(row->status(), AiPluginTaskUI::Waiting);
    EXPECT_EQ(row->title(), QStringLiteral("vocal"));
    EXPECT_EQ(row->groupType(), AiPluginTaskUI::AcapellaConvert);
    EXPECT_EQ(manager->getOperation(infoOf(row)), row.data());
    EXPECT_EQ(manager->totalCount(), totalBefore + 1);

    // A second bootstrap is refused: one row per attempt.
    LogCapture capture;
    attempt->bootstrap();
    // The refusal shows as a failed assertion's condition in the log, and the program carries on.
    EXPECT_TRUE(capture.contains("!m_bootstraped"));
    EXPECT_EQ(manager->totalCount(), totalBefore + 1);
    EXPECT_EQ(attempt->uiOperation(), row.data());
}

TEST_F(AiPluginTaskBaseAttemptTest, StatusChangesSignalOnlyRealChanges)
{
    QSignalSpy changed(attempt.get(), &AiPluginTaskBaseAttempt::statusChanged);
    // Scheduled is already the status, so nothing is signalled.
    attempt->setStatus(Status::Scheduled);
    EXPECT_EQ(changed.count(), 0);
    attempt->setStatus(Status::Running);
    attempt->setStatus(Status::Running);
    EXPECT_EQ(changed.count(), 1);
    // Puts the status back where it began; TearDown then cancels the attempt, which was never
    // bootstrapped.
    attempt->setStatus(Status::Scheduled);
}

TEST_F(AiPluginTaskBaseAttemptTest, ARunThatFailsAtOnceIsRunningWhenItEnds)
{
    const QPointer<AiPluginTaskUIOperation> row = bootstrapWatched();
    QSignalSpy finished(attempt.get(), &AiPluginTaskBaseAttempt::finished);
    // Arms the failure only; it happens within the run call below.
    attempt->failInsideRun(QStringLiteral("音频解析失败！"));
    attempt->run();
    EXPECT_TRUE(attempt->isFinished());
    // The row turns to running before the subclass's run is entered, so a failure inside it still
    // finds a running attempt.
    EXPECT_EQ(log, QStringList({"row:3", "vocal:run", "row:7:音频解析失败！"}));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_EQ(finished.at(0).at(1).toString(), QStringLiteral("音频解析失败！"));
    // No event loop has run since, so the row is deleted by the time run returns, not later.
    EXPECT_FALSE(row);
    EXPECT_EQ(attempt->uiOperation(), nullptr);
}

TEST_F(AiPluginTaskBaseAttemptTest, SuccessCarriesItsTextToTheRowAndRemovesIt)
{
    const QPointer<AiPluginTaskUIOperation> row = bootstrapWatched();
    QSignalSpy finished(attempt.get(), &AiPluginTaskBaseAttempt::finished);
    attempt->run();
    // Read before finish, because the row no longer exists after it.
    EXPECT_EQ(row->status(), AiPluginTaskUI::Running);
    attempt->finish(true, QStringLiteral("[vocal] 转换完成。"));
    EXPECT_EQ(log, QStringList({"row:3", "vocal:run", "row:6:[vocal] 转换完成。"}));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_FALSE(row);
}

TEST_F(AiPluginTaskBaseAttemptTest, TheTaskListCancelsOnlyTheRowItNames)
{
    const QPointer<AiPluginTaskUIOperation> row = bootstrapWatched();
    ASSERT_TRUE(row);
    QSignalSpy cancelled(attempt.get(), &AiPluginTaskBaseAttempt::cancelled);

    // Another row of the same kind, and the same id of another kind.
    AiPluginTaskUIOpInfo other = infoOf(row);
    other.taskId += 1000;
    emit manager->aiPuginTaskDidCancel(other);
    other = infoOf(row);
    other.groupType = AiPluginTaskUI::TempoDetect;
    emit manager->aiPuginTaskDidCancel(other);
    EXPECT_TRUE(attempt->isScheduled());
    EXPECT_TRUE(row);

    // The info is a value built before the signal goes out, so it stays valid although the row is
    // deleted while the signal is handled.
    emit manager->aiPuginTaskDidCancel(infoOf(row));
    EXPECT_TRUE(attempt->isCancelled());
    EXPECT_EQ(cancelled.count(), 1);
    // Cancelling, the subclass's clean-up, Cancelled, then the row is gone.
    EXPECT_EQ(log, QStringList({"row:4", "vocal:cancel", "row:5"}));
    EXPECT_FALSE(row);
    EXPECT_EQ(manager->totalCount(), totalBefore);
}

TEST_F(AiPluginTaskBaseAttemptTest, AnEndedAttemptEndsNoMore)
{
    bootstrapWatched();
    attempt->run();
    attempt->finish(false, QStringLiteral("no"));
    // The spies are created after the first end, so they count only what the later calls would
    // send.
    QSignalSpy finished(attempt.get(), &AiPluginTaskBaseAttempt::finished);
    QSignalSpy cancelled(attempt.get(), &AiPluginTaskBaseAttempt::cancelled);
    LogCapture capture;
    attempt->cancel();
    attempt->finish(true);
    EXPECT_TRUE(capture.contains("status() != Finished"));
    EXPECT_TRUE(attempt->isFinished());
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(cancelled.count(), 0);

    // The same for an attempt that ended by being cancelled: neither a second cancel nor a finish
    // may signal or change its status.
    const auto gone = std::make_shared<ScriptedAttempt>(QUuid::createUuid(), "gone", &log);
    gone->bootstrap();
    gone->cancel();
    QSignalSpy goneCancelled(gone.get(), &AiPluginTaskBaseAttempt::cancelled);
    QSignalSpy goneFinished(gone.get(), &AiPluginTaskBaseAttempt::finished);
    gone->cancel();
    gone->finish(true);
    EXPECT_TRUE(gone->isCancelled());
    EXPECT_EQ(goneCancelled.count(), 0);
    EXPECT_EQ(goneFinished.count(), 0);
}

// A waiting attempt that reports an end must not start a second job beside the head.
TEST_F(AiPluginTaskBaseAttemptTest, AWaitingAttemptCannotFinish)
{
    AiPluginTaskBaseScheduler scheduler;
    const auto head = ScriptedAttempt::make(scheduler.generateUuid(), "head", &log);
    const auto waiting = ScriptedAttempt::make(scheduler.generateUuid(), "waiting", &log);
    const auto third = ScriptedAttempt::make(scheduler.generateUuid(), "third", &log);
    // The head starts when it is appended to the idle queue; the other two wait behind it.
    for (const auto &a : {head, waiting, third})
        scheduler.appendAttempt(a);
    LogCapture capture;
    waiting->finish(true);
    // Finishing is refused unless the attempt is running, so the queue keeps its three entries and
    // the third is not started.
    EXPECT_TRUE(capture.contains("status() == Running"));
    EXPECT_TRUE(waiting->isScheduled());
    EXPECT_TRUE(third->isScheduled());
    EXPECT_EQ(scheduler.queueCount(), 3);
    // Ends all three, so their rows are gone before TearDown counts.
    scheduler.cancelAllAttempts();
}

} // namespace
} // namespace aitasks_scheduler_test
