// The source in front of the real-time resampler: whole processor blocks, whatever is asked.
#include "device/BufferedAudioSource.h"
#include "process/BaseAudioProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts its samples into both channels and remembers the block sizes it was given.
class CountingProcessor : public qov::BaseAudioProcessor
{
public:
    void processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &) override
    {
        blockSizes.push_back(buffer.getNumSamples());
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++position) {
            buffer.setSample(0, i, static_cast<float>(position));
            buffer.setSample(1, i, -static_cast<float>(position));
        }
    }

    std::vector<int> blockSizes;
    int position = 0;
};

TEST(BufferedAudioSource, withoutAProcessorTheWholeDestinationIsCleared)
{
    qov::BufferedAudioSource source(256);
    juce::AudioBuffer<float> destination(2, 100);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill(destination.getWritePointer(c), 1.0f, 100);
    source.getNextAudioBlock(juce::AudioSourceChannelInfo(&destination, 10, 20));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(destination.getSample(c, i), 0.0f);
}

TEST(BufferedAudioSource, requestsOfAnyLengthRunTheProcessorInWholeBlocksWithoutAGap)
{
    CountingProcessor processor;
    processor.setPlayConfigDetails(2, 2, 48000.0, 256);
    qov::BufferedAudioSource source(1024);
    source.setProcessor(&processor);

    juce::AudioBuffer<float> destination(2, 2000);
    int written = 0;
    for (int request : {100, 700, 33, 1, 256, 910}) {
        source.getNextAudioBlock(juce::AudioSourceChannelInfo(&destination, written, request));
        written += request;
    }
    for (int i = 0; i < written; ++i) {
        ASSERT_EQ(destination.getSample(0, i), static_cast<float>(i));
        ASSERT_EQ(destination.getSample(1, i), -static_cast<float>(i));
    }
    for (int size : processor.blockSizes)
        EXPECT_EQ(size, 256); // a graph given another length would reallocate its buffers

    // After a reset the stream starts from the processor's next block.
    source.reset();
    source.getNextAudioBlock(juce::AudioSourceChannelInfo(&destination, 0, 10));
    EXPECT_EQ(destination.getSample(0, 0), static_cast<float>(processor.position - 256));
}

} // namespace
