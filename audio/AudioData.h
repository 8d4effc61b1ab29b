#pragma once

#include <cstdint>
#include <vector>

namespace qov {

// The decoded content of one audio file: 32-bit float samples, one buffer per channel, the
// layout the engine plays (at the file's own rate the playable form is this data itself, not
// a copy of it). Plain data; one thread at a time.
struct AudioData
{
    // What the encoders are handed: interleaved 32-bit float (FFmpeg's AV_SAMPLE_FMT_FLT).
    static constexpr std::int32_t kSampleFormatFloat = 3;

    AudioData() = default;
    ~AudioData();
    AudioData(const AudioData &) = delete;
    AudioData &operator=(const AudioData &) = delete;

    std::vector<std::vector<float>> channels; // channelCount buffers of frameCount samples
    std::uint64_t frameCount = 0;
    std::int32_t channelCount = 0;
    double sampleRate = 0.0; // Hz, the file's own rate
};

} // namespace qov
