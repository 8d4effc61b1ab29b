#include "process/GainAudioProcessor.h"

#include <gtest/gtest.h>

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
        EXPECT_FLOAT_EQ(buffer.getSample(c, 0), 0.4f) << c; // no ramp
        EXPECT_FLOAT_EQ(buffer.getSample(c, 63), 0.4f) << c;
    }
}

} // namespace
