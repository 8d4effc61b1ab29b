/*
 * Scales a block in place by a gain that other threads may change at any moment. The wanted value
 * lives in an atomic, and m_gain takes it over in prepareToPlay and at the start of each block.
 */
#include "process/GainAudioProcessor.h"

namespace qov {

GainAudioProcessor::GainAudioProcessor()
{
    m_gain.setGainLinear(1.0f);
    m_gain.setRampDurationSeconds(0.0);
}

GainAudioProcessor::~GainAudioProcessor() = default;

void GainAudioProcessor::setGainLinear(float gain)
{
    m_targetGain.store(gain, std::memory_order_relaxed);
}

void GainAudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    BaseAudioProcessor::prepareToPlay(sampleRate, maximumExpectedSamplesPerBlock);
    m_gain.setGainLinear(m_targetGain.load(std::memory_order_relaxed));
    // The lower bound of 1 also keeps a negative size from wrapping to a huge unsigned number.
    m_gain.prepare(
        {sampleRate, static_cast<juce::uint32>(juce::jmax(1, maximumExpectedSamplesPerBlock)),
            static_cast<juce::uint32>(juce::jmax(1, m_numChannels))});
}

void GainAudioProcessor::processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &)
{
    // Read once, so the whole block and the unity test use the same value.
    const float gain = m_targetGain.load(std::memory_order_relaxed);
    m_gain.setGainLinear(gain);
    if (gain == 1.0f)
        return; // without a ramp, unity leaves every sample as it is
    juce::dsp::AudioBlock<float> block(buffer);
    m_gain.process(juce::dsp::ProcessContextReplacing<float>(block));
}

} // namespace qov
