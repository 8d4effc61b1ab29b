/*
 * Binds the shared permission check to VTPermission and gives it its task name.
 */
#include "Component/Service/AcapellaConvert/AcapellaConvertCheckPermissionTask.h"

AcapellaConvertCheckPermissionTask::AcapellaConvertCheckPermissionTask(
    IVTPermissionProvider *provider)
    : AiCheckPermissionTask<VTPermission>(provider, "AcapellaConvertPermissionTask")
{ }
