// A whole log file as the inspector reads it: every line at once, on the global thread pool.
// The joined text must be what reading the lines one by one gives.
#include "Base/Utils/Crypto/SegmentCrypto.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file = qovfuzz::bytes(data, size);
    const QByteArray joined = SegmentCrypto::decryptSegments(file);
    QByteArray oneByOne;
    for (const QByteArray &line : file.split('\n'))
        oneByOne += SegmentCrypto::decryptSegment(line.trimmed());
    QOV_FUZZ_CHECK(joined == oneByOne);
    return 0;
}
