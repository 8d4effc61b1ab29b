#pragma once

class V2TIMAdvancedMsgListener;

// The message side of the kit. Reached through V2TIMManager::GetMessageManager; lives as long
// as the manager. Any thread except a listener's call.
class V2TIMMessageManager
{
public:
    virtual ~V2TIMMessageManager() = default;
    // Adding a listener that is already added does nothing.
    virtual void AddAdvancedMsgListener(V2TIMAdvancedMsgListener *listener) = 0;
    // After it returns the listener is not called any more (a call under way has ended).
    virtual void RemoveAdvancedMsgListener(V2TIMAdvancedMsgListener *listener) = 0;
};
