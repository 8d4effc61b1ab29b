// A tempo detection's result file ({"beats": [...]}): read or refused, never more beats than
// the file could hold.
#include "Component/Service/TempoDetect/TempoDetectResult.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = qovfuzz::bytes(data, size);
    const std::optional<TempoDetectResult> result = TempoDetectResult::fromFileBytes(input);
    if (result)
        QOV_FUZZ_CHECK(result->beats.size() <= input.size());
    return 0;
}
