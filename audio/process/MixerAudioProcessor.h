#pragma once

#include "process/BaseAudioProcessor.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

namespace qov {

// The summing node: 20 input channels into a stereo output, even channels to the left and
// odd ones to the right. A mixer that takes inputs through addInput builds nine sub-mixers in
// front of its own inputs 2 to 19 and spreads its inputs over their channel pairs, so one
// mixer sums 90 stereo inputs (more share the first pair). Once it has sub-mixers, its own
// channels 2 to 19 carry only them; it adds only the sub-mixers with inputs, and each
// sub-mixer only the channels in use. Once
// BaseAudioProcessor::addConnection has connected any of its inputs, a mixer adds only the
// channels connected that way (a track's mixer, fed on 0 and 1 alone, adds nothing); one it
// never told about keeps adding all of them.
class MixerAudioProcessor : public BaseAudioProcessor
{
public:
    static constexpr int kInputChannels = 20;
    static constexpr int kSubMixerCount = 9;

    MixerAudioProcessor();
    ~MixerAudioProcessor() override;

    // Application thread, with the mixer's node and graph set (setNode,
    // setAudioProcessorGraph). Connects the node's two outputs to a free channel pair of a
    // sub-mixer; false when the mixer has no graph or node. Each node is added once. The
    // graph rebuilds at once (sync) or later (async, a burst of changes).
    bool addInput(juce::AudioProcessorGraph::Node *node,
        juce::AudioProcessorGraph::UpdateKind updateKind
        = juce::AudioProcessorGraph::UpdateKind::sync);
    // Application thread. Takes out exactly the connections addInput made for the node and
    // frees its channel pair; false (and a log line) for a node that was not added.
    bool removeInput(juce::AudioProcessorGraph::Node *node);
    // Application thread. Creates and connects the nine sub-mixers (addInput does it first).
    void setupSubMixer(juce::AudioProcessorGraph::UpdateKind updateKind
        = juce::AudioProcessorGraph::UpdateKind::sync);

    // Application thread, before anything is connected to the mixer: it adds nothing until
    // inputs arrive. A mix bus without tracks would otherwise add 18 silent channels to
    // every block.
    void startWithoutInputs();

    // Application thread. The sub-mixer nodes in creation order.
    const std::vector<juce::AudioProcessorGraph::Node::Ptr> &getSubMixers() const
    {
        return m_subMixers;
    }
    // Application thread. Whether slot s (sub-mixer s / 20, channel s % 20) is taken;
    // false for a slot that does not exist.
    bool isSlotTaken(std::int32_t slot) const;

    // Audio thread; never waits.
    void processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &midi) override;
    void reset() override { }

protected:
    void inputConnecting(int channel) override;

private:
    static BusesProperties mixerBuses();
    // Which of channels 2 to 19 carry inputs, recomputed from the recorded connections: a
    // sub-mixer only adds the channels its parent connected (most of them are empty).
    void updateSummedChannels();

    // Bit c set: channel c is added in processBlock. All until addConnection connects the
    // first input, then those it connected (each bit before its connection exists, so no
    // block misses it); a parent sets its sub-mixers' masks and its own exactly. A set bit
    // whose connection went only costs time.
    std::atomic<std::uint32_t> m_summedChannels {~0u};
    // Application thread: the mask follows the connections (see above).
    bool m_knowsInputs = false;

    std::unordered_set<std::uint32_t> m_inputNodeUids;
    std::map<std::uint32_t, std::vector<juce::AudioProcessorGraph::Connection>> m_inputConnections;
    std::vector<juce::AudioProcessorGraph::Node::Ptr> m_subMixers;
    std::map<std::int32_t, bool> m_channelSlots; // slot -> taken
};

} // namespace qov
