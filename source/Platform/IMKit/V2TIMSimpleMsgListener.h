#pragma once

#include "Platform/IMKit/V2TIMString.h"
#include "Platform/IMKit/V2TIMUserFullInfo.h"

// Plain one-to-one text messages. The kit has no call to register one: the push channel
// carries custom elements only.
class V2TIMSimpleMsgListener
{
public:
    virtual ~V2TIMSimpleMsgListener() = default;
    virtual void OnRecvC2CTextMessage(
        const V2TIMString &msgID, const V2TIMUserFullInfo &sender, const V2TIMString &text)
    {
        (void)msgID;
        (void)sender;
        (void)text;
    }
};
