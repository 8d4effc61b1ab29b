#include "device/BufferedAudioSource.h"

namespace qov {

BufferedAudioSource::BufferedAudioSource(int maxBlockSize)
{
    setMaxBlockSize(maxBlockSize);
}

void BufferedAudioSource::setMaxBlockSize(int maxBlockSize)
{
    m_scratch.setSize(kMaxChannels, juce::jmax(1, maxBlockSize));
    m_scratch.clear();
    // Room for the events a graph node might add, so the render path never grows it.
    m_midi.ensureSize(256);
    reset();
}

int BufferedAudioSource::getMaxBlockSize() const
{
    return m_scratch.getNumSamples();
}

void BufferedAudioSource::reset()
{
    m_readPosition = 0;
    m_available = 0;
}

int BufferedAudioSource::blockSizeToRender() const
{
    const int capacity = m_scratch.getNumSamples();
    const int blockSize = m_processor->getBlockSize();
    return blockSize > 0 ? juce::jmin(blockSize, capacity) : capacity;
}

void BufferedAudioSource::getNextAudioBlock(const juce::AudioSourceChannelInfo &info)
{
    juce::AudioBuffer<float> *destination = info.buffer;
    if (destination == nullptr)
        return;
    if (m_processor == nullptr) {
        for (int c = 0; c < destination->getNumChannels(); ++c)
            juce::FloatVectorOperations::clear(
                destination->getWritePointer(c), destination->getNumSamples());
        return;
    }

    int written = 0;
    while (written < info.numSamples) {
        if (m_available == 0) {
            const int blockSize = blockSizeToRender();
            const int channels = juce::jlimit(2, kMaxChannels,
                juce::jmax(m_processor->getTotalNumInputChannels(),
                    m_processor->getTotalNumOutputChannels()));
            juce::AudioBuffer<float> block(
                m_scratch.getArrayOfWritePointers(), channels, 0, blockSize);
            block.clear();
            m_midi.clear();
            m_processor->processBlock(block, m_midi);
            m_renderedClear = block.hasBeenCleared();
            m_channelsRendered = channels;
            m_readPosition = 0;
            m_available = blockSize;
        }
        const int count = juce::jmin(m_available, info.numSamples - written);
        for (int c = 0; c < destination->getNumChannels(); ++c) {
            // Raw pointers: the flags of either buffer do not follow writes through views.
            float *target = destination->getWritePointer(c, info.startSample + written);
            if (m_renderedClear || c >= m_channelsRendered)
                juce::FloatVectorOperations::clear(target, count);
            else
                juce::FloatVectorOperations::copy(
                    target, m_scratch.getReadPointer(c, m_readPosition), count);
        }
        m_readPosition += count;
        m_available -= count;
        written += count;
    }
}

} // namespace qov
