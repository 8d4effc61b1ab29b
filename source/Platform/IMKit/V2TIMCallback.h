#pragma once

#include "Platform/IMKit/V2TIMString.h"

// Outcome callbacks of the kit's asynchronous calls. Called on the kit's own thread; an
// implementation must be quick and must not call UnInitSDK.
class V2TIMBaseCallback
{
public:
    virtual ~V2TIMBaseCallback() = default;
    virtual void OnError(int error_code, const V2TIMString &error_message) = 0;
};

class V2TIMCallback : public V2TIMBaseCallback
{
public:
    virtual void OnSuccess() = 0;
};
