#pragma once

#include "Platform/IMKit/V2TIMAdvancedMsgListener.h"
#include "Platform/IMKit/V2TIMCallback.h"
#include "Platform/IMKit/V2TIMMessageManager.h"
#include "Platform/IMKit/V2TIMSDKConfig.h"
#include "Platform/IMKit/V2TIMSDKListener.h"
#include "Platform/IMKit/V2TIMString.h"

#include <cstdint>

// The push-channel client: one WebSocket of JSON text frames to the IM server, run on a thread
// of its own, which also calls the listeners and callbacks. The server is QOV_IM_URL, else
// "wss://<host:port of QOV_SERVER_URL>/im/ws", else the build's address; wss always, plain ws
// only to this machine and then without a login (the sign goes over wss only). A dropped connection
// is retried after 1 s, doubling to 30 s, and the login is repeated once the server greets again.
// Every call: any thread except the kit's own (that is, not from inside a listener or
// callback).
class V2TIMManager
{
public:
    static V2TIMManager *GetInstance();

    virtual ~V2TIMManager() = default;

    // Adding a listener that is already added does nothing.
    virtual void AddSDKListener(V2TIMSDKListener *listener) = 0;
    // After it returns the listener is not called any more (a call under way has ended).
    virtual void RemoveSDKListener(V2TIMSDKListener *listener) = 0;

    // Checks the arguments (an application id, two absolute folders), makes both folders
    // owner-only and starts connecting. False, with nothing started, when any of that fails.
    // True at once when the kit is already initialised.
    virtual bool InitSDK(uint32_t sdkAppID, const V2TIMSDKConfig &config) = 0;
    // Sends what is queued (a logout included), closes the connection and stops the thread.
    // Pending callbacks are dropped without a call.
    virtual void UnInitSDK() = 0;

    // Logs in once connected (at once when connected already), and again after each
    // reconnect. The callback gets one call, on the kit's thread (on the caller's when the
    // kit is not initialised); it must live until then or until UnInitSDK. Over plain ws the
    // login is refused (OnError 6017) and the sign is not sent.
    virtual void Login(
        const V2TIMString &userID, const V2TIMString &userSig, V2TIMCallback *callback)
        = 0;
    // Ends the login; the callback gets OnSuccess once the logout is sent (a later UnInitSDK
    // still delivers it), or OnError when there was no connection to send it on.
    virtual void Logout(V2TIMCallback *callback) = 0;
    // The user id of the login the server accepted; empty when logged out.
    virtual V2TIMString GetLoginUser() = 0;

    virtual V2TIMMessageManager *GetMessageManager() = 0;
};
