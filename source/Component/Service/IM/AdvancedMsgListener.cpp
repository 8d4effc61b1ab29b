#include "Component/Service/IM/AdvancedMsgListener.h"

#include "Base/Core/Log/QOVLog.h"
#include "Platform/IMKit/V2TIMElem.h"

AdvancedMsgListener::AdvancedMsgListener()
    : QObject(nullptr)
{ }

void AdvancedMsgListener::OnRecvNewMessage(const V2TIMMessage &message)
{
    const TXPV2TIMElemVector &elements = message.elemList;
    QOV_LOG_INFO << "=== receive msg from IM ===:"
                 << "msg size:" << elements.Size();
    if (elements.Empty())
        return;
    for (size_t index = 0; index < elements.Size(); ++index) {
        const V2TIMElem *element = elements[index];
        if (!element)
            continue;
        if (element->elemType != V2TIM_ELEM_TYPE_CUSTOM) {
            QOV_LOG_INFO << "msg type:" << static_cast<int>(element->elemType);
            continue;
        }
        // Exactly the buffer's bytes: the payload is not zero-terminated and may hold zeros.
        const auto *custom = static_cast<const V2TIMCustomElem *>(element);
        const QString text = custom->data.Data()
            ? QString::fromUtf8(
                reinterpret_cast<const char *>(custom->data.Data()), qsizetype(custom->data.Size()))
            : QString();
        QOV_LOG_INFO << "文本消息:" << text;
        Q_EMIT notifyAdvanceMsg(text);
    }
}
