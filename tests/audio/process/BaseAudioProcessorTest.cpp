/*
 * Checks the processor that other audio nodes build on, in two ways. The static measuring
 * functions run on plain arrays, with a simple loop over the samples as the reference. The
 * behaviour inside a graph is tried on real nodes, where graph edits are passed to the test
 * graph's run() instead of being made directly. Nodes belong to the graph once added, so the tests
 * go on with the returned node or its ID.
 */
#include "process/BaseAudioProcessor.h"

#include "support/StdoutCapture.h"
#include "support/TestNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using qov::BaseAudioProcessor;

TEST(BaseAudioProcessor, MeasuresRmsAndPeakBySize)
{
    const std::vector<float> pair {3.0f, 4.0f};
    // The mean of 9 and 16 is 12.5, and its root is 3.5355.
    EXPECT_NEAR(BaseAudioProcessor::calculateRMS(pair.data(), 2), 3.5355f, 1e-4f);
    // A count of zero or less must give 0 rather than divide by it or take the root of a negative
    // mean.
    EXPECT_EQ(BaseAudioProcessor::calculateRMS(pair.data(), 0), 0.0f);
    EXPECT_EQ(BaseAudioProcessor::calculateRMS(pair.data(), -3), 0.0f);

    // A negative sample counts by its size: a meter must see the loudest swing either way.
    const std::vector<float> swing {-0.9f, 0.2f};
    EXPECT_FLOAT_EQ(BaseAudioProcessor::calculatePeak(swing.data(), 2), 0.9f);
    EXPECT_EQ(BaseAudioProcessor::calculatePeak(swing.data(), 0), 0.0f);
}

// Every length, so that each part of the sums (eight, four, one at a time) and every place of
// the loudest sample is covered; misaligned starts too.
TEST(BaseAudioProcessor, SumsAndPeaksAgreeWithTheSampleBySampleResult)
{
    std::vector<float> values(64);
    // The remainder runs through 0 to 22 in a scrambled order, so the values lie between -0.15 and
    // about 0.204 and the loudest may have either sign. The highest index read is 3 + 39 = 42,
    // inside the 64 values.
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = 0.37f * static_cast<float>((i * 7919) % 23) / 23.0f - 0.15f;
    for (std::size_t start : {0u, 1u, 3u}) {
        for (std::int64_t count = 0; count <= 40; ++count) {
            const float *first = values.data() + start;
            double sum = 0.0;
            float peak = 0.0f;
            for (std::int64_t i = 0; i < count; ++i) {
                sum += static_cast<double>(first[i]) * first[i];
                peak = std::max(peak, std::abs(first[i]));
            }
            // Starts at an impossible peak, so a call that leaves it unwritten for count 0 fails:
            // the expected peak is then 0.
            float together = -1.0f;
            // The tolerance is a few rounding steps of a double, which adding in another order may
            // use up. A sum kept in float would be off by far more. For count 0 it is zero, so the
            // result must be exact.
            EXPECT_NEAR(BaseAudioProcessor::sumOfSquares(first, count, &together), sum, 1e-15 * sum)
                << start << " " << count;
            EXPECT_EQ(together, peak) << start << " " << count;
            EXPECT_EQ(BaseAudioProcessor::calculatePeak(first, count), peak)
                << start << " " << count;
        }
    }
    for (std::int64_t at = 0; at < 19; ++at) { // the loudest sample, negative, anywhere
        std::vector<float> quiet(19, 0.1f);
        quiet[static_cast<std::size_t>(at)] = -0.75f;
        EXPECT_EQ(BaseAudioProcessor::calculatePeak(quiet.data(), 19), 0.75f) << at;
        float peak = 0.0f;
        BaseAudioProcessor::sumOfSquares(quiet.data(), 19, &peak);
        EXPECT_EQ(peak, 0.75f) << at;
    }
}

TEST(BaseAudioProcessor, PassesAudioThroughUnchanged)
{
    BaseAudioProcessor node;
    EXPECT_EQ(node.getTotalNumInputChannels(), 2);
    EXPECT_EQ(node.getTotalNumOutputChannels(), 2);
    EXPECT_TRUE(node.getName().isEmpty());
    juce::AudioBuffer<float> buffer(2, 4);
    // The rest of the buffer is never initialised, so this is the one sample that can be compared.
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

    // Must exist before the connections are made, as the log is written while run() works.
    StdoutCapture capture;
    // The list names destination channels, and the position in it is the source channel: 0 goes to
    // 1, and 1 goes to 7.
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
    // Declared before the graph and so destroyed after it: a processor that dies with the graph
    // still has a flag to write to.
    std::atomic<bool> destroyed {false};
    qovtest::TestGraph graph;
    // Keeps the ID and lets the returned node pointer go at the end of the statement. Holding that
    // pointer would keep the node, and with it the processor, alive after the removal.
    const juce::AudioProcessorGraph::NodeID id
        = graph.add(std::make_unique<Watched>(destroyed))->nodeID;
    graph.run([&] { graph.graph.removeNode(id); });
    EXPECT_TRUE(destroyed);
}

} // namespace
