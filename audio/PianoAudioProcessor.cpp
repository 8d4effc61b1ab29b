#include "PianoAudioProcessor.h"

#include "PianoPlayerManager.h"

namespace qov {

PianoAudioProcessor::PianoAudioProcessor() = default;

PianoAudioProcessor::~PianoAudioProcessor() = default;

void PianoAudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    BaseAudioProcessor::prepareToPlay(sampleRate, maximumExpectedSamplesPerBlock);
    PianoPlayerManager::prepareToPlay(maximumExpectedSamplesPerBlock, sampleRate);
}

void PianoAudioProcessor::processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &)
{
    buffer.clear(); // marks it clear; a buffer already marked clear is left alone
}

} // namespace qov
