// The length of an audio pattern's file, read from its RIFF/WAVE header.
#include <cmath>
#include <memory>
#include <optional>

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path
        = qovfuzz::writeTempFile(QStringLiteral("audio.wav"), qovfuzz::bytes(data, size));
    const auto pattern
        = std::make_shared<AudioPattern>(std::make_shared<AudioPatternInfo>(path, 0, 1920, 0.0f));
    static RIRAudioGraphModel model;
    const std::optional<double> seconds = model.glanceDurationForAudioPattern(pattern);
    QOV_FUZZ_CHECK(!seconds || (std::isfinite(*seconds) && *seconds > 0.0));
    return 0;
}
