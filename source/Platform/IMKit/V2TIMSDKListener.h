#pragma once

#include "Platform/IMKit/V2TIMString.h"
#include "Platform/IMKit/V2TIMUserFullInfo.h"

// Connection events of the kit. Called on the kit's own thread, in the order the events
// happen; an implementation must be quick and must not call UnInitSDK.
class V2TIMSDKListener
{
public:
    virtual ~V2TIMSDKListener() = default;
    // A connection attempt begins (also before each reconnect).
    virtual void OnConnecting() { }
    // The server greeted the connection.
    virtual void OnConnectSuccess() { }
    // The connection failed or dropped; the kit reconnects by itself.
    virtual void OnConnectFailed(int error_code, const V2TIMString &error_message)
    {
        (void)error_code;
        (void)error_message;
    }
    // The same user logged in elsewhere; this login has ended.
    virtual void OnKickedOffline() { }
    // The login's signature expired; this login has ended.
    virtual void OnUserSigExpired() { }
    virtual void OnSelfInfoUpdated(const V2TIMUserFullInfo &info) { (void)info; }
};
