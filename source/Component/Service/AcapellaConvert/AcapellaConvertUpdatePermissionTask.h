#pragma once

#include "Component/Service/AcapellaConvert/VTPermission.h"
#include "Component/Service/Synthesis/AiJob/AiPermissionTasks.h"

class IAcapellaConvertPermissionHolder;

// Fetches a new acapella-conversion access record ("api/vx/ai/token/vt", record "vt") and
// stores it through the holder; a reply without a usable record stores nothing and fails.
// Finishes with an empty text on success. GUI thread only.
class AcapellaConvertUpdatePermissionTask : public AiUpdatePermissionTask<VTPermission>
{
    Q_OBJECT

public:
    // holder is not owned and must outlive the task.
    explicit AcapellaConvertUpdatePermissionTask(IAcapellaConvertPermissionHolder *holder);

private:
    void store(const VTPermission &permission) override;

    IAcapellaConvertPermissionHolder *m_holder = nullptr;
};
