#pragma once

#include "Component/Service/Synthesis/AiJob/AiPermissionTasks.h"
#include "Component/Service/TempoDetect/TDPermission.h"

class ITempoDetectPermissionHolder;

// Fetches a new tempo-detection access record ("api/vx/ai/token/td", record "td") and stores
// it through the holder; a reply without a usable record stores nothing and fails. Finishes
// with an empty text on success. GUI thread only.
class TempoDetectUpdatePermissionTask : public AiUpdatePermissionTask<TDPermission>
{
    Q_OBJECT

public:
    // holder is not owned and must outlive the task.
    explicit TempoDetectUpdatePermissionTask(ITempoDetectPermissionHolder *holder);

private:
    void store(const TDPermission &permission) override;

    ITempoDetectPermissionHolder *m_holder = nullptr;
};
