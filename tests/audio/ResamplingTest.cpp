/*
 * Checks the conversion of a whole buffer between sample rates with sines whose results can be
 * worked out beforehand: length, pitch, level, independence from the block size, and empty results
 * for unusable arguments. One helper builds the input and another turns the output back into a
 * pitch by counting zero crossings. The source goes in by pointer, so one test also compares it
 * with a copy afterwards.
 */
#include "Resampling.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

juce::AudioBuffer<float> sine(int channels, int length, double frequency, double sampleRate)
{
    juce::AudioBuffer<float> buffer(channels, length);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            buffer.setSample(
                c, i, static_cast<float>(0.5 * std::sin(2.0 * M_PI * frequency * i / sampleRate)));
    return buffer;
}

// A step from below zero to zero or above counts once, so a full period of a tone adds one. A
// sample of exactly 0 ends the crossing and is not counted again by the next one. Starting at from
// + 1 keeps i - 1 inside the range.
int risingZeroCrossings(const juce::AudioBuffer<float> &buffer, int channel, int from, int to)
{
    int count = 0;
    for (int i = from + 1; i < to; ++i)
        if (buffer.getSample(channel, i - 1) < 0.0f && buffer.getSample(channel, i) >= 0.0f)
            ++count;
    return count;
}

struct LengthCase
{
    int channels;
    int length;
    double sourceRate;
    double targetRate;
    int expectedLength;
};

class ResamplingLength : public ::testing::TestWithParam<LengthCase>
{
};

TEST_P(ResamplingLength, ResultLengthIsTheNearestWholeSample)
{
    const LengthCase c = GetParam();
    juce::AudioBuffer<float> source = sine(c.channels, c.length, 440.0, c.sourceRate);
    const juce::AudioBuffer<float> result
        = qov::Resampling::getResamplingAudioBuffer(&source, c.sourceRate, c.targetRate, 512);
    EXPECT_EQ(result.getNumSamples(), c.expectedLength);
    // The channel count must survive even an empty source: the zero-length row expects 0 samples
    // in 2 channels.
    EXPECT_EQ(result.getNumChannels(), c.channels);
}

INSTANTIATE_TEST_SUITE_P(Table, ResamplingLength,
    ::testing::Values(
        // 48000 × 48000 ÷ 44100 = 52244.9
        LengthCase {2, 48000, 44100.0, 48000.0, 52245},
        LengthCase {2, 48000, 48000.0, 44100.0, 44100},
        LengthCase {2, 1000, 48000.0, 48000.0, 1000},
        LengthCase {1, 22050, 22050.0, 96000.0, 96000}, LengthCase {2, 0, 44100.0, 48000.0, 0}));

TEST(Resampling, KeepsPitchAndLevelAndLeavesTheSourceAlone)
{
    juce::AudioBuffer<float> source = sine(2, 44100, 1000.0, 44100.0);
    const juce::AudioBuffer<float> original(source);

    const juce::AudioBuffer<float> result
        = qov::Resampling::getResamplingAudioBuffer(&source, 44100.0, 48000.0, 512);

    ASSERT_EQ(result.getNumSamples(), 48000);
    // Samples 100 to 47999 cover 47900 / 48 ≈ 997.9 periods, hence 998.
    for (int c = 0; c < 2; ++c) {
        // one second of a 1 kHz tone, with the filter's first samples left out
        EXPECT_NEAR(risingZeroCrossings(result, c, 100, 48000), 998, 2);
        // A sine of amplitude 0.5 has an RMS of 0.5 / √2 ≈ 0.354. Start 100 and length 47800 end
        // at 47900, so both edges stay out.
        const float rms = result.getRMSLevel(c, 100, 47800);
        EXPECT_NEAR(rms, 0.5f / std::sqrt(2.0f), 0.01f);
    }
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < source.getNumSamples(); ++i)
            ASSERT_EQ(source.getSample(c, i), original.getSample(c, i));
}

TEST(Resampling, BlockSizeDoesNotChangeTheResult)
{
    juce::AudioBuffer<float> source = sine(2, 10000, 3000.0, 48000.0);
    const auto small = qov::Resampling::getResamplingAudioBuffer(&source, 48000.0, 44100.0, 64);
    const auto large = qov::Resampling::getResamplingAudioBuffer(&source, 48000.0, 44100.0, 8192);
    ASSERT_EQ(small.getNumSamples(), large.getNumSamples());
    // Equality is exact here: what carries over from block to block must not alter even the last
    // bit.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < small.getNumSamples(); ++i)
            ASSERT_EQ(small.getSample(c, i), large.getSample(c, i)) << c << ' ' << i;
}

TEST(Resampling, UnusableInputGivesAnEmptyBuffer)
{
    juce::AudioBuffer<float> source = sine(2, 100, 440.0, 48000.0);
    EXPECT_EQ(
        qov::Resampling::getResamplingAudioBuffer(nullptr, 48000.0, 44100.0, 512).getNumSamples(),
        0);
    EXPECT_EQ(
        qov::Resampling::getResamplingAudioBuffer(&source, 0.0, 44100.0, 512).getNumSamples(), 0);
    EXPECT_EQ(
        qov::Resampling::getResamplingAudioBuffer(&source, 48000.0, -1.0, 512).getNumSamples(), 0);
    // NaN compares false with every number, so a check such as rate <= 0 alone would let it
    // through.
    EXPECT_EQ(
        qov::Resampling::getResamplingAudioBuffer(&source, NAN, 44100.0, 512).getNumSamples(), 0);
}

} // namespace
