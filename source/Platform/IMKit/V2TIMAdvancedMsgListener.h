#pragma once

#include "Platform/IMKit/V2TIMMessage.h"
#include "Platform/IMKit/V2TIMString.h"

// Received messages. Called on the kit's own thread, in arrival order; an implementation must
// be quick and must not call UnInitSDK.
class V2TIMAdvancedMsgListener
{
public:
    virtual ~V2TIMAdvancedMsgListener() = default;
    virtual void OnRecvNewMessage(const V2TIMMessage &message) { (void)message; }
    // The push channel never revokes or modifies messages; present for listeners that ask.
    virtual void OnRecvMessageRevoked(const V2TIMString &msgID) { (void)msgID; }
    virtual void OnRecvMessageModified(const V2TIMMessage &message) { (void)message; }
};
