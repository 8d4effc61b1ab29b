#pragma once

#include "Component/Service/Synthesis/ITokenProvider.h"

// The acapella-conversion service's side of its AI-service tasks: token() is the token of
// its current AI permission.
class IVTPermissionProvider : public ITokenProvider
{
public:
    ~IVTPermissionProvider() override = default;
};
