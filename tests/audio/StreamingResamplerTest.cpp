/*
 * Feeds a streaming converter block by block and holds its output against the conversion of the
 * same tone in one go. prepare fixes channels, rates and block sizes and has to succeed before
 * push takes any frames; push queues input, pull writes a block at an offset, and reset empties
 * the queue. Other tests cover too little input, a full queue and refused settings.
 */
#include "StreamingResampler.h"
#include "Resampling.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The channels differ in frequency and level, so a swap or a mix of the two fails the comparison.
juce::AudioBuffer<float> tone(int length, double sampleRate)
{
    juce::AudioBuffer<float> buffer(2, length);
    for (int i = 0; i < length; ++i) {
        buffer.setSample(
            0, i, static_cast<float>(0.5 * std::sin(2.0 * M_PI * 1000.0 * i / sampleRate)));
        buffer.setSample(
            1, i, static_cast<float>(0.3 * std::sin(2.0 * M_PI * 2500.0 * i / sampleRate)));
    }
    return buffer;
}

// Both block sizes must last equally long, or the queue would grow or run dry over many blocks:
// 441 / 44100 and 480 / 48000 are both 10 ms.
struct StreamCase
{
    double sourceRate;
    double targetRate;
    int pushFrames;
    int pullFrames;
};

class StreamingResamplerBlocks : public ::testing::TestWithParam<StreamCase>
{
};

// Block by block, the stream is the same conversion as the whole buffer at once: no clicks
// at block edges, nothing lost or repeated. The first pull is the stream's latency.
TEST_P(StreamingResamplerBlocks, StreamEqualsWholeBufferConversionAfterOneBlock)
{
    const StreamCase c = GetParam();
    const int blocks = 100;
    juce::AudioBuffer<float> input = tone(c.pushFrames * blocks, c.sourceRate);
    const juce::AudioBuffer<float> whole
        = qov::Resampling::getResamplingAudioBuffer(&input, c.sourceRate, c.targetRate, 512);

    qov::StreamingResampler stream;
    ASSERT_TRUE(stream.prepare(2, c.sourceRate, c.targetRate, c.pushFrames, c.pullFrames));
    juce::AudioBuffer<float> output(2, c.pullFrames * blocks);
    for (int b = 0; b < blocks; ++b) {
        const float *channels[] = {
            input.getReadPointer(0, b * c.pushFrames), input.getReadPointer(1, b * c.pushFrames)};
        // A smaller return would mean dropped frames, which would shift all later output against
        // the whole conversion.
        ASSERT_EQ(stream.push(channels, 2, c.pushFrames), c.pushFrames);
        stream.pull(output, b * c.pullFrames, c.pullFrames);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < c.pullFrames; ++i)
            ASSERT_EQ(output.getSample(ch, i), 0.0f);
    // One block is the latency and one more is left out at the end: with 480-frame blocks, 48000 -
    // 960 = 47040 samples are compared.
    const int compared = output.getNumSamples() - 2 * c.pullFrames;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < compared; ++i)
            ASSERT_NEAR(output.getSample(ch, c.pullFrames + i), whole.getSample(ch, i), 1e-6f)
                << ch << ' ' << i;
}

INSTANTIATE_TEST_SUITE_P(Table, StreamingResamplerBlocks,
    ::testing::Values(StreamCase {44100.0, 48000.0, 441, 480},
        StreamCase {48000.0, 44100.0, 480, 441}, StreamCase {96000.0, 48000.0, 256, 128}));

TEST(StreamingResampler, ShortInputGivesASilentBlockAndConsumesNothing)
{
    qov::StreamingResampler stream;
    ASSERT_TRUE(stream.prepare(2, 44100.0, 48000.0, 512, 480));
    juce::AudioBuffer<float> input = tone(100, 44100.0);
    // 100 frames at 44100 Hz make about 109 at 48000 Hz, far short of the 480 pulled below.
    stream.push(input.getArrayOfReadPointers(), 2, 100);

    juce::AudioBuffer<float> output(2, 480);
    // Filled with ones, so the silence found later proves that pull wrote zeros.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 480; ++i)
            output.setSample(ch, i, 1.0f);
    stream.pull(output, 0, 480);

    EXPECT_EQ(output.getMagnitude(0, 480), 0.0f);
    EXPECT_EQ(stream.getQueuedFrames(), 100);
}

TEST(StreamingResampler, FullQueueDropsTheNewestFramesAndResetEmptiesIt)
{
    qov::StreamingResampler stream;
    // The last argument bounds the queue at 300 frames. Five pushes offer 500, so 200 must be
    // refused and the return values must add up to 300.
    ASSERT_TRUE(stream.prepare(2, 48000.0, 48000.0, 100, 100, 300));
    juce::AudioBuffer<float> input = tone(100, 48000.0);
    int queued = 0;
    for (int i = 0; i < 5; ++i)
        queued += stream.push(input.getArrayOfReadPointers(), 2, 100);
    EXPECT_EQ(queued, 300);
    EXPECT_EQ(stream.getQueuedFrames(), 300);

    stream.reset();
    EXPECT_EQ(stream.getQueuedFrames(), 0);
}

TEST(StreamingResampler, RefusesUnusableSettings)
{
    // One object takes all the refused calls, so isPrepared shows that none of them left it ready.
    qov::StreamingResampler stream;
    EXPECT_FALSE(stream.prepare(0, 44100.0, 48000.0, 512, 512));
    EXPECT_FALSE(stream.prepare(2, 0.0, 48000.0, 512, 512));
    EXPECT_FALSE(stream.prepare(2, 44100.0, NAN, 512, 512));
    EXPECT_FALSE(stream.isPrepared());

    juce::AudioBuffer<float> output(2, 64);
    output.clear();
    stream.pull(output, 0, 64); // unprepared: nothing happens
    EXPECT_EQ(stream.push(output.getArrayOfReadPointers(), 2, 64), 0);
}

} // namespace
