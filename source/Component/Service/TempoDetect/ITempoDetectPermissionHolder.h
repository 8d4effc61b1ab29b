#pragma once

#include "Component/Service/TempoDetect/TDPermission.h"

// Where a fetched tempo-detection access record is stored. GUI thread.
class ITempoDetectPermissionHolder
{
public:
    virtual ~ITempoDetectPermissionHolder() = default;

    virtual void updateTDPermission(const TDPermission &permission) = 0;
};
