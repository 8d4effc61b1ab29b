// The object-storage server's error body, as a failed upload's reply carries it.
#include "Platform/ObjectStorage/internal/OssErrorParser.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using AlibabaCloud::OSS::internal::OssErrorParser;
    const QByteArray body = qovfuzz::bytes(data, size);
    const AlibabaCloud::OSS::OssError error = OssErrorParser::parse(403, body);
    // Every failure names a code; nothing longer than the cap is taken over.
    QOV_FUZZ_CHECK(!error.Code().empty());
    QOV_FUZZ_CHECK(error.Message().size() <= 4 * OssErrorParser::kMaxFieldChars + 32);
    QOV_FUZZ_CHECK(error.RequestId().size() <= 4 * OssErrorParser::kMaxFieldChars);
    return 0;
}
