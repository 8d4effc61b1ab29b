/*
 * Checks the default start() and retry() of the launch, after-login and prepare task bases, and
 * the title property they share. One template runs once per base with that base's finish-info type
 * and text, and collects start and finish messages in a single list, so their order is checked as
 * well.
 */
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include "Feature/AfterLogin/AfterLoginBaseTask.h"
#include "Feature/Create/Prepare/RIRPrepareBaseTask.h"
#include "Feature/Launch/LaunchBaseTask.h"

namespace {

// The after-login base is abstract; its default bodies stay callable from a subclass.
class PlainAfterLoginTask : public AfterLoginBaseTask
{
public:
    void start() override { AfterLoginBaseTask::start(); }
    void retry() override { AfterLoginBaseTask::retry(); }
};

template <typename Task, typename FinishInfo>
void checkDefaultBodies(const QString &finishText)
{
    Task task;
    QStringList reports;
    QObject::connect(&task, &Task::taskDidStart, [&reports](const QString &m) { reports << m; });
    QObject::connect(&task, &Task::taskDidFinish,
        [&reports](const FinishInfo &info) { reports << info.message; });
    // Both calls report before they return, so the list is complete without a turn of the event
    // loop.
    task.start();
    task.retry();
    EXPECT_EQ(reports, QStringList({"Base Task Start", finishText, "Base Task retry", finishText}));

    // The spy is attached before the first setTitle(); the second call passes an equal text and
    // must stay silent.
    QSignalSpy titleChanged(&task, &Task::titleChanged);
    task.setTitle(QStringLiteral("组件初始化"));
    task.setTitle(QStringLiteral("组件初始化"));
    EXPECT_EQ(titleChanged.size(), 1) << "only a change is announced";
    EXPECT_EQ(task.property("title").toString(), QStringLiteral("组件初始化"));
}

TEST(StageBaseTaskTest, DefaultBodiesStartAndFinishAtOnceWithTheMembersText)
{
    checkDefaultBodies<LaunchBaseTask, LaunchTaskFinishInfo>(
        QStringLiteral("LaunchBaseTask Finish"));
    checkDefaultBodies<PlainAfterLoginTask, AfterLoginTaskFinishInfo>(
        QStringLiteral("AfterLoginBaseTask Finish"));
    checkDefaultBodies<RIRPrepareBaseTask, RIRPrepareTaskFinishInfo>(
        QStringLiteral("RIRPrepareBaseTask Finish"));
}

} // namespace
