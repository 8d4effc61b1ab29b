#include "process/BaseAudioProcessor.h"

#include "DebugLog.h"

#include <algorithm>
#include <cmath>

namespace qov {

BaseAudioProcessor::BaseAudioProcessor()
    : BaseAudioProcessor(stereoBuses())
{ }

BaseAudioProcessor::BaseAudioProcessor(const BusesProperties &buses)
    : juce::AudioProcessor(buses)
{ }

BaseAudioProcessor::~BaseAudioProcessor() = default;

juce::AudioProcessor::BusesProperties BaseAudioProcessor::stereoBuses()
{
    return BusesProperties()
        .withInput("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput("Output", juce::AudioChannelSet::stereo(), true);
}

void BaseAudioProcessor::setNode(juce::AudioProcessorGraph::Node *node)
{
    m_node = node;
}

void BaseAudioProcessor::setAudioProcessorGraph(juce::AudioProcessorGraph *graph)
{
    m_graph = graph;
}

void BaseAudioProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    m_sampleRate = sampleRate;
    m_samplesPerBlock = maximumExpectedSamplesPerBlock;
    m_numChannels = getTotalNumOutputChannels();
}

std::vector<juce::AudioProcessorGraph::Connection> BaseAudioProcessor::addConnection(
    juce::AudioProcessorGraph::Node *source, juce::AudioProcessorGraph::Node *destination,
    juce::AudioProcessorGraph *graph, const std::vector<int> &destinationChannels)
{
    std::vector<juce::AudioProcessorGraph::Connection> connections;
    if (!source || !destination || !graph) {
        QOV_SDK_LOG << "add connection error.";
        return connections;
    }
    const std::size_t count = std::min<std::size_t>(2, destinationChannels.size());
    for (std::size_t i = 0; i < count; ++i) {
        const juce::AudioProcessorGraph::Connection connection {
            {source->nodeID, static_cast<int>(i)}, {destination->nodeID, destinationChannels[i]}};
        if (!graph->addConnection(connection, juce::AudioProcessorGraph::UpdateKind::sync))
            QOV_SDK_LOG << "add connection error.";
        connections.push_back(connection);
    }
    return connections;
}

float BaseAudioProcessor::calculateRMS(const float *values, std::int64_t count)
{
    if (!values || count <= 0)
        return 0.0f;
    double sum = 0.0;
    for (std::int64_t i = 0; i < count; ++i)
        sum += static_cast<double>(values[i]) * values[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

float BaseAudioProcessor::calculatePeak(const float *values, std::int64_t count)
{
    float peak = 0.0f;
    if (!values)
        return peak;
    for (std::int64_t i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(values[i]));
    return peak;
}

} // namespace qov
