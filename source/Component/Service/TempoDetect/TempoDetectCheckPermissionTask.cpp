/*
 * Binds the generic permission check to the tempo-detection record, under its own task name.
 */
#include "Component/Service/TempoDetect/TempoDetectCheckPermissionTask.h"

TempoDetectCheckPermissionTask::TempoDetectCheckPermissionTask(ITDPermissionProvider *provider)
    : AiCheckPermissionTask<TDPermission>(provider, "TempoDetectCheckPermissionTask")
{ }
