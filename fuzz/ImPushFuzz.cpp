// A push message's custom element as the IM server sends it, and the signature record as a
// reply or the credential store hands it back.
#include <QJsonValue>
#include <QObject>

#include <memory>

#include "Component/Service/IM/AdvancedMsgListener.h"
#include "Component/Service/IM/IMService.h"
#include "Component/Service/IM/IMTokenDataModel.h"
#include "Platform/CredentialStore/CredentialStore.h"
#include "Platform/IMKit/V2TIMElem.h"
#include "Platform/IMKit/V2TIMMessage.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static IMService *service = [] {
        CredentialStore::selectBackend(CredentialStore::Backend::None);
        return IMService::instance();
    }();
    static AdvancedMsgListener listener;
    static const bool connected = QObject::connect(&listener,
        &AdvancedMsgListener::notifyAdvanceMsg, service, &IMService::onReceiveAdvancedMsg);
    QOV_FUZZ_CHECK(connected);

    auto element = std::make_shared<V2TIMCustomElem>();
    element->data = V2TIMBuffer(data, size);
    V2TIMMessage message;
    message.elemList.PushBack(element);

    // Same thread: the delivery is direct, so every value has arrived when the call returns.
    int delivered = 0;
    bool wellFormed = true;
    const QMetaObject::Connection spy
        = QObject::connect(service, &IMService::notifyIMServerMsg, [&](const QJsonValue &value) {
              ++delivered;
              wellFormed = wellFormed && (value.isNull() || value.isObject());
          });
    listener.OnRecvNewMessage(message);
    QObject::disconnect(spy);
    QOV_FUZZ_CHECK(delivered == 1);
    QOV_FUZZ_CHECK(wellFormed);

    const std::unique_ptr<IMTokenDataModel> record(
        IMTokenDataModel::fromJsonString(QString::fromUtf8(qovfuzz::bytes(data, size))));
    QOV_FUZZ_CHECK(record != nullptr);
    (void)record->isValid();
    return 0;
}
