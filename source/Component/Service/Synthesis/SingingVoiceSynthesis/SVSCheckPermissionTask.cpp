/*
 * Checks the provider's permission and finishes at once if it is valid; otherwise it starts the
 * provider's update task and finishes with that task's result.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSCheckPermissionTask.h"

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/AIPermission.h"

SVSCheckPermissionTask::SVSCheckPermissionTask(IAIPermissionProvider *provider)
    : m_provider(provider)
{ }

void SVSCheckPermissionTask::handle()
{
    if (m_provider->permission().isValid()) {
        QOV_LOG_INFO << "SVSCheckPermissionTask OK";
        finish(QString());
        return;
    }
    Task<QString> *update = m_provider->createUpdatePermissionTask();
    // Connected before the update is started below, since a task may finish within handle(), as
    // this one does with a valid permission; its result would then be lost.
    update->connectFinished(this, [this](const QString &error) {
        if (!error.isEmpty()) {
            AnalyticsPlugin::event(QStringLiteral("SynthCheckFail"),
                {{QStringLiteral("fail_reason"), QStringLiteral("获取分路信息失败 ") + error},
                    {QStringLiteral("task_name"), QStringLiteral("Get Router Info")}});
            QOV_LOG_INFO << "SVSCheckPermissionTask Failed";
            finish(error);
            return;
        }
        QOV_LOG_INFO << "SVSCheckPermissionTask Update";
        finish(QString());
    });
    update->handle();
}
