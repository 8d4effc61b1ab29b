#include "Component/Service/IM/SimpleMsgListener.h"

#include "Base/Core/Log/QOVLog.h"

SimpleMsgListener::SimpleMsgListener()
    : QObject(nullptr)
{ }

void SimpleMsgListener::OnRecvC2CTextMessage(
    const V2TIMString &msgID, const V2TIMUserFullInfo &sender, const V2TIMString &text)
{
    Q_UNUSED(sender)
    const QString id = QString::fromUtf8(msgID.CString(), qsizetype(msgID.Size()));
    const QString body = QString::fromUtf8(text.CString(), qsizetype(text.Size()));
    QOV_LOG_INFO << "msgID:" << id << "text:" << body;
    Q_EMIT notifySimpleMsg(id, body);
}
