#include "Component/Service/IM/IMSDKListener.h"

#include "Base/Core/Log/QOVLog.h"

IMSDKListener::IMSDKListener()
    : QObject(nullptr)
{
    qRegisterMetaType<IMSDKListener::EventMsgType>();
}

void IMSDKListener::OnConnecting()
{
    QOV_LOG_INFO << "on connecting";
}

void IMSDKListener::OnConnectSuccess()
{
    QOV_LOG_INFO << "IM connect success";
    Q_EMIT notifyEventMsg(ConnectSuccess);
}

void IMSDKListener::OnConnectFailed(int error_code, const V2TIMString &error_message)
{
    QOV_LOG_INFO << "connect failed!"
                 << "error code:" << error_code << "error msg:"
                 << QString::fromUtf8(error_message.CString(), qsizetype(error_message.Size()));
    Q_EMIT notifyEventMsg(ConnectFailed);
}

void IMSDKListener::OnKickedOffline()
{
    QOV_LOG_CRITICAL << "IM SDK receive kick msg"
                     << "互踢下线";
    Q_EMIT notifyEventMsg(KickedOffline);
}

void IMSDKListener::OnUserSigExpired()
{
    QOV_LOG_CRITICAL << "票据过期"
                     << "need again get userSig";
    Q_EMIT notifyEventMsg(UserSigExpired);
}
