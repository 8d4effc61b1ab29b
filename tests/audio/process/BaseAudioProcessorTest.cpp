#include "process/BaseAudioProcessor.h"

#include "support/StdoutCapture.h"
#include "support/TestNodes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

using qov::BaseAudioProcessor;

TEST(BaseAudioProcessor, MeasuresRmsAndPeakBySize)
{
    const std::vector<float> pair {3.0f, 4.0f};
    EXPECT_NEAR(BaseAudioProcessor::calculateRMS(pair.data(), 2), 3.5355f, 1e-4f);
    EXPECT_EQ(BaseAudioProcessor::calculateRMS(pair.data(), 0), 0.0f);
    EXPECT_EQ(BaseAudioProcessor::calculateRMS(pair.data(), -3), 0.0f);

    // A negative sample counts by its size: a meter must see the loudest swing either way.
    const std::vector<float> swing {-0.9f, 0.2f};
    EXPECT_FLOAT_EQ(BaseAudioProcessor::calculatePeak(swing.data(), 2), 0.9f);
    EXPECT_EQ(BaseAudioProcessor::calculatePeak(swing.data(), 0), 0.0f);
}

TEST(BaseAudioProcessor, PassesAudioThroughUnchanged)
{
    BaseAudioProcessor node;
    EXPECT_EQ(node.getTotalNumInputChannels(), 2);
    EXPECT_EQ(node.getTotalNumOutputChannels(), 2);
    EXPECT_TRUE(node.getName().isEmpty());
    juce::AudioBuffer<float> buffer(2, 4);
    buffer.setSample(1, 2, 0.5f);
    juce::MidiBuffer midi;
    node.processBlock(buffer, midi);
    EXPECT_EQ(buffer.getSample(1, 2), 0.5f);
}

TEST(BaseAudioProcessor, RefusedConnectionsAreLoggedAndReturnedAllTheSame)
{
    qovtest::TestGraph graph;
    auto source = graph.add(std::make_unique<qovtest::ConstantSource>(1.0f, 1.0f));
    auto sink = graph.add(std::make_unique<BaseAudioProcessor>());

    StdoutCapture capture;
    const auto connections = graph.run([&] {
        return BaseAudioProcessor::addConnection(source.get(), sink.get(), &graph.graph, {1, 7});
    });
    const std::string log = capture.text();

    ASSERT_EQ(connections.size(), 2u);
    EXPECT_EQ(connections[0].source.channelIndex, 0);
    EXPECT_EQ(connections[0].destination.channelIndex, 1);
    EXPECT_EQ(connections[1].source.channelIndex, 1);
    EXPECT_EQ(connections[1].destination.channelIndex, 7);
    EXPECT_TRUE(graph.graph.isConnected(connections[0]));
    EXPECT_FALSE(graph.graph.isConnected(connections[1])); // a stereo node has no channel 7
    EXPECT_NE(log.find("[BaseAudioProcessor.cpp][addConnection:"), std::string::npos) << log;
    EXPECT_NE(log.find("] add connection error.\n"), std::string::npos) << log;
}

// The processor knows its node but does not keep it alive: removing the node from the graph
// destroys the processor with it.
TEST(BaseAudioProcessor, ANodeRemovedFromTheGraphIsDestroyed)
{
    struct Watched : BaseAudioProcessor
    {
        explicit Watched(std::atomic<bool> &destroyed)
            : m_destroyed(destroyed)
        { }
        ~Watched() override { m_destroyed = true; }
        std::atomic<bool> &m_destroyed;
    };
    std::atomic<bool> destroyed {false};
    qovtest::TestGraph graph;
    const juce::AudioProcessorGraph::NodeID id
        = graph.add(std::make_unique<Watched>(destroyed))->nodeID;
    graph.run([&] { graph.graph.removeNode(id); });
    EXPECT_TRUE(destroyed);
}

} // namespace
