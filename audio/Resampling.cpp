/*
 * Converts a whole buffer in one call, through a temporary source and resampler that live on the
 * stack.
 */
#include "Resampling.h"

#include "DebugLog.h"

#include <cmath>
#include <limits>

namespace qov {

juce::AudioBuffer<float> Resampling::getResamplingAudioBuffer(
    const juce::AudioBuffer<float> *source, double sourceRate, double targetRate, int blockSize)
{
    if (!source)
        return {};
    const int numChannels = source->getNumChannels();
    if (numChannels <= 0 || source->getNumSamples() <= 0)
        return juce::AudioBuffer<float>(numChannels, 0);
    // The negated comparisons also reject NaN, for which every ordered comparison is false.
    if (!(sourceRate > 0.0) || !(targetRate > 0.0) || !std::isfinite(sourceRate)
        || !std::isfinite(targetRate)) {
        QOV_SDK_LOG << "invalid sample rates: " << sourceRate << " -> " << targetRate;
        return {};
    }

    // Source samples consumed per output sample: 44100 to 48000 gives 0.91875, so 44100 samples
    // become 48000.
    const double ratio = sourceRate / targetRate;
    const double exactLength = source->getNumSamples() / ratio;
    // Checked before rounding, because the length must fit an int.
    if (exactLength >= static_cast<double>(std::numeric_limits<int>::max())) {
        QOV_SDK_LOG << "resampled buffer too long: " << exactLength << " samples";
        return {};
    }
    const int outputLength = juce::roundToInt(exactLength);
    // A very short source can round to nothing: one sample from 48000 to 8000 is 0.17.
    if (outputLength <= 0)
        return juce::AudioBuffer<float>(numChannels, 0);

    // The memory source copies the samples, so the caller's buffer is only read.
    juce::MemoryAudioSource memory(const_cast<juce::AudioBuffer<float> &>(*source), true, false);
    // Does not own the memory source, which is declared first and so outlives it.
    juce::ResamplingAudioSource resampler(&memory, false, numChannels);
    resampler.setResamplingRatio(ratio);

    juce::AudioBuffer<float> result(numChannels, outputLength);
    resampler.prepareToPlay(juce::jmax(1, blockSize), targetRate);
    resampler.getNextAudioBlock(juce::AudioSourceChannelInfo(&result, 0, outputLength));
    return result;
}

} // namespace qov
