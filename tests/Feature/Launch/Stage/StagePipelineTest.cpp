/*
 * Drives StagePipeline with scripted tasks and checks order, pausing on failure, retry, quitting,
 * stopping and repeated entry, once for each of three sets of traits. A test queues tasks with
 * add(), calls enterAndStart() and lets the event loop run until the end action or an awaited
 * journal entry. The tasks write their runs into the fixture's journal, and the pipeline's
 * callbacks add messages, end actions and exit requests to the same fixture. A failure opens a
 * real alert, which is answered by an AlertClicker or by a direct call on the pipeline.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSStagedAnalytics.h"
#include "Feature/AfterLogin/AfterLoginStageTraits.h"
#include "Feature/Create/Prepare/RIRPrepareStageTraits.h"
#include "Feature/Launch/LaunchStageTraits.h"
#include "Feature/Launch/Stage/StagePipeline.h"
#include "support/AlertClicker.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

// How one run (a start or a retry) of a scripted task ends.
enum class Outcome {
    FinishAtOnce, // inside start()/retry()
    FinishLater, // from the event loop
    Fail, // with the scripted message
    FailLater,
    Hang, // reports nothing
};

// A default-built step finishes at once, which play() relies on when the script has run out.
struct ScriptStep
{
    ScriptStep(Outcome outcome = Outcome::FinishAtOnce, QString failMessage = {})
        : outcome(outcome)
        , failMessage(std::move(failMessage))
    { }

    Outcome outcome;
    QString failMessage;
};

// A task of the member's base that plays a script, one entry per start or retry, and
// writes what it is asked into a journal shared by the queue.
template <typename Traits>
class ScriptedTask : public Traits::Task
{
public:
    using Task = typename Traits::Task;

    // The journal is borrowed, not owned, and has to outlive every run of the task.
    ScriptedTask(QString name, std::deque<ScriptStep> script, QStringList *journal)
        : Task(nullptr)
        , m_name(std::move(name))
        , m_script(std::move(script))
        , m_journal(journal)
    { }

    void start() override { play(QStringLiteral("start")); }
    void retry() override { play(QStringLiteral("retry")); }

    // Public, so that a test can also send a finish by hand: for a hanging task, for one that has
    // not started, or a second time.
    void finishNow()
    {
        this->emitFinish(typename Traits::FinishInfo(m_name + QStringLiteral(" done")));
    }
    // The tests look at the message and at the pause it causes, not at the code 7.
    void failNow(const QString &message)
    {
        this->emitError(typename Traits::ErrorInfo(7, message));
    }

private:
    // Uses up one script entry per run. With {Fail "boom", FailLater, FinishAtOnce}, start() takes
    // the first, the first retry() the second and the next retry() the third; runs beyond the
    // script finish at once.
    void play(const QString &call)
    {
        m_journal->append(m_name + QLatin1Char('.') + call);
        // A copy, because pop_front() destroys the entry before the switch below reads it.
        const ScriptStep run = m_script.empty() ? ScriptStep {} : m_script.front();
        if (!m_script.empty())
            m_script.pop_front();
        this->emitStart(m_name + QStringLiteral(" ") + call);
        this->emitProgress(typename Traits::ProgressInfo(0.5f, m_name + QStringLiteral(" half")));
        // Written before the outcome: a synchronous finish must not come back here after it.
        m_journal->append(m_name + QLatin1Char('.') + call + QStringLiteral(".reported"));
        switch (run.outcome) {
        case Outcome::FinishAtOnce:
            finishNow();
            return; // the task may be gone from the queue now: nothing after the report
        case Outcome::FinishLater:
            // Passing the task as context drops the call if the task is deleted before the timer
            // fires.
            QTimer::singleShot(0, this, [this] { finishNow(); });
            return;
        case Outcome::Fail:
            failNow(run.failMessage);
            return;
        case Outcome::FailLater:
            QTimer::singleShot(0, this, [this, message = run.failMessage] { failNow(message); });
            return;
        case Outcome::Hang:
            return;
        }
    }

    QString m_name;
    std::deque<ScriptStep> m_script;
    QStringList *m_journal;
};

// Counts visible alerts only, so one that is closed but not yet deleted no longer counts.
int openAlerts()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += widget->isVisible() && qobject_cast<CommonAlertDialog *>(widget) ? 1 : 0;
    return count;
}

struct LaunchMember
{
    using Traits = LaunchStageTraits;
    static constexpr const char *kFailEvent = "LaunchFail";
    static constexpr const char *kEndEvent = "LaunchEnd";
};

struct AfterLoginMember
{
    using Traits = AfterLoginStageTraits;
    static constexpr const char *kFailEvent = "AfterLoginFail";
    static constexpr const char *kEndEvent = "AfterLoginEnd";
};

struct PrepareMember
{
    using Traits = RIRPrepareStageTraits;
    // Null means that this member sends no failure event; failEvents() then returns an empty list
    // and the tests expect none.
    static constexpr const char *kFailEvent = nullptr;
    static constexpr const char *kEndEvent = "AfterCreateEnd";
};

template <typename Member>
class StagePipelineTest : public ::testing::Test
{
protected:
    using Traits = typename Member::Traits;
    using Pipeline = StagePipeline<Traits>;
    using Scripted = ScriptedTask<Traits>;

    // The temporary home and the analytics come first, so they are in place before the pipeline
    // can report anything. The asserts stop a test whose event counts would mean nothing.
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_analytics = std::make_unique<SVSStagedAnalytics>();
        ASSERT_TRUE(m_analytics->isOn());
        m_pipeline = std::make_unique<Pipeline>(&m_owner);
        m_pipeline->setMessageSink([this](const QString &message) { m_messages.append(message); });
        m_pipeline->setEndAction([this] {
            ++m_endActions;
            // Read inside the action, to show that the flag is already set when the action runs
            // and not just some time later.
            m_finishedAtEndAction = m_pipeline->hasFinished();
            m_journal.append(QStringLiteral("end"));
        });
        m_pipeline->setExitRequest([this] { ++m_exitRequests; });
    }

    void TearDown() override
    {
        // The pipeline goes first: its callbacks point into this fixture, and the analytics stay
        // alive until it is gone.
        m_pipeline.reset();
        m_analytics.reset();
    }

    // The pipeline deletes the task some time after it leaves the queue, so the returned pointer
    // is good only until then. Tests that use it later hold a QPointer beside it. The title set
    // here comes back as task_name in failure events, "Title A" for task A.
    Scripted *add(const QString &name, std::deque<ScriptStep> script = {})
    {
        auto *task = new Scripted(name, std::move(script), &m_journal);
        task->setTitle(QStringLiteral("Title ") + name);
        m_pipeline->appendTask(task);
        return task;
    }

    void enterAndStart()
    {
        m_pipeline->enter();
        m_pipeline->startTaskQueue();
    }

    // The count is the total since the fixture was set up, not the number of new end actions.
    bool waitForEnd(int count = 1)
    {
        return qovtest::waitUntil([this, count] { return m_endActions >= count; });
    }

    QList<QJsonObject> failEvents() const
    {
        return Member::kFailEvent ? m_analytics->events(QString::fromLatin1(Member::kFailEvent))
                                  : QList<QJsonObject> {};
    }

    TempHome m_home;
    std::unique_ptr<SVSStagedAnalytics> m_analytics;
    QObject m_owner;
    std::unique_ptr<Pipeline> m_pipeline;
    QStringList m_journal;
    QStringList m_messages;
    int m_endActions = 0;
    bool m_finishedAtEndAction = false;
    int m_exitRequests = 0;
};

using Members = ::testing::Types<LaunchMember, AfterLoginMember, PrepareMember>;
// Each test below runs three times, with TypeParam as one of the members. The fixture's base
// depends on that parameter, so its members have to be reached through this->.
TYPED_TEST_SUITE(StagePipelineTest, Members);

TYPED_TEST(StagePipelineTest, RunsTasksInOrderFromTheEventLoopAndNestsSynchronousFinishes)
{
    auto *a = this->add(QStringLiteral("A"), {{Outcome::FinishAtOnce}});
    this->add(QStringLiteral("B"), {{Outcome::FinishLater}});
    this->add(QStringLiteral("C"), {{Outcome::FinishAtOnce}});
    QPointer<QObject> first = a;

    this->enterAndStart();
    EXPECT_TRUE(this->m_journal.isEmpty()) << "the first task starts from the event loop";
    ASSERT_TRUE(this->waitForEnd());

    // A finished inside its own start(): B started before A's start() had returned.
    EXPECT_EQ(this->m_journal,
        QStringList({"A.start", "A.start.reported", "B.start", "B.start.reported", "C.start",
            "C.start.reported", "end"}));
    // Start, progress and finish texts all go to the one sink, so three tasks give nine messages
    // in running order.
    EXPECT_EQ(this->m_messages,
        QStringList({"A start", "A half", "A done", "B start", "B half", "B done", "C start",
            "C half", "C done"}));
    EXPECT_TRUE(this->m_finishedAtEndAction);
    EXPECT_TRUE(this->m_pipeline->taskQueue().isEmpty());
    EXPECT_EQ(this->m_analytics->events(QString::fromLatin1(TypeParam::kEndEvent)).size(), 1);
    // Taken off the queue at once, deleted only later.
    EXPECT_TRUE(qovtest::waitUntil([&first] { return first.isNull(); }));
    // Checked once more after the deletion has had its events, which must not end the pipeline a
    // second time.
    EXPECT_EQ(this->m_endActions, 1);
}

TYPED_TEST(StagePipelineTest, EmptyQueueEndsOneTurnAfterItsEntry)
{
    // Sets the flag left by an earlier run, so that the check after the entry can tell a reset
    // from a flag that was never set.
    this->m_pipeline->setFinished(true);
    this->enterAndStart();
    EXPECT_FALSE(this->m_pipeline->hasFinished()) << "every entry clears it";
    EXPECT_EQ(this->m_endActions, 0);
    ASSERT_TRUE(this->waitForEnd());
    EXPECT_TRUE(this->m_finishedAtEndAction);
    EXPECT_EQ(
        this->m_analytics->names().filter(QString::fromLatin1(TypeParam::kEndEvent)).size(), 1);
    EXPECT_TRUE(this->failEvents().isEmpty());
}

TYPED_TEST(StagePipelineTest, FailurePausesBehindAnAlertAndRetriesTheSameTask)
{
    // A fails, fails again on its first retry with no message, then finishes.
    this->add(QStringLiteral("A"),
        {{Outcome::Fail, QStringLiteral("boom")}, {Outcome::FailLater, QString()},
            {Outcome::FinishAtOnce}});
    this->add(QStringLiteral("B"));

    // Index 0 presses "重试" and index 1 "退出", in the order of the button texts checked below.
    AlertClicker first(QString(), 0);
    this->enterAndStart();
    ASSERT_TRUE(first.waitClicked());
    EXPECT_EQ(first.title(), QStringLiteral("boom"));
    EXPECT_EQ(first.buttonTexts(), QStringList({"重试", "退出"}));

    AlertClicker second(QString(), 0);
    ASSERT_TRUE(second.waitClicked());
    // A failure without a message gets this general text in the alert, while its event keeps the
    // empty reason, as the check of fails[1] shows.
    EXPECT_EQ(second.title(), QStringLiteral("启动错误，任务中断"));
    ASSERT_TRUE(this->waitForEnd());

    EXPECT_EQ(this->m_journal,
        QStringList({"A.start", "A.start.reported", "A.retry", "A.retry.reported", "A.retry",
            "A.retry.reported", "B.start", "B.start.reported", "end"}))
        << "retry reruns the failed task itself, the next one only after it";
    EXPECT_TRUE(this->m_messages.contains(QStringLiteral("boom")));
    EXPECT_EQ(this->m_exitRequests, 0);

    const QList<QJsonObject> fails = this->failEvents();
    if (TypeParam::kFailEvent) {
        // One event per failure: the start and the first retry failed, the second retry did not.
        ASSERT_EQ(fails.size(), 2);
        EXPECT_EQ(fails[0].value("fail_reason").toString(), QStringLiteral("boom"));
        EXPECT_EQ(fails[0].value("task_name").toString(), QStringLiteral("Title A"));
        EXPECT_EQ(fails[1].value("fail_reason").toString(), QString());
    }
}

TYPED_TEST(StagePipelineTest, QuitAsksForTheExitOnceAndLeavesTheQueuePaused)
{
    auto *a = this->add(QStringLiteral("A"), {{Outcome::Fail, QStringLiteral("no network")}});
    this->add(QStringLiteral("B"));

    AlertClicker quit(QString(), 1);
    this->enterAndStart();
    ASSERT_TRUE(quit.waitClicked());
    EXPECT_EQ(this->m_exitRequests, 1);
    // The failed task is still in the queue, so the pointer stays valid for the repeated report
    // below.
    EXPECT_EQ(this->m_pipeline->head(), a);
    EXPECT_TRUE(this->m_pipeline->isPaused());
    EXPECT_FALSE(this->m_pipeline->hasFinished());

    // The same failure reported again opens no second alert and sends no second event.
    a->failNow(QStringLiteral("no network"));
    // Gives a second alert or a repeated run the chance to appear before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(this->m_journal, QStringList({"A.start", "A.start.reported"}));
    EXPECT_EQ(this->failEvents().size(), TypeParam::kFailEvent ? 1 : 0);
    EXPECT_EQ(this->m_exitRequests, 1);
    EXPECT_EQ(this->m_endActions, 0);
}

// The answers reached without a click (the managers' resume and quit operations).
TYPED_TEST(StagePipelineTest, AnAnswerFromOutsideTheAlertClosesItAsAClickWould)
{
    this->add(
        QStringLiteral("A"), {{Outcome::Fail, QStringLiteral("boom")}, {Outcome::FinishAtOnce}});
    // B hangs, so the queue stands still at a known head until the test makes B fail by hand.
    auto *b = this->add(QStringLiteral("B"), {{Outcome::Hang}});
    this->enterAndStart();
    ASSERT_TRUE(qovtest::waitUntil([] { return openAlerts() == 1; }));

    this->m_pipeline->retryFailedTask();
    EXPECT_TRUE(qovtest::waitUntil([] { return openAlerts() == 0; }));
    EXPECT_TRUE(this->m_journal.contains(QStringLiteral("A.retry")));
    EXPECT_EQ(this->m_pipeline->head(), b);

    // The second failure opens a new alert, so the quit is tried on a live one just as the retry
    // was.
    b->failNow(QStringLiteral("again"));
    ASSERT_TRUE(qovtest::waitUntil([] { return openAlerts() == 1; }));
    this->m_pipeline->requestExit();
    EXPECT_TRUE(qovtest::waitUntil([] { return openAlerts() == 0; }));
    EXPECT_EQ(this->m_exitRequests, 1);
    EXPECT_EQ(this->m_pipeline->head(), b) << "the queue stays paused behind the exit";
    EXPECT_TRUE(this->m_pipeline->isPaused());
}

TYPED_TEST(StagePipelineTest, ReportsOfAnyTaskButTheHeadAreIgnored)
{
    auto *a = this->add(QStringLiteral("A"), {{Outcome::FinishLater}});
    auto *b = this->add(QStringLiteral("B"), {{Outcome::Hang}});
    auto *c = this->add(QStringLiteral("C"), {{Outcome::FinishAtOnce}});
    QPointer<QObject> finished = a;

    // Reports of queued tasks that have not started do nothing.
    c->finishNow();
    // Nothing has been entered yet, so C is neither running nor the head. These calls leave its
    // script alone, and C still runs in full at the end.
    c->failNow(QStringLiteral("stale"));
    this->enterAndStart();
    ASSERT_TRUE(
        qovtest::waitUntil([this] { return this->m_journal.contains("B.start.reported"); }));
    // B and C: the finished A has left the queue.
    EXPECT_EQ(this->m_pipeline->taskQueue().size(), 2);

    // A repeats its finish before it is deleted: B stays the running head.
    if (finished)
        a->finishNow();
    // Had the repeated finish been taken for the head's, B would be gone and C would be running.
    EXPECT_EQ(this->m_pipeline->head(), b);
    EXPECT_EQ(this->m_pipeline->taskQueue().size(), 2);
    EXPECT_TRUE(this->failEvents().isEmpty());
    EXPECT_EQ(this->m_endActions, 0);

    b->finishNow();
    ASSERT_TRUE(this->waitForEnd());
    EXPECT_EQ(this->m_journal,
        QStringList({"A.start", "A.start.reported", "B.start", "B.start.reported", "C.start",
            "C.start.reported", "end"}));
}

TYPED_TEST(StagePipelineTest, StopAllTaskDropsTheQueueAndItsLateReports)
{
    auto *a = this->add(QStringLiteral("A"), {{Outcome::Hang}});
    this->add(QStringLiteral("B"));
    // Watches A past the stop, because the raw pointer may be used only while A still exists.
    QPointer<QObject> dropped = a;
    this->enterAndStart();
    ASSERT_TRUE(
        qovtest::waitUntil([this] { return this->m_journal.contains("A.start.reported"); }));

    this->m_pipeline->stopAllTask();
    EXPECT_FALSE(this->m_pipeline->hasFinished());
    EXPECT_TRUE(this->m_pipeline->taskQueue().isEmpty());

    // A new run; the dropped task reports late, before it is deleted.
    auto *d = this->add(QStringLiteral("D"), {{Outcome::Hang}});
    // The same pipeline is entered again, so a stop must leave it ready for another run.
    this->enterAndStart();
    ASSERT_TRUE(
        qovtest::waitUntil([this] { return this->m_journal.contains("D.start.reported"); }));
    // A may already be deleted by the time D runs; the late reports are then left out and the
    // checks on D still hold.
    if (dropped) {
        a->finishNow();
        a->failNow(QStringLiteral("late"));
    }
    EXPECT_EQ(this->m_pipeline->head(), d);
    EXPECT_TRUE(this->failEvents().isEmpty());
    EXPECT_TRUE(qovtest::waitUntil([&dropped] { return dropped.isNull(); }));

    d->finishNow();
    ASSERT_TRUE(this->waitForEnd());
    // B stood behind A when the queue was dropped, so not a single entry of it may show up.
    EXPECT_EQ(this->m_journal.filter(QStringLiteral("B.")).size(), 0);
}

TYPED_TEST(StagePipelineTest, StopAllTaskClosesTheAlertOfTheDroppedTask)
{
    this->add(QStringLiteral("A"), {{Outcome::Fail, QStringLiteral("boom")}});
    this->enterAndStart();
    ASSERT_TRUE(qovtest::waitUntil([&] { return openAlerts() == 1; }));
    this->m_pipeline->stopAllTask();
    EXPECT_TRUE(qovtest::waitUntil([&] { return openAlerts() == 0; }))
        << "nothing is left to retry or quit for";
    // The pause belonged to the dropped task and has to end with it, or a later run would begin
    // paused.
    EXPECT_FALSE(this->m_pipeline->isPaused());
}

TYPED_TEST(StagePipelineTest, StopAllTaskCancelsAPendingStart)
{
    this->add(QStringLiteral("A"));
    this->enterAndStart();
    this->m_pipeline->stopAllTask();
    // An empty queue would end the pipeline when the start timer fired.
    EXPECT_FALSE(qovtest::waitUntil([this] { return this->m_endActions > 0; }, 100));
    EXPECT_TRUE(this->m_journal.isEmpty());
}

TYPED_TEST(StagePipelineTest, AnotherEntryWhileAHeadRunsDoesNotStartItTwice)
{
    auto *a = this->add(QStringLiteral("A"), {{Outcome::Hang}});
    this->enterAndStart();
    ASSERT_TRUE(
        qovtest::waitUntil([this] { return this->m_journal.contains("A.start.reported"); }));
    this->add(QStringLiteral("B"));
    this->enterAndStart();
    // Keeps the event loop turning for 20 ms, long enough for a start wrongly queued by the second
    // entry to show up in the journal.
    QTimer settle;
    settle.setSingleShot(true);
    settle.start(20);
    qovtest::waitUntil([&settle] { return !settle.isActive(); });
    EXPECT_EQ(this->m_journal.filter(QStringLiteral("A.start")).size(), 2); // start + reported
    // The repeated entry must not harm the run: A ends as usual and B, added in between, follows
    // it.
    a->finishNow();
    ASSERT_TRUE(this->waitForEnd());
    EXPECT_TRUE(this->m_journal.contains(QStringLiteral("B.start")));
}

} // namespace
