#include "Component/Service/AcapellaConvert/IVTPermissionProvider.h"

#include "Component/Service/AcapellaConvert/AcapellaConvertUpdatePermissionTask.h"

Task<QString> *IVTPermissionProvider::createUpdatePermissionTask()
{
    return createUpdateVTPermissionTask();
}
