/*
 * Checks the panner node's gains, its 50 ms glide and its clamping by feeding it known samples and
 * reading back the buffer it processes in place. A pan set before prepareToPlay applies from the
 * first sample, while one set afterwards is approached gradually, so the order of these two calls
 * decides what a test sees. One test runs a juce::dsp::Panner alongside and demands identical
 * samples.
 */
#include "process/PannerAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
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
    // The centre leaves both sides at full gain, and moving to one side lowers the opposite one
    // linearly. For pan 0.5 the right keeps 1 and the left gets 1 - 0.5 = 0.5.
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
        // The input is 1.0 throughout, so an output sample is the gain itself. Reading the first
        // left and the last right sample touches both ends of the block.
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
    // 480 of the glide's 2400 samples have passed, so a straight ramp from 1 to 0 stands near 0.8
    // here.
    EXPECT_GT(buffer.getSample(1, 479), 0.5f);
    EXPECT_LT(buffer.getSample(1, 479), 1.0f);
    for (int block = 0; block < 4; ++block) {
        // Refilled because processBlock works in place; otherwise the gains of successive blocks
        // would multiply.
        buffer = ones(480);
        panner.processBlock(buffer, midi);
    }
    EXPECT_NEAR(buffer.getSample(1, 479), 0.0f, 1e-6f); // 50 ms later it has arrived
    EXPECT_NEAR(buffer.getSample(0, 479), 1.0f, 1e-6f);
}

// The node renders exactly what juce::dsp::Panner renders, through glides away from and back
// to the centre, a reset while gliding and a steady centre (where it need not touch a sample).
TEST(PannerAudioProcessor, RendersExactlyWhatItsPannerRenders)
{
    struct Step
    {
        float pan;
        int blocks;
        bool reset;
    };
    const std::vector<Step> steps = {
        {0.0f, 3, false},
        {-0.6f, 2, false},
        {0.0f, 1, false}, // back towards the centre: gliding
        {0.0f, 8, false}, // arrived
        {0.4f, 1, false},
        {0.0f, 1, true}, // a reset ends the glide at once
        {0.0f, 2, false},
        {1.0f, 9, false},
        {0.0f, 9, false},
    };
    // 441 frames at 44100 Hz are 10 ms, so a full glide takes five blocks and the two blocks at
    // -0.6 turn back before arriving.
    constexpr int kLength = 441;
    qov::PannerAudioProcessor panner;
    panner.prepareToPlay(44100.0, kLength);
    juce::dsp::Panner<float> reference;
    reference.setRule(juce::dsp::PannerRule::balanced);
    reference.prepare({44100.0, kLength, 2});
    juce::MidiBuffer midi;
    int block = 0;
    for (const Step &step : steps) {
        panner.setPan(step.pan);
        reference.setPan(step.pan);
        if (step.reset) {
            panner.reset();
            reference.reset();
        }
        for (int b = 0; b < step.blocks; ++b, ++block) {
            juce::AudioBuffer<float> buffer(2, kLength);
            // The phase differs by channel and by block, so swapped channels or a stale block
            // would not compare equal.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < kLength; ++i)
                    buffer.setSample(c, i, std::sin(0.01f * static_cast<float>(i + block + c)));
            juce::AudioBuffer<float> expected(buffer);
            panner.processBlock(buffer, midi);
            juce::dsp::AudioBlock<float> view(expected);
            reference.process(juce::dsp::ProcessContextReplacing<float>(view));
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < kLength; ++i)
                    ASSERT_EQ(buffer.getSample(c, i), expected.getSample(c, i))
                        << "block " << block << " channel " << c << " sample " << i;
        }
    }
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
