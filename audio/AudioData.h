#pragma once

#include <cstdint>

namespace qov {

// The decoded content of one audio file. Plain data; one thread at a time.
struct AudioData
{
    // The decoder's output format: interleaved 32-bit float (FFmpeg's AV_SAMPLE_FMT_FLT).
    static constexpr std::int32_t kSampleFormatFloat = 3;

    AudioData() = default;
    // Frees samples (they were allocated with array new).
    ~AudioData();
    AudioData(const AudioData &) = delete;
    AudioData &operator=(const AudioData &) = delete;

    float *samples = nullptr; // frames interleaved; owned, allocated with array new
    std::uint64_t sampleCount = 0; // floats in samples: frames × channels
    std::int32_t channelCount = 0;
    double sampleRate = 0.0; // Hz, the file's own rate
    std::int32_t sampleFormat = kSampleFormatFloat;
};

} // namespace qov
