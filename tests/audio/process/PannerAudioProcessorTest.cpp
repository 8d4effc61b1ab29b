#include "process/PannerAudioProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PanCase
{
    float pan;
    float left;
    float right;
};

juce::AudioBuffer<float> ones(int length)
{
    juce::AudioBuffer<float> buffer(2, length);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 1.0f, length);
    return buffer;
}

TEST(PannerAudioProcessor, BalancedRuleLowersOnlyTheOtherSide)
{
    const std::vector<PanCase> cases = {
        {0.0f, 1.0f, 1.0f},
        {-1.0f, 1.0f, 0.0f},
        {1.0f, 0.0f, 1.0f},
        {0.5f, 0.5f, 1.0f},
        {-0.5f, 1.0f, 0.5f},
    };
    for (const PanCase &c : cases) {
        qov::PannerAudioProcessor panner;
        panner.setPan(c.pan);
        panner.prepareToPlay(48000.0, 256); // starts at the set pan, without a glide
        juce::AudioBuffer<float> buffer = ones(256);
        juce::MidiBuffer midi;
        panner.processBlock(buffer, midi);
        EXPECT_NEAR(buffer.getSample(0, 0), c.left, 1e-6f) << c.pan;
        EXPECT_NEAR(buffer.getSample(1, 255), c.right, 1e-6f) << c.pan;
        EXPECT_EQ(panner.getPan(), c.pan);
    }
}

TEST(PannerAudioProcessor, AChangeGlidesOverFiftyMilliseconds)
{
    qov::PannerAudioProcessor panner;
    panner.prepareToPlay(48000.0, 480);
    panner.setPan(-1.0f);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer = ones(480);
    panner.processBlock(buffer, midi); // the first 10 ms
    EXPECT_GT(buffer.getSample(1, 479), 0.5f);
    EXPECT_LT(buffer.getSample(1, 479), 1.0f);
    for (int block = 0; block < 4; ++block) {
        buffer = ones(480);
        panner.processBlock(buffer, midi);
    }
    EXPECT_NEAR(buffer.getSample(1, 479), 0.0f, 1e-6f); // 50 ms later it has arrived
    EXPECT_NEAR(buffer.getSample(0, 479), 1.0f, 1e-6f);
}

TEST(PannerAudioProcessor, PanIsKeptWithinItsRange)
{
    qov::PannerAudioProcessor panner;
    panner.setPan(3.0f);
    EXPECT_EQ(panner.getPan(), 1.0f);
    panner.setPan(-7.0f);
    EXPECT_EQ(panner.getPan(), -1.0f);
}

} // namespace
