/*
 * Binds the shared permission-fetch task to tempo detection: the base gets the endpoint, the
 * record key and the expired-signature text, and each usable record goes to the holder.
 */
#include "Component/Service/TempoDetect/TempoDetectUpdatePermissionTask.h"

#include "Component/Service/TempoDetect/ITempoDetectPermissionHolder.h"

TempoDetectUpdatePermissionTask::TempoDetectUpdatePermissionTask(
    ITempoDetectPermissionHolder *holder)
    : AiUpdatePermissionTask<TDPermission>(QStringLiteral("api/vx/ai/token/td"),
        QStringLiteral("td"), "TempoDetectUpdatePermissionTask", tr("合成签名过期！"))
    , m_holder(holder)
{ }

void TempoDetectUpdatePermissionTask::store(const TDPermission &permission)
{
    m_holder->updateTDPermission(permission);
}
