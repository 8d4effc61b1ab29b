#pragma once

#include "EngineMessageThread.h"
#include "process/BaseAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <type_traits>
#include <utility>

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

// A graph with stereo buses and its audio output node, living on the engine's message thread
// (where graph changes apply at once): it is built, changed, prepared, rendered and destroyed
// there. Tests that change the graph through a node run that change with run().
struct TestGraph
{
    TestGraph()
        : m_owned(std::make_unique<juce::AudioProcessorGraph>())
        , graph(*m_owned)
    {
        run([this] {
            graph.enableAllBuses();
            output
                = graph.addNode(std::make_unique<juce::AudioProcessorGraph::AudioGraphIOProcessor>(
                    juce::AudioProcessorGraph::AudioGraphIOProcessor::audioOutputNode));
        });
    }

    // A pending topology update must not run against a graph destroyed on another thread.
    ~TestGraph()
    {
        run([this] {
            output = nullptr;
            m_owned.reset();
        });
    }

    TestGraph(const TestGraph &) = delete;
    TestGraph &operator=(const TestGraph &) = delete;

    // Runs fn on the message thread and returns its result.
    template <typename Function>
    static auto run(Function &&fn) -> std::invoke_result_t<Function &>
    {
        return qov::EngineMessageThread::call(std::forward<Function>(fn));
    }

    template <typename Processor>
    juce::AudioProcessorGraph::Node::Ptr add(std::unique_ptr<Processor> processor)
    {
        return run([this, &processor] {
            Processor *raw = processor.get();
            juce::AudioProcessorGraph::Node::Ptr node = graph.addNode(std::move(processor));
            raw->setNode(node.get());
            raw->setAudioProcessorGraph(&graph);
            return node;
        });
    }

    void connectToOutput(juce::AudioProcessorGraph::Node *node)
    {
        run([this, node] {
            qov::BaseAudioProcessor::addConnection(node, output.get(), &graph, {0, 1});
        });
    }

    void prepare(double sampleRate, int blockSize)
    {
        run([this, sampleRate, blockSize] {
            graph.setPlayConfigDetails(2, 2, sampleRate, blockSize);
            graph.prepareToPlay(sampleRate, blockSize);
            buffer.setSize(2, blockSize);
        });
    }

    // Rendered on the message thread too, after every graph change queued before.
    juce::AudioBuffer<float> &render()
    {
        run([this] {
            buffer.clear();
            graph.processBlock(buffer, midi);
        });
        return buffer;
    }

private:
    std::unique_ptr<juce::AudioProcessorGraph> m_owned;

public:
    juce::AudioProcessorGraph &graph;
    juce::AudioProcessorGraph::Node::Ptr output;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

} // namespace qovtest
