#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <vector>

namespace qov {

// The base of every node of the engine's graph: one stereo input bus "Input" and one stereo
// output bus "Output", no MIDI, no editor, no programs, no state. The audio passes unchanged.
//
// prepareToPlay and releaseResources run on the thread that prepares the graph, never while
// the same node renders (the graph's contract); processBlock and reset as each node says.
class BaseAudioProcessor : public juce::AudioProcessor
{
public:
    BaseAudioProcessor();
    ~BaseAudioProcessor() override;

    // Application thread. The node that holds this processor and the graph it lives in; set
    // by whoever adds the node, before the processor needs them.
    void setNode(juce::AudioProcessorGraph::Node *node);
    juce::AudioProcessorGraph::Node *getNode() const { return m_node; }
    void setAudioProcessorGraph(juce::AudioProcessorGraph *graph);
    juce::AudioProcessorGraph *getAudioProcessorGraph() const { return m_graph; }

    // Application thread. Connects source channel 0 to the first destination channel and
    // source channel 1 to the second, each applied to the graph at once (async: by the
    // graph's next rebuild); a refused connection is logged and returned all the same. A
    // destination that is one of these nodes hears of each channel first (inputConnecting).
    static std::vector<juce::AudioProcessorGraph::Connection> addConnection(
        juce::AudioProcessorGraph::Node *source, juce::AudioProcessorGraph::Node *destination,
        juce::AudioProcessorGraph *graph, const std::vector<int> &destinationChannels,
        juce::AudioProcessorGraph::UpdateKind updateKind
        = juce::AudioProcessorGraph::UpdateKind::sync);

    // Any thread, the audio thread included. The sum of the squares of count values, in
    // double; 0 for none. With peak, also their largest size (as calculatePeak) in one pass.
    static double sumOfSquares(const float *values, std::int64_t count, float *peak = nullptr);
    // Any thread, the audio thread included. Root mean square of count values; 0 for none.
    static float calculateRMS(const float *values, std::int64_t count);
    // Any thread, the audio thread included. The largest absolute value (a negative sample
    // counts by its size); 0 for none.
    static float calculatePeak(const float *values, std::int64_t count);

    // juce::AudioProcessor
    const juce::String getName() const override { return {}; }
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override { }
    void processBlock(juce::AudioBuffer<float> &, juce::MidiBuffer &) override { }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor *createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 0; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override { }
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String &) override { }
    void getStateInformation(juce::MemoryBlock &) override { }
    void setStateInformation(const void *, int) override { }

protected:
    // Application thread, from addConnection: input channel `channel` is about to be
    // connected. For nodes that skip inputs nothing feeds (the mixer).
    virtual void inputConnecting(int /*channel*/) { }

    // For nodes with other buses (the mixer).
    explicit BaseAudioProcessor(const BusesProperties &buses);
    static BusesProperties stereoBuses();

    double m_sampleRate = 0.0;
    std::int64_t m_samplesPerBlock = 0;
    // Guards what a node shares between its render and application threads. The render
    // path only ever tries it and never waits.
    juce::CriticalSection m_lock;
    std::int32_t m_numChannels = 2;
    // Not counted: the node owns this processor, so it outlives it. (A counted reference
    // here would keep node and processor alive for ever.)
    juce::AudioProcessorGraph::Node *m_node = nullptr;
    juce::AudioProcessorGraph *m_graph = nullptr;

    JUCE_DECLARE_NON_COPYABLE(BaseAudioProcessor)
};

} // namespace qov
