/*
 * Runs blocks through the gain in place and compares the samples with what went in. Gain is set
 * between blocks, and the block that follows must carry it from its first sample. Because
 * processing overwrites the buffer, the tests refill it before a block whose result they compare.
 */
#include "process/GainAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(GainAudioProcessor, ANewGainAppliesInFullFromTheNextBlock)
{
    qov::GainAudioProcessor gain;
    gain.prepareToPlay(48000.0, 64);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer(2, 64);

    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 0.8f, 64);
    gain.processBlock(buffer, midi);
    EXPECT_FLOAT_EQ(buffer.getSample(0, 63), 0.8f); // unity by default

    gain.setGainLinear(0.5f);
    EXPECT_EQ(gain.getGainLinear(), 0.5f);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 0.8f, 64);
    gain.processBlock(buffer, midi);
    for (int c = 0; c < 2; ++c) {
        // A ramp from unity would leave the first sample near 0.8 and reach 0.4 later, so both
        // ends of the block are checked.
        EXPECT_FLOAT_EQ(buffer.getSample(c, 0), 0.4f) << c; // no ramp
        EXPECT_FLOAT_EQ(buffer.getSample(c, 63), 0.4f) << c;
    }
}

// Unity leaves every sample exactly as it was, whatever gain came before.
TEST(GainAudioProcessor, BackAtUnityEverySampleStaysExactlyAsItWas)
{
    qov::GainAudioProcessor gain;
    gain.prepareToPlay(48000.0, 8);
    juce::MidiBuffer midi;
    // The two tiny values are below the smallest normal float and would become zero if arithmetic
    // flushed them; 1.7 would show clipping.
    const std::vector<float> samples
        = {0.1f, -0.3f, 1.7f, -0.0f, std::numeric_limits<float>::denorm_min(), 3e-39f, -1.0f, 0.5f};
    for (const float previous : {1.0f, 0.25f, 0.0f}) {
        gain.setGainLinear(previous);
        juce::AudioBuffer<float> buffer(2, 8);
        // This block just puts the previous gain to use; its samples are uninitialised and are
        // overwritten below.
        gain.processBlock(buffer, midi);
        gain.setGainLinear(1.0f);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::copy(buffer.getWritePointer(c), samples.data(), 8);
        gain.processBlock(buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 8; ++i) {
                EXPECT_EQ(buffer.getSample(c, i), samples[i]) << previous << " " << i;
                // -0.0f equals 0.0f in a comparison, so the sign needs its own check.
                EXPECT_EQ(std::signbit(buffer.getSample(c, i)), std::signbit(samples[i]));
            }
    }
}

} // namespace
