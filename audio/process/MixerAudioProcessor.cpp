/*
 * Sums many stereo inputs in two stages: inputs go to channel pairs of sub-mixers, whose outputs
 * go to channel pairs of this mixer. The application thread keeps the slot table and the recorded
 * connections, and from them derives one bit mask for each mixer; the audio thread reads only its
 * own mask to know which channels to add. addInput sets bits before it connects, and removeInput
 * disconnects before the masks are rebuilt, so a connected channel is not skipped. The node and
 * the graph must be set before inputs are added.
 */
#include "process/MixerAudioProcessor.h"

#include "DebugLog.h"

#include <algorithm>

namespace qov {

MixerAudioProcessor::MixerAudioProcessor()
    : BaseAudioProcessor(mixerBuses())
{
    m_inputNodeUids.max_load_factor(1.0f);
}

MixerAudioProcessor::~MixerAudioProcessor() = default;

juce::AudioProcessor::BusesProperties MixerAudioProcessor::mixerBuses()
{
    return BusesProperties()
        .withInput("Input", juce::AudioChannelSet::discreteChannels(kInputChannels), true)
        .withOutput("Output", juce::AudioChannelSet::stereo(), true);
}

void MixerAudioProcessor::processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &)
{
    const int channels = buffer.getNumChannels();
    if (channels < 3)
        return;
    const int n = buffer.getNumSamples();
    const std::uint32_t summed = m_summedChannels.load(std::memory_order_acquire);
    for (int channel = 2; channel < channels; ++channel) {
        // Channels 0 and 1 are the output and already hold their own input, so the rest is added
        // on top. With mask 0xC0, channel 6 goes to the left and 7 to the right. The mask has 32
        // bits; channels from 32 on have none and are added without a test, which also avoids an
        // invalid shift.
        if (channel >= 32 || (summed & (1u << channel)) != 0)
            buffer.addFrom(channel % 2, 0, buffer, channel, 0, n);
    }
}

void MixerAudioProcessor::startWithoutInputs()
{
    // Once inputs are known the mask may hold bits of live connections, so a late call must not
    // clear it.
    if (m_knowsInputs)
        return;
    m_knowsInputs = true;
    m_summedChannels.store(0u, std::memory_order_release);
}

void MixerAudioProcessor::inputConnecting(int channel)
{
    // The first connection replaces the initial "add all" mask with an empty one. Channels 0 and 1
    // need no bit, because processBlock does not add them to themselves.
    if (!m_knowsInputs) {
        m_knowsInputs = true;
        m_summedChannels.store(0u, std::memory_order_release);
    }
    if (channel >= 2 && channel < 32)
        m_summedChannels.fetch_or(1u << channel, std::memory_order_acq_rel);
}

void MixerAudioProcessor::setupSubMixer(juce::AudioProcessorGraph::UpdateKind updateKind)
{
    if (!m_node) {
        QOV_SDK_LOG << "Error: current node not set yet.";
        return;
    }
    if (!m_graph) {
        QOV_SDK_LOG << "Error: no processorGraph set yet.";
        return;
    }
    for (int i = 0; i < kSubMixerCount; ++i) {
        juce::AudioProcessorGraph::Node::Ptr subMixer
            = m_graph->addNode(std::make_unique<MixerAudioProcessor>(), {}, updateKind);
        if (!subMixer) {
            QOV_SDK_LOG << "add node error.";
            continue;
        }
        // Taken from the list's size and not from i, so a node that could not be added leaves no
        // gap: slots and parent channels stay in step with the position in m_subMixers. Index 8
        // feeds parent channels 18 and 19.
        const int index = static_cast<int>(m_subMixers.size());
        auto *subProcessor = static_cast<MixerAudioProcessor *>(subMixer->getProcessor());
        subProcessor->m_knowsInputs = true; // nothing connected yet
        subProcessor->m_summedChannels.store(0u, std::memory_order_release);
        m_subMixers.push_back(subMixer);
        addConnection(subMixer.get(), m_node, m_graph, {2 * index + 2, 2 * index + 3}, updateKind);
        for (int channel = 0; channel < kInputChannels; ++channel)
            m_channelSlots[index * kInputChannels + channel] = false;
    }
    updateSummedChannels();
}

bool MixerAudioProcessor::addInput(
    juce::AudioProcessorGraph::Node *node, juce::AudioProcessorGraph::UpdateKind updateKind)
{
    if (!m_graph) {
        QOV_SDK_LOG << "Error: no processorGraph set yet.";
        return false;
    }
    if (!m_node) {
        QOV_SDK_LOG << "Error: no node set yet.";
        return false;
    }
    if (!node) {
        QOV_SDK_LOG << "Error: no input node given.";
        return false;
    }
    if (m_subMixers.empty())
        setupSubMixer(updateKind);
    if (m_subMixers.empty())
        return false;

    // The map is ordered, so the lowest free slot wins. Slot 50 means sub-mixer 2, channels 10 and
    // 11, and that sub-mixer arrives on this mixer's channels 6 and 7. With all slots taken, slot
    // 0 is shared, and the graph sums the inputs connected to it.
    const auto free = std::find_if(m_channelSlots.begin(), m_channelSlots.end(),
        [](const std::pair<const std::int32_t, bool> &slot) { return !slot.second; });
    const std::int32_t slot = free == m_channelSlots.end() ? 0 : free->first;
    m_channelSlots[slot] = true;
    m_channelSlots[slot + 1] = true;

    juce::AudioProcessorGraph::Node *subMixer = m_subMixers[slot / kInputChannels].get();
    const int channel = slot % kInputChannels;
    const std::uint32_t uid = node->nodeID.uid;
    m_inputNodeUids.insert(uid);
    // The sub-mixer adds the pair, and this mixer the sub-mixer, from before the connection
    // exists, so no block misses it.
    auto *subProcessor = static_cast<MixerAudioProcessor *>(subMixer->getProcessor());
    subProcessor->m_summedChannels.fetch_or(3u << channel, std::memory_order_acq_rel);
    m_summedChannels.fetch_or(3u << (2 * (slot / kInputChannels) + 2), std::memory_order_acq_rel);
    // This record is what removeInput works from. Adding the same node twice would replace it, and
    // the first connections could no longer be taken out.
    m_inputConnections[uid]
        = addConnection(node, subMixer, m_graph, {channel, channel + 1}, updateKind);
    return true;
}

bool MixerAudioProcessor::removeInput(juce::AudioProcessorGraph::Node *node)
{
    const std::uint32_t uid = node ? node->nodeID.uid : 0;
    if (!node || m_inputNodeUids.count(uid) == 0) {
        QOV_SDK_LOG << "Error: no node found to remove, nodeID->uid: " << uid;
        return false;
    }
    for (const juce::AudioProcessorGraph::Connection &connection : m_inputConnections[uid]) {
        if (m_graph)
            m_graph->removeConnection(connection, juce::AudioProcessorGraph::UpdateKind::sync);
        const auto subMixer = std::find_if(m_subMixers.begin(), m_subMixers.end(),
            [&](const juce::AudioProcessorGraph::Node::Ptr &candidate) {
                return candidate->nodeID == connection.destination.nodeID;
            });
        if (subMixer == m_subMixers.end())
            continue;
        const auto index = static_cast<std::int32_t>(subMixer - m_subMixers.begin());
        m_channelSlots[index * kInputChannels + connection.destination.channelIndex] = false;
    }
    m_inputNodeUids.erase(uid);
    m_inputConnections.erase(uid);
    // Must follow the erase, since the masks are rebuilt from m_inputConnections. Rebuilding
    // instead of clearing the node's bits keeps a shared pair audible while another node still
    // uses it.
    updateSummedChannels();
    return true;
}

void MixerAudioProcessor::updateSummedChannels()
{
    // Each mask is built here first and stored whole, so the audio thread does not see a
    // half-built one. Inputs in sub-mixers 0 and 3 give this mixer the bits 2, 3, 8 and 9, which
    // is 0x30C.
    std::vector<std::uint32_t> masks(m_subMixers.size(), 0u);
    for (const auto &entry : m_inputConnections) {
        for (const juce::AudioProcessorGraph::Connection &connection : entry.second) {
            for (std::size_t i = 0; i < m_subMixers.size(); ++i) {
                const int channel = connection.destination.channelIndex;
                if (m_subMixers[i]->nodeID == connection.destination.nodeID && channel >= 0
                    && channel < kInputChannels)
                    masks[i] |= 1u << channel;
            }
        }
    }
    for (std::size_t i = 0; i < m_subMixers.size(); ++i)
        static_cast<MixerAudioProcessor *>(m_subMixers[i]->getProcessor())
            ->m_summedChannels.store(masks[i], std::memory_order_release);
    // This mixer's own channels 2 and up carry exactly its sub-mixers; one without inputs
    // is silent and not added.
    std::uint32_t own = 0;
    for (std::size_t i = 0; i < m_subMixers.size(); ++i)
        if (masks[i] != 0)
            own |= 3u << (2 * i + 2);
    m_summedChannels.store(own, std::memory_order_release);
}

bool MixerAudioProcessor::isSlotTaken(std::int32_t slot) const
{
    // Looked up with find because operator[] would insert a missing slot as free, and addInput
    // could then pick a slot that has no sub-mixer behind it.
    const auto found = m_channelSlots.find(slot);
    return found != m_channelSlots.end() && found->second;
}

} // namespace qov
