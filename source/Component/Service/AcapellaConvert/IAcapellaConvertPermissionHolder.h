#pragma once

#include "Component/Service/AcapellaConvert/VTPermission.h"

// Where a fetched acapella-conversion access record is stored. GUI thread.
class IAcapellaConvertPermissionHolder
{
public:
    virtual ~IAcapellaConvertPermissionHolder() = default;

    virtual void updateVTPermission(const VTPermission &permission) = 0;
};
