#pragma once

#include "process/BaseAudioProcessor.h"

#include <atomic>

namespace qov {

// A small-room reverb for the master chain. Switched off, it passes the audio unchanged; the
// engine's interface has no call that switches it on.
class ReverbAudioProcessor : public BaseAudioProcessor
{
public:
    ReverbAudioProcessor();
    ~ReverbAudioProcessor() override;

    // Any thread.
    void setReverbOn(bool on) { m_reverbOn.store(on, std::memory_order_relaxed); }
    bool getIsReverbOn() const { return m_reverbOn.load(std::memory_order_relaxed); }

    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    // Audio thread; never waits.
    void processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &midi) override;
    void reset() override { }

private:
    juce::Reverb m_reverb;
    std::atomic<bool> m_reverbOn {false};
};

} // namespace qov
