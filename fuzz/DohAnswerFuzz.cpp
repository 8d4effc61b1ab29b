// A DNS-over-HTTPS reply body in the JSON form, as a resolver's endpoint sends it.
#include <QMetaEnum>

#include "Component/DnsResolveCenter/NetworkDoHLookup.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = qovfuzz::bytes(data, size);
    QList<NetworkDoHAnswerRecord> records;
    const NetworkDoHLookup::Error error = NetworkDoHLookup::readAnswer(body, &records);
    // Records come with success only, and only the usable ones.
    QOV_FUZZ_CHECK((error == NetworkDoHLookup::NoError) == !records.isEmpty());
    QOV_FUZZ_CHECK(error == NetworkDoHLookup::NoError
        || error == NetworkDoHLookup::InvalidReplyError
        || error == NetworkDoHLookup::NoAnswerError);
    for (const NetworkDoHAnswerRecord &record : records) {
        QOV_FUZZ_CHECK(record.timeToLive() >= 1);
        QOV_FUZZ_CHECK(
            QMetaEnum::fromType<QDnsLookup::Type>().valueToKey(record.type()) != nullptr);
        QOV_FUZZ_CHECK(record.birthTime().isValid());
    }
    return 0;
}
