/*
 * Answers the generic permission interface by forwarding to the tempo-specific factory.
 */
#include "Component/Service/TempoDetect/ITDPermissionProvider.h"

#include "Component/Service/TempoDetect/TempoDetectUpdatePermissionTask.h"

Task<QString> *ITDPermissionProvider::createUpdatePermissionTask()
{
    return createUpdateTDPermissionTask();
}
