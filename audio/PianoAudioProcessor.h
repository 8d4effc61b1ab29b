#pragma once

#include "process/BaseAudioProcessor.h"

namespace qov {

// The piano preview's place in the graph: it prepares the samplers for the graph's rate and
// outputs silence (the samplers sound after the graph, in the output device callback).
class PianoAudioProcessor : public BaseAudioProcessor
{
public:
    PianoAudioProcessor();
    ~PianoAudioProcessor() override;

    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    // Audio thread; never waits.
    void processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &midi) override;
    void reset() override { }
};

} // namespace qov
