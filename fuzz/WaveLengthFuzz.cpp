// The length an audio file states, read without decoding it (any format the engine opens).
#include <cmath>

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path
        = qovfuzz::writeTempFile(QStringLiteral("audio.wav"), qovfuzz::bytes(data, size));
    const double seconds = RIRAudioGraphModel::glanceDurationForAudioFile(path);
    QOV_FUZZ_CHECK(std::isfinite(seconds) && seconds >= 0.0);
    return 0;
}
