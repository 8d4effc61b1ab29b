#include "process/PannerAudioProcessor.h"

#include <cmath>

namespace qov {

PannerAudioProcessor::PannerAudioProcessor()
{
    m_panner.setRule(juce::dsp::PannerRule::balanced);
}

PannerAudioProcessor::~PannerAudioProcessor() = default;

void PannerAudioProcessor::setPan(float pan)
{
    if (std::isnan(pan))
        pan = 0.0f;
    m_pan.store(juce::jlimit(-1.0f, 1.0f, pan), std::memory_order_relaxed);
}

void PannerAudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    BaseAudioProcessor::prepareToPlay(sampleRate, maximumExpectedSamplesPerBlock);
    m_panner.setPan(m_pan.load(std::memory_order_relaxed));
    m_panner.prepare(
        {sampleRate, static_cast<juce::uint32>(juce::jmax(1, maximumExpectedSamplesPerBlock)),
            static_cast<juce::uint32>(juce::jmax(1, m_numChannels))});
    m_resetPending.store(false, std::memory_order_relaxed);
}

void PannerAudioProcessor::processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &)
{
    if (buffer.getNumChannels() != 2)
        return; // the panner works on stereo only
    m_panner.setPan(m_pan.load(std::memory_order_relaxed));
    if (m_resetPending.exchange(false, std::memory_order_acquire))
        m_panner.reset();
    juce::dsp::AudioBlock<float> block(buffer);
    m_panner.process(juce::dsp::ProcessContextReplacing<float>(block));
}

void PannerAudioProcessor::reset()
{
    m_resetPending.store(true, std::memory_order_release);
}

} // namespace qov
