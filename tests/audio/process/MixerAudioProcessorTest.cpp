/*
 * Builds mixers in a test graph and checks both the wiring and the sound. An input is connected to
 * a pair of channels on one of nine sub-mixers, and the sub-mixers feed the main mixer, whose
 * output goes to the graph's output. With twenty channels, a sub-mixer has room for ten stereo
 * inputs, which makes ninety pairs in all. Wiring is read back from the graph's connections, and
 * sound from rendered blocks or from calling processBlock on a hand-filled buffer. Graph edits go
 * through run(), as they must happen on the graph's thread.
 */
#include "process/MixerAudioProcessor.h"

#include "support/StdoutCapture.h"
#include "support/TestNodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using qov::MixerAudioProcessor;
using Node = juce::AudioProcessorGraph::Node;

class MixerAudioProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto mixer = std::make_unique<MixerAudioProcessor>();
        // Taken before the move, as the graph owns the processor afterwards. It stays valid while
        // m_mixerNode holds the node.
        m_mixer = mixer.get();
        m_mixerNode = m_graph.add(std::move(mixer));
        m_graph.connectToOutput(m_mixerNode.get());
    }

    // The mixer changes the graph: on the graph's thread.
    bool addInput(Node *node)
    {
        return m_graph.run([&] { return m_mixer->addInput(node); });
    }
    bool removeInput(Node *node)
    {
        return m_graph.run([&] { return m_mixer->removeInput(node); });
    }

    // Adds the source to the graph without connecting it to the mixer. m_sources holds the nodes
    // in order of creation, so m_sources[10] is the eleventh, and keeps them alive for checks
    // after their removal as inputs.
    Node::Ptr addSource(float left = 0.0f, float right = 0.0f)
    {
        Node::Ptr node = m_graph.add(std::make_unique<qovtest::ConstantSource>(left, right));
        m_sources.push_back(node);
        return node;
    }

    // (sub-mixer index, destination channel) of each connection leaving the node, in order.
    std::vector<std::pair<int, int>> destinationsOf(const Node::Ptr &node) const
    {
        // Connections to nodes that are not sub-mixers are left out, so an empty result means that
        // the node feeds no sub-mixer. The order is the one in which the graph lists its
        // connections, and the expected lists depend on it.
        std::vector<std::pair<int, int>> destinations;
        for (const auto &connection : m_graph.graph.getConnections()) {
            if (connection.source.nodeID != node->nodeID)
                continue;
            const auto &subMixers = m_mixer->getSubMixers();
            for (std::size_t i = 0; i < subMixers.size(); ++i)
                if (subMixers[i]->nodeID == connection.destination.nodeID)
                    destinations.emplace_back(
                        static_cast<int>(i), connection.destination.channelIndex);
        }
        return destinations;
    }

    // Declared first and so destroyed last, after the node pointers below have been released.
    qovtest::TestGraph m_graph;
    MixerAudioProcessor *m_mixer = nullptr;
    Node::Ptr m_mixerNode;
    std::vector<Node::Ptr> m_sources;
};

TEST_F(MixerAudioProcessorTest, InputsFillTheSubMixersPairByPair)
{
    ASSERT_TRUE(addInput(addSource().get()));
    // The first input is enough to bring all nine sub-mixers into being. The loop below indexes
    // them, so the test stops here if there are fewer.
    ASSERT_EQ(m_mixer->getSubMixers().size(), 9u);
    // The right channel of sub-mixer 0 arrives at input 3, and that of sub-mixer 8 at input 19,
    // the mixer's last.
    for (std::size_t i = 0; i < 9; ++i) // each sub-mixer feeds a pair of the mixer's inputs
        EXPECT_TRUE(m_graph.graph.isConnected({{m_mixer->getSubMixers()[i]->nodeID, 1},
            {m_mixerNode->nodeID, static_cast<int>(2 * i + 3)}}))
            << i;
    for (int i = 1; i < 11; ++i)
        ASSERT_TRUE(addInput(addSource().get()));

    using Pairs = std::vector<std::pair<int, int>>;
    EXPECT_EQ(destinationsOf(m_sources[0]), (Pairs {{0, 0}, {0, 1}}));
    EXPECT_EQ(destinationsOf(m_sources[1]), (Pairs {{0, 2}, {0, 3}}));
    // Ten pairs fill sub-mixer 0, so the eleventh input opens sub-mixer 1.
    EXPECT_EQ(destinationsOf(m_sources[10]), (Pairs {{1, 0}, {1, 1}}));
}

TEST_F(MixerAudioProcessorTest, ARemovedInputFreesExactlyItsPair)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(addInput(addSource().get()));
    ASSERT_TRUE(removeInput(m_sources[1].get()));
    EXPECT_TRUE(destinationsOf(m_sources[1]).empty());
    // Slots are counted by channel, not by input: the second input held 2 and 3, and the third
    // still holds 4.
    EXPECT_FALSE(m_mixer->isSlotTaken(2));
    EXPECT_FALSE(m_mixer->isSlotTaken(3));
    EXPECT_TRUE(m_mixer->isSlotTaken(4));

    ASSERT_TRUE(addInput(addSource().get()));
    using Pairs = std::vector<std::pair<int, int>>;
    // A new input takes the first free pair, here the gap, instead of going behind the last one in
    // use.
    EXPECT_EQ(destinationsOf(m_sources[3]), (Pairs {{0, 2}, {0, 3}}));
    EXPECT_EQ(m_mixer->getSubMixers().size(), 9u); // the sub-mixers stay
}

TEST_F(MixerAudioProcessorTest, TheNinetyFirstInputSharesTheFirstPair)
{
    for (int i = 0; i < 91; ++i)
        ASSERT_TRUE(addInput(addSource().get()));
    using Pairs = std::vector<std::pair<int, int>>;
    // 89 is 8 * 10 + 9: the tenth pair of the ninth sub-mixer, channels 18 and 19. With that the
    // pairs are used up, and the next input goes back to the first one without pushing out its
    // owner.
    EXPECT_EQ(destinationsOf(m_sources[89]), (Pairs {{8, 18}, {8, 19}}));
    EXPECT_EQ(destinationsOf(m_sources[90]), (Pairs {{0, 0}, {0, 1}}));
    EXPECT_EQ(destinationsOf(m_sources[0]), (Pairs {{0, 0}, {0, 1}}));
}

TEST_F(MixerAudioProcessorTest, AnInputSharingAPairStillSoundsWhenItsNeighbourLeaves)
{
    float left = 0.0f;
    for (int i = 0; i < 91; ++i) {
        // The levels rise from 0.001 to 0.091, so the sum tells which input is missing.
        ASSERT_TRUE(addInput(addSource(0.001f * (i + 1), 0.0f).get()));
        left += 0.001f * (i + 1);
    }
    m_graph.prepare(48000.0, 128);
    EXPECT_NEAR(m_graph.render().getSample(0, 64), left, 1e-4f);
    ASSERT_TRUE(removeInput(m_sources[0].get()));
    // Only the 0.001 of the first input may go. If its removal marked the shared pair as unused
    // and the pair were then skipped, the 0.091 of the last input would be lost too.
    EXPECT_NEAR(m_graph.render().getSample(0, 64), left - 0.001f, 1e-4f);
}

TEST_F(MixerAudioProcessorTest, RemovingANodeThatWasNeverAddedFails)
{
    // It is in the graph but has no connection to the mixer, so the removal fails for want of an
    // input, not of a node.
    Node::Ptr stranger = addSource();
    StdoutCapture capture;
    EXPECT_FALSE(removeInput(stranger.get()));
    const std::string expected = "[MixerAudioProcessor.cpp][removeInput:";
    EXPECT_NE(capture.text().find(expected), std::string::npos) << capture.text();
    EXPECT_NE(capture.text().find("] Error: no node found to remove, nodeID->uid: "
                  + std::to_string(stranger->nodeID.uid) + "\n"),
        std::string::npos)
        << capture.text();
}

TEST_F(MixerAudioProcessorTest, WithoutGraphOrNodeNothingIsAdded)
{
    // Never added to a graph, so it has neither a graph nor a node. The steps below supply the
    // graph and leave the node missing, and each obstacle has its own message in the log.
    MixerAudioProcessor loose;
    StdoutCapture capture;
    EXPECT_FALSE(loose.addInput(addSource().get()));
    loose.setAudioProcessorGraph(&m_graph.graph);
    EXPECT_FALSE(loose.addInput(addSource().get()));
    loose.setupSubMixer();
    EXPECT_TRUE(loose.getSubMixers().empty());
    const std::string log = capture.text();
    EXPECT_NE(log.find("] Error: no processorGraph set yet.\n"), std::string::npos) << log;
    EXPECT_NE(log.find("] Error: no node set yet.\n"), std::string::npos) << log;
    EXPECT_NE(log.find("] Error: current node not set yet.\n"), std::string::npos) << log;
}

TEST_F(MixerAudioProcessorTest, EvenChannelsSumToTheLeftAndOddOnesToTheRight)
{
    juce::AudioBuffer<float> buffer(MixerAudioProcessor::kInputChannels, 8);
    // A new buffer holds arbitrary values, and the other channels are added in as well, so they
    // must be zero.
    buffer.clear();
    juce::FloatVectorOperations::fill(buffer.getWritePointer(4), 0.25f, 8);
    juce::FloatVectorOperations::fill(buffer.getWritePointer(5), -0.5f, 8);
    juce::MidiBuffer midi;
    m_mixer->processBlock(buffer, midi);
    // The result replaces channels 0 and 1 of the same buffer, which here held nothing themselves.
    EXPECT_EQ(buffer.getSample(0, 7), 0.25f);
    EXPECT_EQ(buffer.getSample(1, 7), -0.5f);
}

// A track's mixer is fed on 0 and 1 only: whatever its other inputs hold is not added, until
// something is connected to them.
TEST_F(MixerAudioProcessorTest, OnceConnectedToItAddsOnlyTheConnectedChannels)
{
    auto mixer = std::make_unique<MixerAudioProcessor>();
    MixerAudioProcessor *track = mixer.get();
    Node::Ptr trackNode = m_graph.add(std::move(mixer));
    auto connect = [&](std::vector<int> channels) {
        m_graph.run([&] {
            qov::BaseAudioProcessor::addConnection(
                addSource().get(), trackNode.get(), &m_graph.graph, channels);
        });
    };
    // Channel c holds 2^c, so the sum shows which channels were added.
    auto mix = [&] {
        // The powers go up to 2^19, and the sum of all twenty is below 2^20. A float holds such
        // whole numbers exactly, so the sums can be compared without a tolerance.
        juce::AudioBuffer<float> buffer(MixerAudioProcessor::kInputChannels, 4);
        for (int c = 0; c < MixerAudioProcessor::kInputChannels; ++c)
            juce::FloatVectorOperations::fill(
                buffer.getWritePointer(c), static_cast<float>(1 << c), 4);
        juce::MidiBuffer midi;
        track->processBlock(buffer, midi);
        return std::make_pair(buffer.getSample(0, 3), buffer.getSample(1, 3));
    };
    using Sums = std::pair<float, float>;
    // The two constants have the even and the odd bits set: 1 + 4 + 16 and so on to 2^18, and 2 +
    // 8 + 32 and so on to 2^19.
    EXPECT_EQ(mix(), (Sums {float(0x55555), float(0xAAAAA)})); // told nothing: all of them

    connect({0, 1});
    EXPECT_EQ(mix(), (Sums {1.0f, 2.0f}));
    connect({6, 7});
    EXPECT_EQ(mix(), (Sums {1.0f + 64.0f, 2.0f + 128.0f}));
    // The list is out of order on purpose: the source's left channel goes to 19 and its right one
    // to 12. The side is decided by the destination, so 12 adds 4096 to the left and 19 adds
    // 524288 to the right.
    connect({19, 12});
    EXPECT_EQ(mix(), (Sums {1.0f + 64.0f + 4096.0f, 2.0f + 128.0f + 524288.0f}));
}

// A mix bus started without inputs adds none of its silent channels, until one is connected.
TEST_F(MixerAudioProcessorTest, StartedWithoutInputsItAddsOnlyWhatIsConnectedLater)
{
    auto mixer = std::make_unique<MixerAudioProcessor>();
    MixerAudioProcessor *bus = mixer.get();
    Node::Ptr busNode = m_graph.add(std::move(mixer));
    // Turns off the starting rule of the test above, under which a mixer that has been told of no
    // connection adds all its channels.
    bus->startWithoutInputs();
    auto mix = [&] {
        juce::AudioBuffer<float> buffer(MixerAudioProcessor::kInputChannels, 4);
        for (int c = 0; c < MixerAudioProcessor::kInputChannels; ++c)
            juce::FloatVectorOperations::fill(
                buffer.getWritePointer(c), static_cast<float>(1 << c), 4);
        juce::MidiBuffer midi;
        bus->processBlock(buffer, midi);
        return std::make_pair(buffer.getSample(0, 3), buffer.getSample(1, 3));
    };
    using Sums = std::pair<float, float>;
    // Channels 0 and 1 count even now, with nothing connected to them; the other eighteen are left
    // out.
    EXPECT_EQ(mix(), (Sums {1.0f, 2.0f}));
    m_graph.run([&] {
        qov::BaseAudioProcessor::addConnection(
            addSource().get(), busNode.get(), &m_graph.graph, {8, 9});
    });
    EXPECT_EQ(mix(), (Sums {1.0f + 256.0f, 2.0f + 512.0f}));
}

TEST_F(MixerAudioProcessorTest, TheGraphOutputIsTheSumOfAllInputs)
{
    float left = 0.0f;
    float right = 0.0f;
    // Ten inputs fill the first sub-mixer and two go to the second. The levels add up to 0.78 on
    // the left and -1.56 on the right, so the sum must also pass beyond 1 without being clipped.
    for (int i = 1; i <= 12; ++i) { // across two sub-mixers
        ASSERT_TRUE(addInput(addSource(0.01f * i, -0.02f * i).get()));
        left += 0.01f * i;
        right -= 0.02f * i;
    }
    m_graph.prepare(48000.0, 256);
    const juce::AudioBuffer<float> &out = m_graph.render();
    EXPECT_NEAR(out.getSample(0, 100), left, 1e-5f);
    EXPECT_NEAR(out.getSample(1, 100), right, 1e-5f);

    // The twelfth source, with 0.12 on the left. The earlier output has been checked by now and is
    // not read again after the next render.
    ASSERT_TRUE(removeInput(m_sources[11].get()));
    const juce::AudioBuffer<float> &without = m_graph.render();
    EXPECT_NEAR(without.getSample(0, 100), left - 0.12f, 1e-5f);
}

// The mixer skips sub-mixers without inputs: one that loses its last input and then gets a
// new one must be heard again from the next block.
TEST_F(MixerAudioProcessorTest, ASubMixerThatLostItsLastInputIsHeardWhenItGetsANewOne)
{
    for (int i = 0; i < 11; ++i) // the eleventh alone in the second sub-mixer
        ASSERT_TRUE(addInput(addSource(0.25f, 0.0f).get()));
    // Prepared once: the removal and the new input below must take effect in the next render
    // without another prepare.
    m_graph.prepare(48000.0, 64);
    EXPECT_FLOAT_EQ(m_graph.render().getSample(0, 10), 2.75f);
    // Leaves the second sub-mixer without inputs, and the sum drops from 11 * 0.25 to 10 * 0.25.
    ASSERT_TRUE(removeInput(m_sources[10].get()));
    EXPECT_FLOAT_EQ(m_graph.render().getSample(0, 10), 2.5f);
    // Sounds on the right alone, where the other inputs are silent, so -1 there can come only from
    // the new input while the left stays at 2.5.
    ASSERT_TRUE(addInput(addSource(0.0f, -1.0f).get()));
    using Pairs = std::vector<std::pair<int, int>>;
    // The case under test arises only if the new input lands in the emptied sub-mixer, so the test
    // stops here if it went elsewhere.
    ASSERT_EQ(destinationsOf(m_sources[11]), (Pairs {{1, 0}, {1, 1}}));
    const juce::AudioBuffer<float> &out = m_graph.render();
    EXPECT_FLOAT_EQ(out.getSample(0, 10), 2.5f);
    EXPECT_FLOAT_EQ(out.getSample(1, 10), -1.0f);
}

} // namespace
