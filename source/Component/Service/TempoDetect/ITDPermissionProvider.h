#pragma once

#include "Component/Service/Synthesis/ITokenProvider.h"

// The tempo-detection service's side of its AI-service tasks: token() is the token of its
// current AI permission.
class ITDPermissionProvider : public ITokenProvider
{
public:
    ~ITDPermissionProvider() override = default;
};
