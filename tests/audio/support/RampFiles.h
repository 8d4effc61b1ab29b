#pragma once

// Ramp WAV files made at test time: frame i of the file holds rampValue(i) (left, and right
// too in a mono file) and -rampValue(i) on the right of a stereo file, so a rendered sample
// tells which file frame and which channel it came from. 32-bit float WAV keeps every value
// exact (they are multiples of a power of two below 2^24 steps).

#include "support/AudioFixtures.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace qovtest {

// One ramp step: values stay below 1.0 for the first 2^17 - 1 frames.
constexpr double kRampStep = 1.0 / 131072.0;

// Frame i is (i + 1) steps, so the first frame differs from silence. scale multiplies
// the whole file (a rewritten file plays a different ramp).
inline float rampValue(std::int64_t frame, double scale = 1.0)
{
    return static_cast<float>(static_cast<double>(frame + 1) * kRampStep * scale);
}

// The (fractional) file frame that a rendered value of a ramp with the given scale comes from.
inline double rampFrame(float value, double scale = 1.0)
{
    return static_cast<double>(value) / (kRampStep * scale) - 1.0;
}

struct RampSpec
{
    int channels = 1; // 1 or 2
    double sampleRate = 48000.0;
    std::int64_t frames = 4096;
    double scale = 1.0;
};

// Writes a 32-bit float WAV ramp to path, replacing any file there.
inline bool writeRampWav(const std::string &path, const RampSpec &shape)
{
    const std::unique_ptr<juce::AudioFormatWriter> writer
        = createWavWriter(path, shape.sampleRate, shape.channels, 32);
    if (!writer)
        return false;
    const int frames = static_cast<int>(shape.frames);
    juce::AudioBuffer<float> buffer(shape.channels, frames);
    for (int i = 0; i < frames; ++i) {
        buffer.setSample(0, i, rampValue(i, shape.scale));
        if (shape.channels > 1)
            buffer.setSample(1, i, -rampValue(i, shape.scale));
    }
    return writer->writeFromAudioSampleBuffer(buffer, 0, frames);
}

} // namespace qovtest
