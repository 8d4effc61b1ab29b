#pragma once

#include "Platform/IMKit/V2TIMCallback.h"

// The callback of the IM login and logout: it only logs the outcome, since the service
// judges a start by the connection events. Called on the kit's thread.
class IMMsgCallBack : public V2TIMCallback
{
public:
    void OnSuccess() override;
    void OnError(int error_code, const V2TIMString &error_message) override;
};
