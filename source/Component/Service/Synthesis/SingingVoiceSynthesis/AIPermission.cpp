/*
 * Checks a token against the clock and returns the SVS update task as its base type, which needs
 * the task's full definition.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/AIPermission.h"

#include "Base/Core/QDateTime/UtcClock.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSUpdatePermissionTask.h"

bool AIPermission::isValid() const
{
    return !token.isEmpty() && expire > UtcClock::nowMSecsSinceEpoch();
}

Task<QString> *IAIPermissionProvider::createUpdatePermissionTask()
{
    return createUpdateAIPermissionTask();
}
