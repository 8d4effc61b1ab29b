/*
 * Checks the queue of tempo detections: its head runs, later attempts wait, and an attempt that
 * finishes or is cancelled gives way to the next. The attempts used here do no work when started,
 * so each test decides when and how they end. The fixture schedules them on the shared scheduler
 * and logs its end signals as text in one list, which lets the tests compare both the signals and
 * their order. The status kept for each pattern is read alongside, since it has to change in step
 * with the queue.
 */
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

// A detection on the live editor state whose job is the test's: no export, no service.
class ScriptedTempoAttempt : public AiPluginTaskTempoDetectAttempt
{
public:
    ScriptedTempoAttempt(const QUuid &id, AudioPatternEditState *state)
        : AiPluginTaskTempoDetectAttempt(id, state)
    { }
    // Reports the end in place of a real job. It takes effect on a running attempt; one that still
    // waits stays scheduled.
    void finish(bool success) { informFinished(success, QStringLiteral("done")); }

protected:
    // Does nothing, so a started attempt stays in Running until the test calls finish or cancel.
    void onRun() override { }
};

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
            // Only the pointer to the text is captured, which holds because every caller passes a
            // string literal.
            return [this, what](const std::shared_ptr<AudioPattern> &pattern) {
                ends.append(QStringLiteral("%1 %2").arg(what, pattern->rawName()));
            };
        };
        // The audio state is the context object, so these connections end with it and do not stay
        // behind on the scheduler, which the fixture does not own.
        QObject::connect(scheduler,
            &AiPluginTaskTempoDetectScheduler::tempoDetectFinishedForPattern, audioState.get(),
            record("finished"));
        QObject::connect(scheduler,
            &AiPluginTaskTempoDetectScheduler::tempoDetectCancelledForPattern, audioState.get(),
            record("cancelled"));
        QObject::connect(scheduler, &AiPluginTaskTempoDetectScheduler::tempoDetectEndForPattern,
            audioState.get(), record("end"));
    }

    std::shared_ptr<ScriptedTempoAttempt> schedule(const std::shared_ptr<AudioPattern> &pattern)
    {
        // The pattern has to be set before scheduling, because an attempt without one is not
        // queued. The attempt is returned so that the test can end it.
        auto attempt
            = std::make_shared<ScriptedTempoAttempt>(scheduler->generateUuid(), audioState.get());
        attempt->setPattern(pattern);
        attempt->setOffset(0.0);
        attempt->setLen(2.0);
        scheduler->scheduleAttempt(attempt);
        return attempt;
    }

    std::optional<Status> status(const std::shared_ptr<AudioPattern> &pattern) const
    {
        // Empty when the pattern has no record, which is the case before scheduling and after its
        // last attempt ended.
        return scheduler->attemptStatusForPattern(pattern);
    }

    AiPluginTaskTempoDetectScheduler *scheduler = nullptr;
    // Entries read like "end a0": the kind of signal, then the raw name of the pattern.
    QStringList ends;
};

TEST_F(AiPluginTaskTempoDetectSchedulerTest, BlankAttemptsHaveFreshIdsAndTheLiveState)
{
    const auto first = scheduler->createBlankAttempt();
    const auto second = scheduler->createBlankAttempt();
    EXPECT_FALSE(first->id().isNull());
    EXPECT_NE(first->id(), second->id());
    EXPECT_EQ(first->state(), audioState.get());
    // Scheduled is the starting status of an attempt and does not mean that it is in the queue; no
    // pattern has a record yet.
    EXPECT_TRUE(first->isScheduled());
    EXPECT_FALSE(first->isBootstraped());
    EXPECT_EQ(status(a0), std::nullopt);
}

TEST_F(AiPluginTaskTempoDetectSchedulerTest, ANewQueueRunsItsAttempts)
{
    // A separate queue, not the shared one, so its signals do not reach the list of the fixture.
    AiPluginTaskTempoDetectScheduler own;
    EXPECT_FALSE(own.isPaused());
    auto attempt = std::make_shared<ScriptedTempoAttempt>(own.generateUuid(), audioState.get());
    attempt->setPattern(a0);
    attempt->setLen(12.0);
    own.scheduleAttempt(attempt);
    EXPECT_EQ(own.attemptStatusForPattern(a0), Status::Running);
    // Ends the running attempt before the local queue is destroyed, and drops its record too.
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

    // The end signal reaches its listeners ahead of the specific one's.
    first->finish(true);
    EXPECT_EQ(ends, QStringList({"end a0", "finished a0"}));
    EXPECT_EQ(status(a0), std::nullopt);
    EXPECT_EQ(status(b0), Status::Running);

    // Cancelling sends the general end signal and then the cancelled one, never the finished one.
    // The list keeps growing, so the earlier entries are compared again.
    second->cancel();
    EXPECT_EQ(ends, QStringList({"end a0", "finished a0", "end b0", "cancelled b0"}));
    EXPECT_EQ(status(b0), std::nullopt);
    EXPECT_TRUE(scheduler->isQueueEmpty());
}

TEST_F(AiPluginTaskTempoDetectSchedulerTest, FailureIsAnEndToo)
{
    const auto attempt = schedule(a0);
    // A failed detection sends the same two signals as a successful one and also counts as
    // finished.
    attempt->finish(false);
    EXPECT_TRUE(attempt->isFinished());
    EXPECT_EQ(ends, QStringList({"end a0", "finished a0"}));
    EXPECT_EQ(status(a0), std::nullopt);
}

TEST_F(AiPluginTaskTempoDetectSchedulerTest, AWaitingAttemptCancelledKeepsTheHeadRunning)
{
    const auto first = schedule(a0);
    const auto second = schedule(b0);
    // Not running: its end is refused.
    second->finish(true);
    EXPECT_TRUE(ends.isEmpty());
    EXPECT_TRUE(second->isScheduled());
    // Unlike finishing, cancelling works on a waiting attempt. It leaves the queue from behind the
    // head, which goes on running.
    second->cancel();
    EXPECT_EQ(ends, QStringList({"end b0", "cancelled b0"}));
    EXPECT_EQ(status(a0), Status::Running);
    EXPECT_EQ(scheduler->queueCount(), 1);
}

TEST_F(AiPluginTaskTempoDetectSchedulerTest, TheLaterAttemptOfAPatternKeepsItsRecord)
{
    const auto first = schedule(a0);
    const auto second = schedule(a0);
    // The record belongs to the attempt scheduled last, so the pattern reads Scheduled although
    // its first attempt is running.
    EXPECT_EQ(status(a0), Status::Scheduled);
    // Ending the older attempt must not erase the record, which by now stands for the newer one.
    first->cancel();
    EXPECT_EQ(ends, QStringList({"end a0", "cancelled a0"}));
    // The second is the head now.
    EXPECT_EQ(status(a0), Status::Running);
    second->cancel();
    EXPECT_EQ(status(a0), std::nullopt);
}

TEST_F(AiPluginTaskTempoDetectSchedulerTest, AnAttemptWithoutPatternIsNotQueued)
{
    const auto attempt = scheduler->createBlankAttempt();
    scheduler->scheduleAttempt(attempt);
    // A null attempt is accepted and ignored, just like one without a pattern.
    scheduler->scheduleAttempt(nullptr);
    EXPECT_TRUE(scheduler->isQueueEmpty());
    EXPECT_FALSE(attempt->isBootstraped());
}

} // namespace
} // namespace audioeditor_test
