#pragma once

#include "Component/Service/AcapellaConvert/IVTPermissionProvider.h"
#include "Component/Service/Synthesis/AiJob/AiPermissionTasks.h"

// The first stage of every acapella job and configuration query: passes a valid cached
// access record at once, else fetches a new one. Finishes with an empty text on success,
// the update's failure text otherwise. GUI thread only.
class AcapellaConvertCheckPermissionTask : public AiCheckPermissionTask<VTPermission>
{
    Q_OBJECT

public:
    // provider is not owned and must outlive the task.
    explicit AcapellaConvertCheckPermissionTask(IVTPermissionProvider *provider);
};
