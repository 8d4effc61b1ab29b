#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <optional>

#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskTempoDetectAttempt.h"

#include "../AudioEditorFixture.h"

namespace audioeditor_test {
namespace {

using Status = AiPluginTaskBaseAttempt::Status;

class AiPluginTaskTempoDetectSchedulerTest : public AudioEditorFixture
{
protected:
    void SetUp() override
    {
        AudioEditorFixture::SetUp();
        scheduler = AiPluginTaskTempoDetectScheduler::instance();
        ASSERT_NE(scheduler, nullptr);
        // Every end signal of the scheduler, named with its pattern, in order.
        const auto record = [this](const char *what) {
            return [this, what](const std::shared_ptr<AudioPattern> &pattern) {
                ends.append(QStringLiteral("%1 %2").arg(what, pattern->rawName()));
            };
        };
        QObject::connect(scheduler,
            &AiPluginTaskTempoDetectScheduler::tempoDetectFinishedForPattern, audioState.get(),
            record("finished"));
        QObject::connect(scheduler,
            &AiPluginTaskTempoDetectScheduler::tempoDetectCancelledForPattern, audioState.get(),
            record("cancelled"));
        QObject::connect(scheduler, &AiPluginTaskTempoDetectScheduler::tempoDetectEndForPattern,
            audioState.get(), record("end"));
    }

    std::shared_ptr<AiPluginTaskTempoDetectAttempt> schedule(
        const std::shared_ptr<AudioPattern> &pattern)
    {
        auto attempt = scheduler->createBlankAttempt();
        attempt->setPattern(pattern);
        attempt->setOffset(0.0);
        attempt->setLen(2.0);
        scheduler->scheduleAttempt(attempt);
        return attempt;
    }

    std::optional<Status> status(const std::shared_ptr<AudioPattern> &pattern) const
    {
        return scheduler->attemptStatusForPattern(pattern);
    }

    AiPluginTaskTempoDetectScheduler *scheduler = nullptr;
    QStringList ends;
};

TEST_F(AiPluginTaskTempoDetectSchedulerTest, BlankAttemptsHaveFreshIdsAndTheLiveState)
{
    const auto first = scheduler->createBlankAttempt();
    const auto second = scheduler->createBlankAttempt();
    EXPECT_FALSE(first->id().isNull());
    EXPECT_NE(first->id(), second->id());
    EXPECT_EQ(first->state(), audioState.get());
    EXPECT_TRUE(first->isScheduled());
    EXPECT_FALSE(first->isBootstraped());
    EXPECT_EQ(status(a0), std::nullopt);
}

// Without a detection service a new queue holds its attempts, so the editor shows them as
// queued rather than as running forever.
TEST_F(AiPluginTaskTempoDetectSchedulerTest, ANewQueueHoldsItsAttempts)
{
    AiPluginTaskTempoDetectScheduler own;
    EXPECT_TRUE(own.isPaused());
    auto attempt = own.createBlankAttempt();
    attempt->setPattern(a0);
    attempt->setLen(12.0);
    own.scheduleAttempt(attempt);
    EXPECT_EQ(own.attemptStatusForPattern(a0), Status::Scheduled);
    own.cancelAllAttempts();
    EXPECT_EQ(own.attemptStatusForPattern(a0), std::nullopt);
}

TEST_F(AiPluginTaskTempoDetectSchedulerTest, OnlyTheHeadRunsAndEndsDropTheRecords)
{
    const auto first = schedule(a0);
    const auto second = schedule(b0);
    EXPECT_TRUE(first->isBootstraped());
    EXPECT_EQ(status(a0), Status::Running);
    EXPECT_EQ(status(b0), Status::Scheduled);
    EXPECT_EQ(scheduler->queueCount(), 2);

    BeatAnalyseData result;
    result.beatTimes = {0.5, 1.0};
    ASSERT_TRUE(first->processResult(true, QString(), result));
    EXPECT_EQ(ends, QStringList({"finished a0", "end a0"}));
    EXPECT_EQ(status(a0), std::nullopt);
    EXPECT_EQ(first->result().beatTimes, result.beatTimes);
    EXPECT_EQ(status(b0), Status::Running);

    second->cancel();
    EXPECT_EQ(ends, QStringList({"finished a0", "end a0", "cancelled b0", "end b0"}));
    EXPECT_EQ(status(b0), std::nullopt);
    EXPECT_TRUE(scheduler->isQueueEmpty());
}

TEST_F(AiPluginTaskTempoDetectSchedulerTest, FailureIsAnEndToo)
{
    const auto attempt = schedule(a0);
    ASSERT_TRUE(attempt->processResult(false, QStringLiteral("no beats"), {}));
    EXPECT_TRUE(attempt->isFinished());
    EXPECT_TRUE(attempt->result().isEmpty());
    EXPECT_EQ(ends, QStringList({"finished a0", "end a0"}));
    EXPECT_EQ(status(a0), std::nullopt);
}

TEST_F(AiPluginTaskTempoDetectSchedulerTest, AWaitingAttemptCancelledKeepsTheHeadRunning)
{
    const auto first = schedule(a0);
    const auto second = schedule(b0);
    // Not running: its result is refused and nothing ends.
    EXPECT_FALSE(second->processResult(true, QString(), {}));
    EXPECT_TRUE(ends.isEmpty());
    second->cancel();
    EXPECT_EQ(ends, QStringList({"cancelled b0", "end b0"}));
    EXPECT_EQ(status(a0), Status::Running);
    EXPECT_EQ(scheduler->queueCount(), 1);
}

TEST_F(AiPluginTaskTempoDetectSchedulerTest, TheLaterAttemptOfAPatternKeepsItsRecord)
{
    const auto first = schedule(a0);
    const auto second = schedule(a0);
    EXPECT_EQ(status(a0), Status::Scheduled);
    first->cancel();
    EXPECT_EQ(ends, QStringList({"cancelled a0", "end a0"}));
    // The second is the head now.
    EXPECT_EQ(status(a0), Status::Running);
    second->cancel();
    EXPECT_EQ(status(a0), std::nullopt);
}

TEST_F(AiPluginTaskTempoDetectSchedulerTest, AnAttemptWithoutPatternIsNotQueued)
{
    const auto attempt = scheduler->createBlankAttempt();
    scheduler->scheduleAttempt(attempt);
    scheduler->scheduleAttempt(nullptr);
    EXPECT_TRUE(scheduler->isQueueEmpty());
    EXPECT_FALSE(attempt->isBootstraped());
}

} // namespace
} // namespace audioeditor_test
