/*
 * Checks how decoded audio becomes the two-channel buffer that is played. Data and rate are set
 * first; getAudioSampleBuffer then builds the buffer on demand and keeps it until a different rate
 * calls for another, while readAudioSampleBuffer only hands out one that already exists. A rate of
 * 0 stands for the data's own rate. The inputs are written as interleaved lists and split into
 * channels by makeData.
 */
#include "AudioResource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Value i goes to channel i % channels, frame i / channels: in stereo, value 3 is the right sample
// of frame 1. Eleven stereo values make 5 frames and the loop stops at 10, so the partial frame is
// dropped here. With 0 channels there are 0 frames, and neither division is reached.
std::unique_ptr<qov::AudioData> makeData(
    const std::vector<float> &interleaved, int channels, double sampleRate)
{
    auto data = std::make_unique<qov::AudioData>();
    const std::size_t frames = channels > 0 ? interleaved.size() / channels : 0;
    data->channels.assign(static_cast<std::size_t>(channels), std::vector<float>(frames));
    for (std::size_t i = 0; i < frames * channels; ++i)
        data->channels[i % channels][i / channels] = interleaved[i];
    data->frameCount = frames;
    data->channelCount = channels;
    data->sampleRate = sampleRate;
    return data;
}

// Copies one channel into a vector so that it can be compared with ==. The index must exist in the
// buffer.
std::vector<float> channel(const juce::AudioBuffer<float> &buffer, int index)
{
    const float *samples = buffer.getReadPointer(index);
    return std::vector<float>(samples, samples + buffer.getNumSamples());
}

struct LayoutCase
{
    const char *name;
    std::vector<float> interleaved;
    int channels;
    std::vector<float> left;
    std::vector<float> right;
};

TEST(AudioResource, BuildsTwoChannelsFromAnyLayout)
{
    const std::vector<LayoutCase> cases = {
        {"mono fills both", {1, 2, 3}, 1, {1, 2, 3}, {1, 2, 3}},
        {"stereo split by even and odd", {1, -1, 2, -2, 3, -3, 4, -4, 5, -5}, 2, {1, 2, 3, 4, 5},
            {-1, -2, -3, -4, -5}},
        {"a trailing partial frame is dropped", {1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6}, 2,
            {1, 2, 3, 4, 5}, {-1, -2, -3, -4, -5}},
        {"more channels give the first two", {1, -1, 9, 2, -2, 9}, 3, {1, 2}, {-1, -2}},
        {"no channels give no audio", {1, 2}, 0, {}, {}},
    };
    for (const LayoutCase &c : cases) {
        qov::AudioResource resource;
        resource.setAudioData(makeData(c.interleaved, c.channels, 44100.0));
        const juce::AudioBuffer<float> *buffer = resource.getAudioSampleBuffer();
        ASSERT_NE(buffer, nullptr) << c.name;
        // Two channels are required even when the data has none; the reads of channels 0 and 1
        // below depend on it.
        ASSERT_EQ(buffer->getNumChannels(), 2) << c.name;
        EXPECT_EQ(channel(*buffer, 0), c.left) << c.name;
        EXPECT_EQ(channel(*buffer, 1), c.right) << c.name;
    }
}

TEST(AudioResource, RebuildsOnlyWhenTheRateChanges)
{
    qov::AudioResource resource;
    // One second of stereo, so the frame count of each built buffer equals its rate.
    resource.setAudioData(makeData(std::vector<float>(2 * 44100, 0.25f), 2, 44100.0));

    resource.setSampleRate(48000.0);
    const juce::AudioBuffer<float> *resampled = resource.getAudioSampleBuffer();
    ASSERT_NE(resampled, nullptr);
    EXPECT_EQ(resampled->getNumChannels(), 2);
    EXPECT_EQ(resampled->getNumSamples(), 48000);

    resource.setSampleRate(48000.0);
    EXPECT_EQ(resource.getAudioSampleBuffer(), resampled); // same buffer, not rebuilt

    resource.setSampleRate(0.0); // the file's own rate again
    // The 48000-frame buffer must not be served again here.
    EXPECT_EQ(resource.getAudioSampleBuffer()->getNumSamples(), 44100);
    // The getter returns the rate as set, not the file's rate that 0 leads to.
    EXPECT_EQ(resource.getSampleRate(), 0.0);

    resource.setSampleRate(44100.0); // equals the file's rate: no resampling
    EXPECT_EQ(resource.getAudioSampleBuffer()->getNumSamples(), 44100);
}

// NaN is unequal to everything, itself included, so it needs its own case. The result is an empty
// buffer and not null, unlike a resource without data.
TEST(AudioResource, ARateThatIsNotANumberGivesAnEmptyStereoBuffer)
{
    qov::AudioResource resource;
    resource.setAudioData(makeData({1, 2, 3}, 1, 44100.0));
    resource.setSampleRate(std::nan(""));
    const juce::AudioBuffer<float> *buffer = resource.getAudioSampleBuffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->getNumChannels(), 2);
    EXPECT_EQ(buffer->getNumSamples(), 0);
}

TEST(AudioResource, WithoutDataThereIsNoBuffer)
{
    qov::AudioResource resource;
    // Setting a rate before there is data is allowed and builds nothing.
    resource.setSampleRate(48000.0);
    EXPECT_EQ(resource.getAudioSampleBuffer(), nullptr);
    EXPECT_EQ(resource.getAudioData(), nullptr);
    EXPECT_FALSE(resource.readAudioSampleBuffer());
}

TEST(AudioResource, TheRenderersReaderSeesTheBuiltBufferWithoutBuildingOne)
{
    qov::AudioResource resource;
    resource.setAudioData(makeData({1, 2}, 1, 48000.0));
    EXPECT_FALSE(resource.readAudioSampleBuffer()); // not built yet, and not built by reading
    const juce::AudioBuffer<float> *built = resource.getAudioSampleBuffer();
    // The same object, not a copy.
    EXPECT_EQ(resource.readAudioSampleBuffer().get(), built);
}

TEST(AudioResource, IdentityIsThePathAndSegmentIdsAreASet)
{
    qov::AudioResource first;
    qov::AudioResource second;
    first.setPath("/music/a.wav");
    second.setPath("/music/a.wav");
    // Different samples, channels and rates, to show that the comparison ignores them.
    first.setAudioData(makeData({1}, 1, 44100.0));
    second.setAudioData(makeData({2, 3}, 2, 48000.0));
    EXPECT_TRUE(first == &second);
    // Differs only in case, which counts as another path.
    second.setPath("/music/A.wav");
    EXPECT_FALSE(first == &second);

    first.addReferenceSegmentID(7);
    first.addReferenceSegmentID(7);
    first.addReferenceSegmentID(8);
    EXPECT_EQ(first.getReferenceSegmentIDs().size(), 2u);
    // One removal is enough although 7 was added twice: additions are not counted.
    first.removeReferenceSegmentID(7);
    EXPECT_EQ(first.getReferenceSegmentIDs().count(7), 0u);
}

} // namespace
