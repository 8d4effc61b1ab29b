#include "Feature/Launch/Tasks/LaunchReachabilityTask.h"

LaunchReachabilityTask::LaunchReachabilityTask(QObject *parent)
    : LaunchBaseTask(parent)
{
    connect(NetworkReachability::instance(), &NetworkReachability::checkReachabilityDidFinish, this,
        &LaunchReachabilityTask::checkReachabilityDidFinish);
}

void LaunchReachabilityTask::start()
{
    emitStart(tr("网络联通性检查"));
    // Answers before it returns.
    NetworkReachability::instance()->checkState();
}

void LaunchReachabilityTask::retry()
{
    start();
}

void LaunchReachabilityTask::checkReachabilityDidFinish(NetworkReachability::State state)
{
    // An offline machine does not stop the launch; the dialog only says so.
    emitFinish(
        LaunchTaskFinishInfo(state == NetworkReachability::Reachable ? tr("网络联通性检查成功")
                                                                     : tr("网络联通性检查失败")));
}
