// The tempo-detection queue's per-pattern records and end signals.
#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <optional>

#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskTempoDetectScheduler.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskTempoDetectAttempt.h"
// Complete: the attempt guards its editor state.
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "support/LogCapture.h"

namespace aitasks_scheduler_test {
namespace {

using Status = AiPluginTaskBaseAttempt::Status;

// A tempo detection whose job is the test's: it neither exports nor calls the service.
class ScriptedTempoAttempt : public AiPluginTaskTempoDetectAttempt
{
public:
    // The null second argument leaves the attempt without an editor state, which suffices because
    // its job is never run here.
    explicit ScriptedTempoAttempt(const QUuid &id)
        : AiPluginTaskTempoDetectAttempt(id, nullptr)
    { }
    // Ends the attempt synchronously, so a test can read the log and the records on the next line.
    void finish(bool success) { informFinished(success, QStringLiteral("done")); }

protected:
    // Empty, so a started attempt stays Running until the test calls finish or cancel. That makes
    // the queue's order fully scripted.
    void onRun() override { }
};

// One scheduler, two named patterns and a log of the signals. The tests compare whole log entries,
// so both the order of the signals and the record seen during each one are checked.
class AiPluginTaskTempoDetectSchedulerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a = pattern("a");
        b = pattern("b");
        // Every end signal with its pattern and the status its record shows meanwhile.
        const auto record = [this](const char *what) {
            // The status is looked up by pattern while the signal is being delivered, so it
            // belongs to the attempt now on record, which need not be the one that ended. An entry
            // reads "end a 2", or "end a -" when there is no record.
            return [this, what](const std::shared_ptr<AudioPattern> &p) {
                const std::optional<Status> status = scheduler.attemptStatusForPattern(p);
                log.append(QStringLiteral("%1 %2 %3")
                               .arg(what, p->rawName(),
                                   status ? QString::number(int(*status)) : QStringLiteral("-")));
            };
        };
        // Cancelled and finished are connected before end, yet the log shows end first. The logged
        // order therefore comes from the order of emission, not from the order of these
        // connections.
        QObject::connect(&scheduler,
            &AiPluginTaskTempoDetectScheduler::tempoDetectCancelledForPattern, &scheduler,
            record("cancelled"));
        QObject::connect(&scheduler,
            &AiPluginTaskTempoDetectScheduler::tempoDetectFinishedForPattern, &scheduler,
            record("finished"));
        QObject::connect(&scheduler, &AiPluginTaskTempoDetectScheduler::tempoDetectEndForPattern,
            &scheduler, record("end"));
    }

    // Ends whatever a test left running or waiting while the log still exists. Members are
    // destroyed in reverse order, so log would be gone before the scheduler whose slots append to
    // it.
    void TearDown() override { scheduler.cancelAllAttempts(); }

    static std::shared_ptr<AudioPattern> pattern(const QString &name)
    {
        auto p = std::make_shared<AudioPattern>(AudioPatternInfo::constructEmpty());
        p->setName(name);
        return p;
    }

    // Queues a new attempt and returns it so that the test can end it. With an idle queue it is
    // Running on return; behind another attempt it is Scheduled. The pattern must be set before
    // scheduling, since an attempt without one is refused.
    std::shared_ptr<ScriptedTempoAttempt> schedule(const std::shared_ptr<AudioPattern> &p)
    {
        auto attempt = std::make_shared<ScriptedTempoAttempt>(scheduler.generateUuid());
        attempt->setPattern(p);
        attempt->setLen(12.0);
        scheduler.scheduleAttempt(attempt);
        return attempt;
    }

    // Gives nullopt when the pattern has no attempt on record, which differs from any status an
    // attempt can have.
    std::optional<Status> status(const std::shared_ptr<AudioPattern> &p) const
    {
        return scheduler.attemptStatusForPattern(p);
    }

    AiPluginTaskTempoDetectScheduler scheduler;
    std::shared_ptr<AudioPattern> a;
    std::shared_ptr<AudioPattern> b;
    QStringList log;
};

TEST_F(AiPluginTaskTempoDetectSchedulerTest, RecordsFollowTheQueue)
{
    EXPECT_FALSE(scheduler.isPaused());
    EXPECT_EQ(status(a), std::nullopt);
    EXPECT_EQ(scheduler.attemptForPattern(a), nullptr);
    EXPECT_FALSE(scheduler.isTempoDetectRunningForPattern(a));

    const auto first = schedule(a);
    const auto second = schedule(b);
    // Bootstrapping belongs to scheduling, not to the turn to run: second is bootstrapped although
    // first still holds the queue.
    EXPECT_TRUE(second->isBootstraped());
    EXPECT_EQ(status(a), Status::Running);
    EXPECT_TRUE(scheduler.isTempoDetectRunningForPattern(a));
    EXPECT_EQ(status(b), Status::Scheduled);
    EXPECT_FALSE(scheduler.isTempoDetectRunningForPattern(b));
    EXPECT_EQ(scheduler.attemptForPattern(b), second);

    // A failure ends like a success. The end signal reaches its listeners first, and all of
    // them still find the ended attempt (2 Finished, 3 Cancelled).
    first->finish(false);
    EXPECT_EQ(log, QStringList({"end a 2", "finished a 2"}));
    // Once the signals are through, the record is dropped and the next attempt has been started,
    // all inside the finish call.
    EXPECT_EQ(status(a), std::nullopt);
    EXPECT_EQ(status(b), Status::Running);

    // The cancel goes to the attempt itself, not through the scheduler, which must still notice
    // it. The first two log entries are those of a, hence mid(2).
    second->cancel();
    EXPECT_EQ(log.mid(2), QStringList({"end b 3", "cancelled b 3"}));
    EXPECT_EQ(status(b), std::nullopt);
    EXPECT_TRUE(scheduler.isQueueEmpty());
}

// The end of an earlier detection of a pattern leaves the record of the later one.
TEST_F(AiPluginTaskTempoDetectSchedulerTest, ALaterAttemptOfThePatternKeepsItsRecord)
{
    // Occupies the running slot, so that both attempts of a have to wait behind it.
    const auto other = schedule(b);
    const auto first = schedule(a);
    const auto second = schedule(a);
    // Two attempts of one pattern may be queued together; the lookup gives the one scheduled last.
    EXPECT_EQ(scheduler.attemptForPattern(a), second);
    EXPECT_EQ(status(a), Status::Scheduled);

    // Cancels the older waiting attempt. The log shows 0, Scheduled, rather than 3, because the
    // record already belongs to second.
    first->cancel();
    // The signal names the pattern; the record shows the later, still waiting attempt.
    EXPECT_EQ(log, QStringList({"end a 0", "cancelled a 0"}));
    EXPECT_EQ(scheduler.attemptForPattern(a), second);

    // The queue passes over the cancelled first and starts second. This end adds two entries for
    // b, so those of a begin at index 4.
    other->finish(true);
    EXPECT_EQ(status(a), Status::Running);
    second->finish(true);
    EXPECT_EQ(log.mid(4), QStringList({"end a 2", "finished a 2"}));
    EXPECT_EQ(status(a), std::nullopt);
}

TEST_F(AiPluginTaskTempoDetectSchedulerTest, UnloadCancelsEveryPatternLastQueuedFirst)
{
    schedule(a);
    schedule(b);
    // Going from the back matters: b is withdrawn while it still waits, so ending the running a
    // has no successor to start. Both entries of b therefore come before those of a.
    scheduler.cancelAllAttempts();
    EXPECT_EQ(log, QStringList({"end b 3", "cancelled b 3", "end a 3", "cancelled a 3"}));
    EXPECT_EQ(status(a), std::nullopt);
    EXPECT_EQ(status(b), std::nullopt);
}

TEST_F(AiPluginTaskTempoDetectSchedulerTest, AnAttemptWithoutPatternIsRefused)
{
    LogCapture capture;
    const auto attempt = std::make_shared<ScriptedTempoAttempt>(scheduler.generateUuid());
    scheduler.scheduleAttempt(attempt);
    // A null attempt must be survived as well, and must leave the queue as empty as the refused
    // one does.
    scheduler.scheduleAttempt(nullptr);
    EXPECT_TRUE(capture.contains("attempt->pattern()"));
    EXPECT_TRUE(scheduler.isQueueEmpty());
    // The refusal comes before bootstrapping, so the attempt is left as it was created.
    EXPECT_FALSE(attempt->isBootstraped());
    // A null pattern is a valid question with the answer "no record".
    EXPECT_EQ(status(nullptr), std::nullopt);
}

TEST_F(AiPluginTaskTempoDetectSchedulerTest, BlankAttemptsLeaveNoTrace)
{
    const auto first = scheduler.createBlankAttempt();
    const auto second = scheduler.createBlankAttempt();
    EXPECT_FALSE(first->id().isNull());
    EXPECT_NE(first->id(), second->id());
    // Scheduled is also the state of an attempt that was never queued, so this status alone does
    // not prove that it waits in the queue.
    EXPECT_TRUE(first->isScheduled());
    EXPECT_FALSE(first->isBootstraped());
    EXPECT_TRUE(scheduler.isQueueEmpty());
}

} // namespace
} // namespace aitasks_scheduler_test
