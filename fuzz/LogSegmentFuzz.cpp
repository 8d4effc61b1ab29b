// A log file as the log reader sees it: one segment a line.
#include "Base/Utils/Crypto/SegmentCrypto.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file = qovfuzz::bytes(data, size);
    for (const QByteArray &segment : file.split('\n'))
        SegmentCrypto::decryptSegment(segment);
    return 0;
}
