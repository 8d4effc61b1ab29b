// One zstd frame, as envelopes (no dictionary) and log segments (the log dictionary) hold it.
#include "Base/Utils/Zstd/ZstdUtils.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray frame = qovfuzz::bytes(data, size);
    ZstdUtils::zstdDecompress(frame, ZstdUtils::QovLog2);
    const QByteArray content = ZstdUtils::zstdDecompress(frame, ZstdUtils::None);
    if (content.isNull())
        return 0;
    // What a read returns is the whole content: it survives a second trip unchanged.
    const QByteArray again = ZstdUtils::zstdDecompress(
        ZstdUtils::zstdCompress(content, ZstdUtils::None), ZstdUtils::None);
    QOV_FUZZ_CHECK(again == content);
    return 0;
}
