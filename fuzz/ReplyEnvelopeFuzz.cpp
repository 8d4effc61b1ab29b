// A reply body of the product's REST server, as the REST client reads its envelope.
#include <QJsonValue>

#include "Component/QOVNetworkEngine/internal/ReplyEnvelope.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ReplyEnvelope envelope = ReplyEnvelope::read(qovfuzz::bytes(data, size));
    // Whatever arrives, the fields come from the top-level object alone, with their defaults.
    QOV_FUZZ_CHECK(envelope.code == envelope.object.value(QStringLiteral("code")).toInt(0));
    QOV_FUZZ_CHECK(envelope.data == envelope.object.value(QStringLiteral("data")).toObject());
    QOV_FUZZ_CHECK(envelope.error == envelope.object.value(QStringLiteral("error")).toString());
    if (envelope.object.isEmpty())
        QOV_FUZZ_CHECK(envelope.code == 0 && envelope.timestamp == 0 && envelope.data.isEmpty());
    return 0;
}
