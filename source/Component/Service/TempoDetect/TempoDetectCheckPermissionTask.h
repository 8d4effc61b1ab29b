#pragma once

#include "Component/Service/Synthesis/AiJob/AiPermissionTasks.h"
#include "Component/Service/TempoDetect/ITDPermissionProvider.h"

// The first stage of every tempo job: passes a valid cached access record at once, else
// fetches a new one. Finishes with an empty text on success, the update's failure text
// otherwise. GUI thread only.
class TempoDetectCheckPermissionTask : public AiCheckPermissionTask<TDPermission>
{
    Q_OBJECT

public:
    // provider is not owned and must outlive the task.
    explicit TempoDetectCheckPermissionTask(ITDPermissionProvider *provider);
};
