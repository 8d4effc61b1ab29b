// The temporary storage credential: the server's "sts_token" object and the cached record
// text read back at start-up.
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <memory>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/Service/OSS/OSSTokenDataModel.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool registered = [] {
        MetaRegistry::registerMetaTypes();
        return true;
    }();
    (void)registered;
    const QByteArray bytes = qovfuzz::bytes(data, size);

    // Any text gives a credential, usable or not; what it writes reads back the same.
    std::unique_ptr<OSSTokenDataModel> cached(
        OSSTokenDataModel::fromJsonString(QString::fromUtf8(bytes)));
    QOV_FUZZ_CHECK(cached != nullptr);
    (void)cached->isValid();
    const QString written = cached->toJsonString(QJsonDocument::Compact);
    std::unique_ptr<OSSTokenDataModel> again(OSSTokenDataModel::fromJsonString(written));
    QOV_FUZZ_CHECK(again->toJsonString(QJsonDocument::Compact) == written);

    const QJsonObject reply = QJsonDocument::fromJson(bytes).object();
    std::unique_ptr<OSSTokenDataModel> fetched(
        OSSTokenDataModel::fromJsonObject(reply.value(QStringLiteral("sts_token")).toObject()));
    QOV_FUZZ_CHECK(fetched != nullptr);
    (void)fetched->isValid();
    return 0;
}
