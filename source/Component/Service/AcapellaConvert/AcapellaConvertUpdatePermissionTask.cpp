#include "Component/Service/AcapellaConvert/AcapellaConvertUpdatePermissionTask.h"

#include "Component/Service/AcapellaConvert/IAcapellaConvertPermissionHolder.h"

AcapellaConvertUpdatePermissionTask::AcapellaConvertUpdatePermissionTask(
    IAcapellaConvertPermissionHolder *holder)
    : AiUpdatePermissionTask<VTPermission>(QStringLiteral("api/vx/ai/token/vt"),
        QStringLiteral("vt"), "AcapellaConvertUpdatePermissionTask", tr("合成签名过期！"))
    , m_holder(holder)
{ }

void AcapellaConvertUpdatePermissionTask::store(const VTPermission &permission)
{
    m_holder->updateVTPermission(permission);
}
