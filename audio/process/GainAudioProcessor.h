#pragma once

#include "process/BaseAudioProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>

namespace qov {

// A volume node: every channel times one linear gain. A new gain applies in full from the
// next block, without a ramp.
class GainAudioProcessor : public BaseAudioProcessor
{
public:
    GainAudioProcessor();
    ~GainAudioProcessor() override;

    // Any thread.
    void setGainLinear(float gain);
    float getGainLinear() const { return m_targetGain.load(std::memory_order_relaxed); }

    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    // Audio thread; never waits.
    void processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &midi) override;
    void reset() override { }

private:
    juce::dsp::Gain<float> m_gain;
    // Written by any thread, handed to m_gain by the render thread.
    std::atomic<float> m_targetGain {1.0f};
};

} // namespace qov
