/*
 * Hands the launch step to the process-wide ClientSetUpPlugin and turns its two signals into the
 * task's finish or failure report.
 */
#include "Feature/Launch/Tasks/LaunchClientSetUpTask.h"

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"

LaunchClientSetUpTask::LaunchClientSetUpTask(QObject *parent)
    : LaunchBaseTask(parent)
{
    // Connected once here rather than in start(), so a retry does not add a second connection and
    // report twice.
    ClientSetUpPlugin *plugin = ClientSetUpPlugin::instance();
    connect(plugin, &ClientSetUpPlugin::configError, this, &LaunchClientSetUpTask::onConfigError);
    connect(
        plugin, &ClientSetUpPlugin::configSuccess, this, &LaunchClientSetUpTask::onConfigSuccess);
}

void LaunchClientSetUpTask::start()
{
    ClientSetUpPlugin::instance()->startConfig();
}

void LaunchClientSetUpTask::retry()
{
    ClientSetUpPlugin::instance()->startConfig();
}

void LaunchClientSetUpTask::onConfigError(const QString &message)
{
    QOV_LOG_DEBUG << "client configuration failed:" << message;
    // This text, not the plug-in's, becomes the pause alert's title.
    emitError(LaunchTaskErrorInfo(0, tr("启动资源配置失败")));
}

void LaunchClientSetUpTask::onConfigSuccess()
{
    emitFinish(LaunchTaskFinishInfo(tr("启动资源配置成功")));
}
