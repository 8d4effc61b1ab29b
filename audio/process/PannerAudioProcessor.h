#pragma once

#include "process/BaseAudioProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cstdint>

namespace qov {

// A pan node with the balanced rule: the centre leaves both channels as they are, a side
// lowers only the other channel. A change glides over 50 ms.
class PannerAudioProcessor : public BaseAudioProcessor
{
public:
    PannerAudioProcessor();
    ~PannerAudioProcessor() override;

    // Any thread. -1 is left, +1 right; values outside are clipped to that range.
    void setPan(float pan);
    float getPan() const { return m_pan.load(std::memory_order_relaxed); }

    // Application thread. Uid of the track node this panner belongs to.
    void setTrackNodeUid(std::uint32_t uid) { m_trackNodeUid = uid; }
    std::uint32_t getTrackNodeUid() const { return m_trackNodeUid; }

    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    // Audio thread; never waits.
    void processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &midi) override;
    // Any thread. The glide restarts at the current gains; done at the next block.
    void reset() override;

private:
    juce::dsp::Panner<float> m_panner;
    std::atomic<float> m_pan {0.0f};
    // Render thread: the pan m_panner glides to and the samples it has rendered since that
    // pan was set; at the centre, once the glide is over, both gains are exactly 1.
    float m_renderedPan = 0.0f;
    std::int64_t m_samplesSincePanChange = 0;
    std::atomic<bool> m_resetPending {false};
    std::uint32_t m_trackNodeUid = 0;
};

} // namespace qov
