/*
 * Sends a stereo impulse through the reverb node twice, first with the reverb at its default of
 * off, where the block must come back unchanged, then switched on.
 */
#include "process/ReverbAudioProcessor.h"

#include <gtest/gtest.h>

namespace {

juce::AudioBuffer<float> impulse()
{
    juce::AudioBuffer<float> buffer(2, 2048);
    buffer.clear();
    buffer.setSample(0, 0, 1.0f);
    buffer.setSample(1, 0, 1.0f);
    return buffer;
}

TEST(ReverbAudioProcessor, ChangesTheAudioOnlyWhenSwitchedOn)
{
    qov::ReverbAudioProcessor reverb;
    reverb.prepareToPlay(48000.0, 2048);
    juce::MidiBuffer midi;

    EXPECT_FALSE(reverb.getIsReverbOn());
    juce::AudioBuffer<float> dry = impulse();
    reverb.processBlock(dry, midi);
    EXPECT_EQ(dry.getSample(0, 0), 1.0f);
    // The range skips sample 0, the impulse itself, so any non-zero value here would be added
    // sound.
    EXPECT_EQ(dry.getMagnitude(0, 1, 2047), 0.0f);

    reverb.setReverbOn(true);
    juce::AudioBuffer<float> wet = impulse();
    reverb.processBlock(wet, midi);
    EXPECT_GT(wet.getMagnitude(0, 1, 2047), 0.0f); // a tail follows the impulse
}

} // namespace
