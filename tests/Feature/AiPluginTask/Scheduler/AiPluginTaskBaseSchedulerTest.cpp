// The queue behind each kind of AI job: only the head runs, an ended head makes way for the
// next, pausing holds new starts; driven by scripted attempts.
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <vector>

#include "Feature/AiPluginTask/Scheduler/AiPluginTaskAcapellaConvertScheduler.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskBaseScheduler.h"
#include "ScriptedAttempt.h"
#include "support/LogCapture.h"

namespace aitasks_scheduler_test {
namespace {

// Writes its hooks and queue changes into the same log as the attempts.
class LoggingScheduler : public AiPluginTaskBaseScheduler
{
public:
    // Takes the log that the attempts write to as well. Sharing it is what lets a test check the
    // order of queue signals, hooks and attempt calls against each other.
    explicit LoggingScheduler(QStringList *log)
        : m_log(log)
    {
        // Connected on construction, so no queue change is missed. Each signal adds one "q".
        connect(this, &AiPluginTaskBaseScheduler::queueChanged, this, [this] { m_log->append("q"); });
    }

protected:
    void onAttemptCancelled(const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt) override
    {
        // The attempt's object name is its name in the script, which makes entries such as
        // "end:b:cancelled".
        m_log->append("end:" + attempt->objectName() + ":cancelled");
    }
    void onAttemptFinished(const std::shared_ptr<AiPluginTaskBaseAttempt> &attempt, bool success,
        const QString &msg) override
    {
        // The scripts finish attempts without a text of their own, hence the "done" in entries
        // such as "end:a:ok:done".
        m_log->append("end:" + attempt->objectName() + (success ? ":ok:" : ":failed:") + msg);
    }

private:
    // Not owned; the list must outlive the scheduler.
    QStringList *m_log;
};

// A script runs steps on named attempts: "+a" append, "a.ok" / "a.fail" finish, "a.x"
// cancel, "-a" removeAttempt, "xall" cancelAllAttempts, "pause", "resume". Attempts named
// with a trailing "!" cannot pause.
struct Script
{
    // Serves as the label of the failure messages, since all scripts run within one test.
    const char *name;
    QStringList attempts;
    QStringList steps;
    // The whole expected log in order, so an extra signal or start fails the case as well as a
    // missing one.
    QStringList log;
    // Queue from head to tail afterwards.
    QStringList queue;
};

class AiPluginTaskBaseSchedulerTest : public ::testing::Test
{
protected:
    // Plays one script on a scheduler of its own, compares log, length and head of the queue, then
    // ends whatever is left. The calls take effect synchronously, so no waiting is needed between
    // steps.
    void run(const Script &script)
    {
        log.clear();
        LoggingScheduler scheduler(&log);
        QHash<QString, std::shared_ptr<ScriptedAttempt>> attempts;
        // A copy, because the "!" is cut off below.
        for (QString name : script.attempts) {
            const bool canPause = !name.endsWith('!');
            name.remove('!');
            // Stored without the mark, so the step "+a" finds the attempt listed as "a!".
            attempts.insert(name, ScriptedAttempt::make(scheduler.generateUuid(), name, &log, canPause));
        }
        for (const QString &step : script.steps) {
            if (step == "xall")
                scheduler.cancelAllAttempts();
            else if (step == "pause")
                scheduler.pause();
            else if (step == "resume")
                scheduler.resume();
            else if (step.startsWith('+'))
                scheduler.appendAttempt(attempts.value(step.mid(1)));
            else if (step.startsWith('-'))
                scheduler.removeAttempt(attempts.value(step.mid(1)));
            else if (step.endsWith(".ok"))
                attempts.value(step.section('.', 0, 0))->finish(true);
            else if (step.endsWith(".fail"))
                attempts.value(step.section('.', 0, 0))->finish(false);
            else if (step.endsWith(".x"))
                attempts.value(step.section('.', 0, 0))->cancel();
            else
                FAIL() << "unknown step " << step.toStdString();
        }
        // Compared before the clean-up below, whose cancellations write into the same log.
        EXPECT_EQ(log, script.log) << script.name;
        EXPECT_EQ(scheduler.queueCount(), qint64(script.queue.size())) << script.name;
        if (!script.queue.isEmpty() && scheduler.headAttempt()) {
            EXPECT_EQ(scheduler.headAttempt()->objectName(), script.queue.first()) << script.name;
        }
        // Only the head ever runs.
        for (const auto &attempt : attempts) {
            if (attempt->isRunning()) {
                EXPECT_EQ(attempt, scheduler.headAttempt()) << script.name;
            }
        }
        // Their task rows would outlive the case.
        scheduler.cancelAllAttempts();
        // Attempts that were removed from the queue or never entered it are not reached by
        // cancelAllAttempts, so they are cancelled one by one.
        for (const auto &attempt : attempts) {
            if (attempt->isScheduled() || attempt->isRunning())
                attempt->cancel();
        }
    }

    // A member, so it outlives the schedulers and attempts that are local to the tests and hold
    // its address.
    QStringList log;
};

TEST_F(AiPluginTaskBaseSchedulerTest, EdgeCases)
{
    // To read a log, take the failed head. "+a" gives "a:run" and "q", "+b" gives "q". "a.fail"
    // then takes a off the queue ("q"), starts b ("b:run") and calls the hook last
    // ("end:a:failed:done"). While the queue is paused an append gives only "q", and the start
    // comes with resume. An attempt taken out with "-b" is disconnected, so cancelling it later
    // logs its own "b:cancel" and nothing from the queue.
    const std::vector<Script> scripts {
        {"append to an idle queue starts it before the change signal", {"a"}, {"+a"},
            {"a:run", "q"}, {"a"}},
        {"the same attempt twice stays one entry", {"a"}, {"+a", "+a"}, {"a:run", "q"}, {"a"}},
        {"a failed head makes way, the hook after the next start", {"a", "b"},
            {"+a", "+b", "a.fail"}, {"a:run", "q", "q", "q", "b:run", "end:a:failed:done"},
            {"b"}},
        {"a successful head likewise", {"a", "b"}, {"+a", "+b", "a.ok"},
            {"a:run", "q", "q", "q", "b:run", "end:a:ok:done"}, {"b"}},
        {"a waiting attempt cancelled leaves alone", {"a", "b", "c"},
            {"+a", "+b", "+c", "b.x"}, {"a:run", "q", "q", "q", "b:cancel", "q", "end:b:cancelled"},
            {"a", "c"}},
        {"a cancelled head starts the next before its hook", {"a", "b"}, {"+a", "+b", "a.x"},
            {"a:run", "q", "q", "a:cancel", "q", "b:run", "end:a:cancelled"}, {"b"}},
        {"cancel all goes from the tail to the head", {"a", "b", "c"},
            {"+a", "+b", "+c", "xall"},
            {"a:run", "q", "q", "q", "c:cancel", "q", "end:c:cancelled", "b:cancel", "q",
                "end:b:cancelled", "a:cancel", "q", "end:a:cancelled"},
            {}},
        {"cancel all of nothing", {}, {"xall"}, {}, {}},
        {"a pausable head is paused and resumed, nothing else starts", {"a", "b"},
            {"+a", "+b", "pause", "resume"}, {"a:run", "q", "q", "a:pause", "a:resume"},
            {"a", "b"}},
        {"pause and resume twice in a row act once", {"a"},
            {"+a", "pause", "pause", "resume", "resume"}, {"a:run", "q", "a:pause", "a:resume"},
            {"a"}},
        {"a head that cannot pause runs on; the next waits for resume", {"a!", "b"},
            {"+a", "+b", "pause", "a.ok", "resume"},
            {"a:run", "q", "q", "q", "end:a:ok:done", "b:run"}, {"b"}},
        {"resume of a running, unpaused head starts nothing", {"a", "b"},
            {"+a", "+b", "resume"}, {"a:run", "q", "q"}, {"a", "b"}},
        {"a paused empty queue holds what comes", {"a"}, {"pause", "+a", "resume"},
            {"q", "a:run"}, {"a"}},
        {"cancel all while paused ends held", {"a", "b"}, {"pause", "+a", "+b", "xall"},
            {"q", "q", "b:cancel", "q", "end:b:cancelled", "a:cancel", "q", "end:a:cancelled"},
            {}},
        {"removing a queued waiting attempt forgets it", {"a", "b"}, {"+a", "+b", "-b", "b.x"},
            {"a:run", "q", "q", "q", "b:cancel"}, {"a"}},
        {"removing what is not queued still signals", {"a"}, {"-a"}, {"q"}, {}},
    };
    for (const Script &script : scripts)
        run(script);
}

// Covers nested ends: the next job fails while the scheduler is still dealing with the end of the
// one before it.
TEST_F(AiPluginTaskBaseSchedulerTest, AJobThatFailsInsideRunMakesWayForTheNext)
{
    LoggingScheduler scheduler(&log);
    const auto a = ScriptedAttempt::make(scheduler.generateUuid(), "a", &log);
    const auto b = ScriptedAttempt::make(scheduler.generateUuid(), "b", &log);
    scheduler.appendAttempt(a);
    // Armed before b is appended; b waits behind a, so it fails only once a makes way.
    b->failInsideRun(QStringLiteral("no file"));
    scheduler.appendAttempt(b);
    // All of it happens inside this call: a leaves, b starts and fails, b leaves, and both hooks
    // run.
    a->finish(true);
    EXPECT_TRUE(b->isFinished());
    EXPECT_TRUE(scheduler.isQueueEmpty());
    // b's end runs inside a's, so a's hook comes last.
    EXPECT_EQ(log.mid(log.size() - 4),
        QStringList({"b:run", "q", "end:b:failed:no file", "end:a:ok:done"}));
}

TEST_F(AiPluginTaskBaseSchedulerTest, AnotherAttemptWithAQueuedIdIsIgnored)
{
    LoggingScheduler scheduler(&log);
    const QUuid id = scheduler.generateUuid();
    const auto a = ScriptedAttempt::make(id, "a", &log);
    // A different object with the same id: the queue tells attempts apart by id, not by pointer.
    const auto twin = ScriptedAttempt::make(id, "twin", &log);
    QSignalSpy changed(&scheduler, &AiPluginTaskBaseScheduler::queueChanged);
    scheduler.appendAttempt(a);
    scheduler.appendAttempt(twin);
    scheduler.appendAttempt(nullptr);
    // Only the first append changed the queue; the twin and the null attempt were dropped without
    // a signal.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(scheduler.queueCount(), 1);
    // The rejected twin was not started and is still open, so the test has to end it itself.
    EXPECT_TRUE(twin->isScheduled());
    // The twin is not connected: its end does not reach the queue.
    twin->cancel();
    EXPECT_EQ(scheduler.headAttempt(), a);
    EXPECT_EQ(scheduler.queueCount(), 1);
    scheduler.cancelAllAttempts();
}

TEST_F(AiPluginTaskBaseSchedulerTest, LogLinesNameTheDerivedScheduler)
{
    LogCapture capture;
    // A local instance, so pausing it leaves the shared scheduler of the program alone.
    AiPluginTaskAcapellaConvertScheduler scheduler;
    // An empty paused queue: resume only says there is nothing to run.
    scheduler.pause();
    scheduler.resume();
    EXPECT_TRUE(capture.contains("AiPluginTaskAcapellaConvertScheduler/queue paused."));
    EXPECT_TRUE(capture.contains("AiPluginTaskAcapellaConvertScheduler/queue resumed."));
    EXPECT_TRUE(capture.contains(
        "AiPluginTaskAcapellaConvertScheduler/There is no more attempt to be run."));
    // Paused again so that the append below finds a held queue: the attempt is added, but the
    // start is turned down with a log line.
    scheduler.pause();
    const auto a = ScriptedAttempt::make(scheduler.generateUuid(), "a", &log);
    scheduler.appendAttempt(a);
    EXPECT_TRUE(a->isScheduled());
    EXPECT_TRUE(capture.contains("AiPluginTaskAcapellaConvertScheduler/The queue is in paused "
                                 "state. runNextAttempt is no-op."));
    EXPECT_TRUE(capture.contains("AiPluginTaskAcapellaConvertScheduler/Added attempt: type"));
    scheduler.cancelAllAttempts();
    // Checked last, so it covers the cancellation of the waiting attempt too.
    EXPECT_FALSE(capture.contains("A_ASSERT failed"));
}

TEST_F(AiPluginTaskBaseSchedulerTest, FreshIdsAreNeverQueuedOnes)
{
    LoggingScheduler scheduler(&log);
    QSet<QUuid> queued;
    std::vector<std::shared_ptr<ScriptedAttempt>> attempts;
    for (int i = 0; i < 20; ++i) {
        const QUuid id = scheduler.generateUuid();
        EXPECT_FALSE(id.isNull());
        // Each new id is compared with those of all the attempts queued so far.
        EXPECT_FALSE(queued.contains(id));
        queued.insert(id);
        attempts.push_back(ScriptedAttempt::make(id, QString::number(i), &log));
        scheduler.appendAttempt(attempts.back());
    }
    EXPECT_EQ(scheduler.queueCount(), 20);
    // The next attempt is the one behind the head, so index 1 and not 0.
    EXPECT_EQ(scheduler.nextAttempt(), attempts[1]);
    EXPECT_TRUE(scheduler.haveNextAttempt());
    scheduler.cancelAllAttempts();
    // Once the queue is empty there is no next attempt either.
    EXPECT_FALSE(scheduler.haveNextAttempt());
}

} // namespace
} // namespace aitasks_scheduler_test
