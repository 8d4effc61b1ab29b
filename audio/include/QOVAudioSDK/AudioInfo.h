#pragma once

#include <cstdint>

namespace qov {

// Any thread (plain value). The samples of one decoded and resampled piece of audio, owned by
// the engine: valid until that audio is resampled or released.
struct AudioInfo
{
    const float *const *data = nullptr; // per-channel sample arrays; null without audio
    std::int64_t frameCount = 0; // samples per channel
    std::int32_t numChannels = 2; // channels of the decoded file (a mono file fills both arrays)
    double sampleRate = 48000.0; // Hz, the rate of the arrays
};

} // namespace qov
