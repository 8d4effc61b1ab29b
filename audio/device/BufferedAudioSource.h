#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace qov {

// An audio source that pulls its blocks from a processor (the project graph), placed in
// front of the real-time resampler and used by the direct path too. The processor always
// runs whole blocks of one size (a graph given a block of another length reallocates its
// buffers); what a request leaves of a block is kept for the next request.
class BufferedAudioSource : public juce::AudioSource
{
public:
    static constexpr int kMaxChannels = 8;

    // Application thread, while no render runs (allocates): the largest block asked for.
    explicit BufferedAudioSource(int maxBlockSize = 0);
    ~BufferedAudioSource() override = default;

    // Application thread, while no render runs.
    void setProcessor(juce::AudioProcessor *processor)
    {
        m_processor = processor;
        reset();
    }
    juce::AudioProcessor *getProcessor() const { return m_processor; }

    // Application thread, while no render runs (allocates).
    void setMaxBlockSize(int maxBlockSize);
    int getMaxBlockSize() const;

    // The graph is prepared by its audio context: nothing to do.
    void prepareToPlay(int, double) override { }
    void releaseResources() override { }

    // Render thread; never allocates. Without a processor the whole destination is cleared;
    // otherwise the processor fills the requested range, block by block, each block of the
    // processor's size (at most the largest block).
    void getNextAudioBlock(const juce::AudioSourceChannelInfo &info) override;

    // Render thread. Drops what is left of the last block (the stream jumped).
    void reset();

private:
    int blockSizeToRender() const;

    juce::AudioProcessor *m_processor = nullptr;
    juce::AudioBuffer<float> m_scratch;
    juce::MidiBuffer m_midi;
    int m_readPosition = 0;
    int m_available = 0;
    int m_channelsRendered = 0;
    bool m_renderedClear = false;
};

} // namespace qov
