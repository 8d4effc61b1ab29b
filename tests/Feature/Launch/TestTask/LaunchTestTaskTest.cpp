/*
 * Checks how LaunchTestTask counts its progress, which of its switches makes which run fail, and
 * who offers the retry after a failure. Most tests attach a Reports recorder before starting the
 * task, let the event loop run until it has finished or failed, and then compare the recorded
 * lists. The last test puts the task into a StagePipeline, where the failure report leads to the
 * launch alert and its retry button runs the task again.
 */
#include <QObject>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

#include "Feature/Launch/LaunchStageTraits.h"
#include "Feature/Launch/Stage/StagePipeline.h"
#include "Feature/Launch/Tasks/LaunchTestTask.h"
#include "support/AlertClicker.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

// Everything a task reports, in order.
struct Reports
{
    // The lambdas hold this object's address, so it must not be moved or copied while the task can
    // still emit, and it has to be built before start() to catch the first signal.
    explicit Reports(LaunchTestTask *task)
    {
        QObject::connect(task, &LaunchBaseTask::taskDidStart,
            [this](const QString &message) { starts.append(message); });
        QObject::connect(task, &LaunchBaseTask::taskProgressDidChange,
            [this](const LaunchTaskProgressInfo &info) {
                progress.append(info.progress);
                progressTexts.append(info.message);
            });
        QObject::connect(task, &LaunchBaseTask::taskDidFinish,
            [this](const LaunchTaskFinishInfo &info) { finishes.append(info.message); });
        QObject::connect(
            task, &LaunchBaseTask::taskDidFail, [this](const LaunchTaskErrorInfo &info) {
                failures.append(info.message);
                codes.append(info.code);
            });
    }

    // True on the first finish or failure. It stays false while the task's own retry dialog
    // handles the failures, as those are not reported.
    bool ended() const { return !finishes.isEmpty() || !failures.isEmpty(); }

    QStringList starts;
    QList<float> progress;
    QStringList progressTexts;
    QStringList finishes;
    QStringList failures;
    QList<int> codes;
};

// The title appears as a prefix in the start, progress and finish texts that the tests compare.
// The time is the whole run in seconds, not one step.
std::unique_ptr<LaunchTestTask> makeTask(double seconds)
{
    auto task = std::make_unique<LaunchTestTask>();
    task->setTitle(QStringLiteral("Test 任务1"));
    task->setTaskTime(seconds);
    return task;
}

TEST(LaunchTestTaskTest, StepsInFloatShow99PercentAtStep100And100AtStep101)
{
    TempHome home;
    auto task = makeTask(0.2);
    // 0.2 s are 200 ms, and split over 100 steps that makes 2 ms each.
    EXPECT_EQ(task->stepIntervalMs(), 2);
    Reports reports(task.get());
    task->start();
    ASSERT_TRUE(qovtest::waitUntil([&reports] { return reports.ended(); }));

    EXPECT_EQ(reports.starts, QStringList({"Test 任务1Task Start"}));
    ASSERT_EQ(reports.progress.size(), 101);
    EXPECT_EQ(reports.progressTexts.first(), QStringLiteral("Test 任务1\n任务进度...1%"));
    // Index 99 is the hundredth report. Float steps of one hundredth add up to slightly less than
    // 1 there, so the text still says 99%, and one more step is needed to reach exactly 1. Hence
    // 101 reports and not 100.
    EXPECT_LT(reports.progress[99], 1.0f);
    EXPECT_EQ(reports.progressTexts[99], QStringLiteral("Test 任务1\n任务进度...99%"));
    EXPECT_EQ(reports.progress[100], 1.0f);
    EXPECT_EQ(reports.progressTexts[100], QStringLiteral("Test 任务1\n任务进度...100%"));
    EXPECT_EQ(reports.finishes, QStringList({"Test 任务1任务执行完毕"}));
    EXPECT_TRUE(reports.failures.isEmpty());
}

TEST(LaunchTestTaskTest, RunTimeBelowOneStepStillRunsEveryStep)
{
    TempHome home;
    auto task = makeTask(0.05);
    // 50 ms over 100 steps would be 0.5 ms, which is cut to 0. The steps then follow each other
    // without delay, but none is skipped.
    EXPECT_EQ(task->stepIntervalMs(), 0);
    Reports reports(task.get());
    task->start();
    ASSERT_TRUE(qovtest::waitUntil([&reports] { return reports.ended(); }));
    EXPECT_EQ(reports.progress.size(), 101);
    EXPECT_EQ(reports.finishes.size(), 1);
}

// Which switch applies to which run, reported without the task's own dialog.
struct FailCase
{
    // Also serves as the name of the generated test, so it must be unique and made of letters,
    // digits and underscores only.
    const char *name;
    bool failOnStart;
    bool failOnRetry;
    // Calls retry() directly, without a start() before it.
    bool viaRetry;
    // The expected outcome, not an input to the task.
    bool fails;
};

class LaunchTestTaskFailTest : public ::testing::TestWithParam<FailCase>
{
};

TEST_P(LaunchTestTaskFailTest, ReportsAsItsSwitchesSay)
{
    TempHome home;
    const FailCase c = GetParam();
    auto task = makeTask(0.01);
    task->setShouldFail(c.failOnStart);
    task->setShouldRetryFail(c.failOnRetry);
    Reports reports(task.get());
    if (c.viaRetry)
        task->retry();
    else
        task->start();
    ASSERT_TRUE(qovtest::waitUntil([&reports] { return reports.ended(); }));
    EXPECT_EQ(reports.starts.first(),
        c.viaRetry ? QStringLiteral("Test 任务1Task retry")
                   : QStringLiteral("Test 任务1Task Start"));
    if (c.fails) {
        EXPECT_EQ(reports.failures, QStringList({"任务失败"}));
        EXPECT_EQ(reports.codes, QList<int>({0}));
        EXPECT_TRUE(reports.finishes.isEmpty());
    } else {
        EXPECT_TRUE(reports.failures.isEmpty());
        EXPECT_EQ(reports.finishes.size(), 1);
    }
}

// Each switch counts only for its own kind of run. In the second case failOnStart is set, but the
// run is a retry and so finishes; in the fourth failOnRetry is set, but the run is a start.
INSTANTIATE_TEST_SUITE_P(Cases, LaunchTestTaskFailTest,
    ::testing::Values(FailCase {"StartFails", true, false, false, true},
        FailCase {"RetryOfAStartFailureFinishes", true, false, true, false},
        FailCase {"RetryFails", false, true, true, true},
        FailCase {"StartIgnoresTheRetrySwitch", false, true, false, false}),
    [](const ::testing::TestParamInfo<FailCase> &info) { return std::string(info.param.name); });

TEST(LaunchTestTaskTest, OwnRetryDialogReplacesTheFailureReport)
{
    TempHome home;
    auto task = makeTask(0.01);
    task->setShouldFail(true);
    task->setShouldHandleRetry(true);
    task->setShouldRetryFail(true);
    Reports reports(task.get());
    // The second retry is let through, switched as it starts.
    int runs = 0;
    // Run 1 is the start, run 2 the first retry, which still fails, and run 3 the second retry.
    // Changing the switch here works because taskDidStart is emitted before the run decides
    // whether to fail.
    QObject::connect(task.get(), &LaunchBaseTask::taskDidStart, [&runs, &task] {
        if (++runs == 3)
            task->setShouldRetryFail(false);
    });

    // Set up before the task starts, so that it is already waiting when the dialog opens. The
    // number is the index of the button to press, here the only one.
    AlertClicker first(QString(), 0);
    task->start();
    ASSERT_TRUE(first.waitClicked());
    EXPECT_EQ(first.title(), QStringLiteral("Test 任务1任务失败"));
    EXPECT_EQ(first.buttonTexts(), QStringList({"重试"}));

    // Failing on every retry, it can only offer the retry again.
    AlertClicker second(QString(), 0);
    // The click on the first dialog has already set off the retry, so this one needs no further
    // call.
    ASSERT_TRUE(second.waitClicked());
    EXPECT_EQ(reports.starts,
        QStringList({"Test 任务1Task Start", "Test 任务1Task retry", "Test 任务1Task retry"}));
    ASSERT_TRUE(qovtest::waitUntil([&reports] { return reports.ended(); }));
    EXPECT_TRUE(reports.failures.isEmpty()) << "the launch manager never sees these failures";
    EXPECT_EQ(reports.finishes.size(), 1);
}

TEST(LaunchTestTaskTest, FailureReportOpensTheLaunchAlertWhoseRetryRerunsTheTask)
{
    TempHome home;
    QObject owner;
    StagePipeline<LaunchStageTraits> pipeline(&owner);
    int ends = 0;
    pipeline.setEndAction([&ends] { ++ends; });
    auto *task = new LaunchTestTask;
    task->setTitle(QStringLiteral("Test 任务3"));
    task->setTaskTime(0.01);
    // Affects start() only, so the retry chosen in the alert finishes and the pipeline can reach
    // its end action.
    task->setShouldFail(true);
    pipeline.appendTask(task);

    AlertClicker retry(QString(), 0);
    pipeline.enter();
    pipeline.startTaskQueue();
    ASSERT_TRUE(retry.waitClicked());
    // The launch alert shows the bare failure message, while the task's own dialog puts the task
    // title in front.
    EXPECT_EQ(retry.title(), QStringLiteral("任务失败"));
    EXPECT_EQ(retry.buttonTexts(), QStringList({"重试", "退出"}));
    // One end means that the rerun finished and the queue was completed, not merely that the alert
    // was closed.
    ASSERT_TRUE(qovtest::waitUntil([&ends] { return ends == 1; }));
}

} // namespace
