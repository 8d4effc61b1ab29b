#pragma once

#include <QObject>

#include "Platform/IMKit/V2TIMSDKListener.h"

// Turns the kit's connection events into notifyEventMsg. The kit calls it on its own thread;
// receivers on the GUI thread get the signal queued, in the order of the events.
class IMSDKListener : public QObject, public V2TIMSDKListener
{
    Q_OBJECT

public:
    enum EventMsgType {
        ConnectSuccess = 1,
        ConnectFailed = 2,
        KickedOffline = 3,
        UserSigExpired = 4,
    };
    Q_ENUM(EventMsgType)

    IMSDKListener();

    void OnConnecting() override;
    void OnConnectSuccess() override;
    void OnConnectFailed(int error_code, const V2TIMString &error_message) override;
    void OnKickedOffline() override;
    void OnUserSigExpired() override;

Q_SIGNALS:
    void notifyEventMsg(IMSDKListener::EventMsgType eventType);
};

Q_DECLARE_METATYPE(IMSDKListener::EventMsgType)
