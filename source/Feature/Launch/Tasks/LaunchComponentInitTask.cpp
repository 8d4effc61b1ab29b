#include "Feature/Launch/Tasks/LaunchComponentInitTask.h"

#include "Base/Core/Animation/AnimationManager.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"
#include "Feature/Create/CreateManager.h"

LaunchComponentInitTask::LaunchComponentInitTask(QObject *parent)
    : LaunchBaseTask(parent)
{ }

void LaunchComponentInitTask::start()
{
    // Each progress text names the step just done.
    emitStart(tr("%1任务开始").arg(title()));
    MixSinger::loadHead();
    emitProgress(LaunchTaskProgressInfo(0, tr("加载资源")));
    CreateManager::instance();
    AnimationManager::Start();
    emitProgress(LaunchTaskProgressInfo(0, tr("模块初始化")));
    QOVNetworkEngine::instance();
    emitProgress(LaunchTaskProgressInfo(0, tr("配置应用服务器环境")));
    // Last act: the manager deletes the task inside this report.
    emitFinish(LaunchTaskFinishInfo(tr("%1任务完成").arg(title())));
}

void LaunchComponentInitTask::retry()
{
    start();
}
