/*
 * Checks which tasks the launch and after-login managers put in their queues, in what order and
 * under which titles, and how their dialogs come and go. A PipelineMembersScenario test holds no
 * checks of its own: it names a DISABLED_ child test and expects that to pass. The child asks a
 * manager singleton to build its queue and then reads queue and dialog straight away. The
 * AfterLoginDialogLifeTest fixture works on the after-login dialog alone and lets events run, so
 * that dismissed or closed dialogs get destroyed while the manager is still watched.
 */
#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include "Base/UIKit/Loading/AfterLoginDialog.h"
#include "Base/UIKit/Loading/LaunchDialog.h"
#include "Feature/AfterLogin/AfterLoginManager.h"
#include "Feature/Launch/LaunchLanguageTask.h"
#include "Feature/Launch/LaunchManager.h"
#include "Feature/Launch/Tasks/LaunchClientSetUpTask.h"
#include "Feature/Launch/Tasks/LaunchComponentInitTask.h"
#include "Feature/Launch/Tasks/LaunchDNSResolveTask.h"
#include "Feature/Launch/Tasks/LaunchReachabilityTask.h"
#include "Feature/Launch/Tasks/LaunchTestTask.h"
#include "Feature/Launch/Tasks/LaunchUpgradeTask.h"
#include "support/QtWaiters.h"
#include "support/ScenarioChild.h"
#include "support/TempHome.h"

namespace {

struct Entry
{
    QString className;
    QString title;
};

// The class name comes from the run-time meta object, so it names the concrete task behind the
// base pointer, and the test needs no header for that class.
template <typename Task>
QList<Entry> entries(const QList<Task *> &queue)
{
    QList<Entry> list;
    for (Task *task : queue)
        list.append({QString::fromLatin1(task->metaObject()->className()), task->title()});
    return list;
}

// The size check leaves this helper on a mismatch, so at(i) never runs past the shorter list. It
// does not end the calling test, which goes on with its next line.
void expectQueue(const QList<Entry> &actual, const QList<Entry> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual.at(i).className, expected.at(i).className) << i;
        EXPECT_EQ(actual.at(i).title, expected.at(i).title) << i;
    }
}

// The managers are singletons whose queues start real work from the event loop: each
// scenario builds a queue in a process of its own and looks at it before the loop turns.
TEST(PipelineMembersScenario, TheLaunchQueueRunsTheSixStartUpTasksInOrder)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("PipelineMembersChild.DISABLED_LaunchQueue"));
}

TEST(PipelineMembersChild, DISABLED_LaunchQueue)
{
    LaunchManager *manager = LaunchManager::instance();
    // A writable array, because argv takes char * and a string literal is const. The null entry
    // ends the list as it does for main().
    char name[] = "QOV Studio";
    char *argv[] = {name, nullptr};
    manager->launch(1, argv);

    EXPECT_FALSE(manager->hasFinished());
    EXPECT_EQ(manager->argc(), 1);
    ASSERT_NE(manager->launchDialog(), nullptr);
    EXPECT_TRUE(manager->launchDialog()->isVisible());
    const QList<LaunchBaseTask *> &queue = manager->taskQueue();
    // Must hold before the at(0) to at(5) calls below, which need six entries.
    ASSERT_EQ(queue.size(), 6);
    EXPECT_NE(dynamic_cast<LaunchComponentInitTask *>(queue.at(0)), nullptr);
    EXPECT_NE(dynamic_cast<LaunchReachabilityTask *>(queue.at(1)), nullptr);
    EXPECT_NE(dynamic_cast<LaunchDNSResolveTask *>(queue.at(2)), nullptr);
    EXPECT_NE(dynamic_cast<LaunchUpgradeTask *>(queue.at(3)), nullptr);
    EXPECT_NE(dynamic_cast<LaunchClientSetUpTask *>(queue.at(4)), nullptr);
    EXPECT_NE(dynamic_cast<LaunchLanguageTask *>(queue.at(5)), nullptr);
    QStringList titles;
    for (LaunchBaseTask *task : queue)
        titles << task->title();
    EXPECT_EQ(titles,
        (QStringList {"组件初始化", "网络联通性检查", "Host Look Up", "版本更新检查",
            "资源配置请求", "语言工具初始化"}));

    // A second launch is refused; the queue stays as it is.
    manager->launch(1, argv);
    EXPECT_EQ(manager->taskQueue().size(), 6);

    // A QPointer turns null when its object is destroyed. No event runs between the dismissal and
    // the check, so a deletion put off to the event loop would fail here.
    const QPointer<LaunchDialog> dialog = manager->launchDialog();
    manager->dismissLaunchDialog();
    EXPECT_TRUE(dialog.isNull()) << "destroyed at once";
    // With no dialog left, a second dismissal has to return quietly.
    manager->dismissLaunchDialog();
}

TEST(PipelineMembersScenario, TheTestLaunchQueuesFourTestTasksBehindTheSameDialog)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("PipelineMembersChild.DISABLED_TestQueue"));
}

TEST(PipelineMembersChild, DISABLED_TestQueue)
{
    LaunchManager *manager = LaunchManager::instance();
    manager->showLaunchDialog();
    // Kept only to compare addresses: testLaunch() has to take over the open dialog and not make
    // another.
    LaunchDialog *shown = manager->launchDialog();

    manager->testLaunch();

    EXPECT_TRUE(manager->shouldUseTest());
    EXPECT_EQ(manager->launchDialog(), shown) << "reused";
    QStringList titles;
    // An empty queue would pass this loop unseen; the comparison of titles after it fixes the
    // count at four.
    for (LaunchBaseTask *task : manager->taskQueue()) {
        EXPECT_NE(dynamic_cast<LaunchTestTask *>(task), nullptr);
        titles << task->title();
    }
    EXPECT_EQ(titles, (QStringList {"Test 任务1", "Test 任务2", "Test 任务3", "Test 任务4"}));
}

TEST(PipelineMembersScenario, TheAfterLoginQueueAndItsStop)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("PipelineMembersChild.DISABLED_AfterLoginQueue"));
}

TEST(PipelineMembersChild, DISABLED_AfterLoginQueue)
{
    AfterLoginManager *manager = AfterLoginManager::instance();
    manager->prepare();

    EXPECT_FALSE(manager->hasFinished());
    ASSERT_NE(manager->loadingDialog(), nullptr);
    EXPECT_TRUE(manager->loadingDialog()->isVisible());
    expectQueue(entries(manager->taskQueue()),
        {{"AfterLoginNewbieIntroGuideTask", "Launching App Intro"},
            {"AfterLoginFetchSingerTask", "获取歌手配置"},
            {"AfterLoginComponentInitTask", "初始化登录后资源"},
            {"AfterLoginRetainAudioModelTask", "初始化音频后端"},
            {"AfterLoginCreateSynthesisManagerTask", "初始化合成后端"}});

    // A logout before the end: the queue goes, its tasks are deleted later and never start.
    QList<QPointer<AfterLoginBaseTask>> tasks;
    // The weak pointers are taken before the stop, because the queue is empty afterwards and could
    // no longer lead to the tasks.
    for (AfterLoginBaseTask *task : manager->taskQueue())
        tasks << task;
    manager->stopAllTask();
    EXPECT_TRUE(manager->taskQueue().isEmpty());
    EXPECT_FALSE(manager->hasFinished());
    EXPECT_TRUE(qovtest::waitUntilAllDestroyed(tasks));
    // Asked again after events have run: neither the stop nor the later deletion of the tasks may
    // count as a finished login.
    EXPECT_FALSE(manager->hasFinished());
}

class AfterLoginDialogLifeTest : public TempHomeTest
{
};

TEST_F(AfterLoginDialogLifeTest, ShowingRaisesTheDialogThereAndAfterADismissMakesANewOne)
{
    AfterLoginManager *manager = AfterLoginManager::instance();
    manager->dismissLoadingDialog(); // nothing to close
    EXPECT_EQ(manager->loadingDialog(), nullptr);

    manager->showLoadingDialog();
    const QPointer<AfterLoginDialog> first = manager->loadingDialog();
    ASSERT_NE(first, nullptr);
    manager->showLoadingDialog();
    EXPECT_EQ(manager->loadingDialog(), first.data());

    manager->dismissLoadingDialog();
    EXPECT_EQ(manager->loadingDialog(), nullptr);
    manager->showLoadingDialog();
    const QPointer<AfterLoginDialog> second = manager->loadingDialog();
    ASSERT_NE(second, nullptr);
    // The wait comes after the second dialog is in place, so a destruction of the first that is
    // still pending happens while the second is the current one.
    EXPECT_TRUE(qovtest::waitUntil([&] { return first.isNull(); }));
    // The old dialog's end does not clear the new one.
    EXPECT_EQ(manager->loadingDialog(), second.data());

    // Closed from elsewhere: forgotten once it is gone.
    second->close();
    // Nobody calls dismissLoadingDialog() this time, so the manager has to notice the end of its
    // dialog by itself.
    EXPECT_TRUE(qovtest::waitUntil([&] { return second.isNull(); }));
    EXPECT_EQ(manager->loadingDialog(), nullptr);
}

} // namespace
