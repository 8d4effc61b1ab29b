/*
 * Runs a JUCE reverb with fixed settings in place over the first two channels when its atomic
 * switch is on.
 */
#include "process/ReverbAudioProcessor.h"

namespace qov {

ReverbAudioProcessor::ReverbAudioProcessor()
{
    juce::Reverb::Parameters parameters;
    parameters.roomSize = 0.03f;
    parameters.damping = 0.1f;
    parameters.wetLevel = 0.3f;
    parameters.dryLevel = 0.7f;
    parameters.width = 1.0f;
    parameters.freezeMode = 0.0f;
    m_reverb.setParameters(parameters);
}

ReverbAudioProcessor::~ReverbAudioProcessor() = default;

void ReverbAudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    BaseAudioProcessor::prepareToPlay(sampleRate, maximumExpectedSamplesPerBlock);
    // A zero or negative rate leaves the reverb at its earlier rate.
    if (sampleRate > 0.0)
        m_reverb.setSampleRate(sampleRate);
}

void ReverbAudioProcessor::processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &)
{
    // The stereo call needs two channels, so a mono block passes dry; channels past the second
    // stay untouched.
    if (!m_reverbOn.load(std::memory_order_relaxed) || buffer.getNumChannels() < 2)
        return;
    m_reverb.processStereo(
        buffer.getWritePointer(0), buffer.getWritePointer(1), buffer.getNumSamples());
}

} // namespace qov
