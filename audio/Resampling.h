#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace qov {

// Whole-buffer sample-rate conversion (JUCE's interpolating resampler with its anti-alias
// low-pass). Any thread but the audio thread: every call allocates the whole result.
class Resampling
{
public:
    // A new buffer with the source's channel count and round(length × target ÷ source)
    // samples; the source is not changed and no state survives the call. blockSize only
    // tells the resampler the expected block length. An empty or missing source, or a rate
    // that is not a positive finite number, gives an empty buffer (the latter with a log line).
    static juce::AudioBuffer<float> getResamplingAudioBuffer(const juce::AudioBuffer<float> *source,
        double sourceRate, double targetRate, int blockSize);
};

} // namespace qov
