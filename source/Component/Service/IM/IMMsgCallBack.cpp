#include "Component/Service/IM/IMMsgCallBack.h"

#include "Base/Core/Log/QOVLog.h"

void IMMsgCallBack::OnSuccess()
{
    QOV_LOG_INFO << "success ";
}

void IMMsgCallBack::OnError(int error_code, const V2TIMString &error_message)
{
    QOV_LOG_INFO << "error code:" << error_code << "error msg:"
                 << QString::fromUtf8(error_message.CString(), qsizetype(error_message.Size()));
}
