#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Feature/AfterLogin/AfterLoginManager.h"
#include "Feature/Create/Prepare/RIRPrepareModel.h"
#include "Feature/Launch/LaunchManager.h"
#include "Feature/Launch/Tasks/LaunchTestTask.h"
#include "support/QtWaiters.h"
#include "support/ScenarioChild.h"

namespace {

// A test task's run reports a hundred steps to the launch dialog: a second or more each on a
// loaded machine.
constexpr int kRunTimeoutMs = 30000;

CommonAlertDialog *visibleAlert()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *alert = qobject_cast<CommonAlertDialog *>(widget); alert && alert->isVisible())
            return alert;
    }
    return nullptr;
}

// Waits for an alert other than the one given (which may be gone already).
QPointer<CommonAlertDialog> waitForAlertOtherThan(const QPointer<CommonAlertDialog> &previous)
{
    QPointer<CommonAlertDialog> found;
    qovtest::waitUntil(
        [&] {
            CommonAlertDialog *alert = visibleAlert();
            if (!alert || (previous && alert == previous.data()))
                return false;
            found = alert;
            return true;
        },
        kRunTimeoutMs);
    return found;
}

// The launch manager's own test queue, made quick, every failure reported to the pipeline
// (none answered by a dialog of the task's own), and a retry that succeeds.
QList<QPointer<LaunchBaseTask>> quickTestQueue(LaunchManager *manager)
{
    QList<QPointer<LaunchBaseTask>> tasks;
    for (LaunchBaseTask *task : manager->taskQueue()) {
        auto *test = static_cast<LaunchTestTask *>(task);
        test->setTaskTime(0.01);
        test->setShouldHandleRetry(false);
        tasks << task;
    }
    return tasks;
}

LaunchBaseTask *head(LaunchManager *manager)
{
    return manager->taskQueue().isEmpty() ? nullptr : manager->taskQueue().first();
}

// Runs the event loop until the router's exit ends it; -1 when it never did.
int runUntilExit()
{
    QTimer::singleShot(20000, [] { QCoreApplication::exit(-1); });
    return QCoreApplication::exec();
}

} // namespace

// The managers are singletons and quitting ends the process: each scenario runs alone.
TEST(PipelinePauseScenario, EveryWayToResumeRetriesTheFailedTaskAndMovesOn)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("PipelinePauseChild.DISABLED_LaunchResume"));
}

TEST(PipelinePauseChild, DISABLED_LaunchResume)
{
    LaunchManager *manager = LaunchManager::instance();
    manager->testLaunch();
    const QList<QPointer<LaunchBaseTask>> tasks = quickTestQueue(manager);
    ASSERT_EQ(tasks.size(), 4);
    // The first passes, the other three fail once; the last one also fails its retry.
    static_cast<LaunchTestTask *>(tasks[3].data())->setShouldRetryFail(true);

    QPointer<CommonAlertDialog> alert = waitForAlertOtherThan({});
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("任务失败"));
    EXPECT_TRUE(tasks[0].isNull() || !manager->taskQueue().contains(tasks[0].data()));
    EXPECT_EQ(head(manager), tasks[1].data()) << "the failed task stays the head";

    // Each way of answering, in turn: the slot the alert's "重试" names, then the two
    // operations. A start() would fail the task again; only its retry() finishes it.
    const std::function<void()> answers[] = {
        [manager] { ASSERT_TRUE(QMetaObject::invokeMethod(manager, "onPauseDialogDidResume")); },
        [manager] { manager->resumeTaskQueue(); },
        [manager] { manager->retryFailedTask(); },
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QPointer<LaunchBaseTask> failed = tasks[i + 1];
        ASSERT_EQ(head(manager), failed.data());
        answers[i]();
        // Answered from outside the alert: it goes, as after a click.
        EXPECT_TRUE(qovtest::waitUntil([&] { return alert.isNull() || !alert->isVisible(); }));
        alert = waitForAlertOtherThan(alert);
        ASSERT_NE(alert, nullptr) << "the next failure pauses again";
        if (i < 2) {
            EXPECT_TRUE(qovtest::waitUntil([&] { return failed.isNull(); }, kRunTimeoutMs));
            EXPECT_EQ(head(manager), tasks[i + 2].data());
        }
    }
    // The last task failed its retry: a new alert, the same head.
    EXPECT_EQ(head(manager), tasks[3].data());
    EXPECT_FALSE(manager->hasFinished());

    // The alert closes itself when answered; nothing else may take it away.
    manager->dismissPausedDialog();
    QCoreApplication::processEvents();
    ASSERT_FALSE(alert.isNull());
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(head(manager), tasks[3].data());
}

TEST(PipelinePauseScenario, QuitFromAnyManagerAsksTheRouterToExitAndLeavesTheQueuePaused)
{
    for (const char *child :
        {"PipelinePauseChild.DISABLED_LaunchQuit", "PipelinePauseChild.DISABLED_AfterLoginQuit",
            "PipelinePauseChild.DISABLED_PrepareQuit"}) {
        SCOPED_TRACE(child);
        EXPECT_SCENARIO_PASSES(QString::fromLatin1(child));
    }
}

TEST(PipelinePauseChild, DISABLED_LaunchQuit)
{
    LaunchManager *manager = LaunchManager::instance();
    manager->testLaunch();
    const QList<QPointer<LaunchBaseTask>> tasks = quickTestQueue(manager);
    ASSERT_EQ(tasks.size(), 4);
    static_cast<LaunchTestTask *>(tasks[0].data())->setShouldFail(true);
    ASSERT_NE(waitForAlertOtherThan({}), nullptr);

    ASSERT_TRUE(QMetaObject::invokeMethod(manager, "onPauseDialogDidCancel"));

    EXPECT_EQ(manager->taskQueue().size(), 4);
    EXPECT_EQ(head(manager), tasks[0].data());
    EXPECT_FALSE(manager->hasFinished());
    EXPECT_EQ(runUntilExit(), 0);
}

TEST(PipelinePauseChild, DISABLED_AfterLoginQuit)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(AfterLoginManager::instance(), "onPauseDialogDidCancel"));
    EXPECT_EQ(runUntilExit(), 0);
}

TEST(PipelinePauseChild, DISABLED_PrepareQuit)
{
    RIRPrepareModel model;
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "onPauseDialogDidCancel"));
    EXPECT_EQ(runUntilExit(), 0);
}
