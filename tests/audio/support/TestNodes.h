#pragma once

#include "process/BaseAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace qovtest {

// A node that writes a constant into each of its two output channels.
class ConstantSource : public qov::BaseAudioProcessor
{
public:
    ConstantSource(float left, float right)
        : m_left(left)
        , m_right(right)
    { }

    void processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &) override
    {
        buffer.clear();
        juce::FloatVectorOperations::fill(
            buffer.getWritePointer(0), m_left, buffer.getNumSamples());
        juce::FloatVectorOperations::fill(
            buffer.getWritePointer(1), m_right, buffer.getNumSamples());
    }

private:
    float m_left;
    float m_right;
};

// A graph with stereo buses and its audio output node, rendered block by block on the calling
// thread (which is JUCE's message thread in the engine tests, so graph changes apply at once).
struct TestGraph
{
    TestGraph()
    {
        juce::MessageManager::getInstance();
        graph.enableAllBuses();
        output = graph.addNode(std::make_unique<juce::AudioProcessorGraph::AudioGraphIOProcessor>(
            juce::AudioProcessorGraph::AudioGraphIOProcessor::audioOutputNode));
    }

    template <typename Processor>
    juce::AudioProcessorGraph::Node::Ptr add(std::unique_ptr<Processor> processor)
    {
        Processor *raw = processor.get();
        juce::AudioProcessorGraph::Node::Ptr node = graph.addNode(std::move(processor));
        raw->setNode(node.get());
        raw->setAudioProcessorGraph(&graph);
        return node;
    }

    void connectToOutput(juce::AudioProcessorGraph::Node *node)
    {
        qov::BaseAudioProcessor::addConnection(node, output.get(), &graph, {0, 1});
    }

    void prepare(double sampleRate, int blockSize)
    {
        graph.setPlayConfigDetails(2, 2, sampleRate, blockSize);
        graph.prepareToPlay(sampleRate, blockSize);
        buffer.setSize(2, blockSize);
    }

    juce::AudioBuffer<float> &render()
    {
        buffer.clear();
        graph.processBlock(buffer, midi);
        return buffer;
    }

    juce::AudioProcessorGraph graph;
    juce::AudioProcessorGraph::Node::Ptr output;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

} // namespace qovtest
