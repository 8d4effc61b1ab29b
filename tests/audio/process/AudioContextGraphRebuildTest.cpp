#include "process/AudioContext.h"

#include "EngineMessageThread.h"
#include "process/MixerAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace {

// Nodes the graph has not prepared yet: it prepares new nodes when it rebuilds.
int unpreparedNodes(const juce::AudioProcessorGraph &graph)
{
    int count = 0;
    for (const auto *node : graph.getNodes())
        if (node->getProcessor()->getSampleRate() <= 0.0)
            ++count;
    return count;
}

// Adding tracks rebuilds nothing: a burst of adds (here all in one message, as a batch of
// adds runs) leaves every new node to the one rebuild after it, which the next render that
// must hear them waits for.
TEST(AudioContextGraphRebuild, AddedTracksWaitForOneRebuildAfterTheBurst)
{
    qov::AudioContext context;
    const juce::AudioProcessorGraph &graph = *context.getAudioProcessorGraph();
    ASSERT_EQ(unpreparedNodes(graph), 0);
    const int before = graph.getNumNodes();

    int duringBurst = -1;
    qov::EngineMessageThread::call([&] {
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(context.addTrack(), 0);
        const std::int64_t parent = context.addTrack();
        ASSERT_NE(context.addSubTrack(parent), 0);
        duringBurst = unpreparedNodes(graph);
    });
    const int added = graph.getNumNodes() - before;
    EXPECT_EQ(added, 5 * 5 + 2 * qov::MixerAudioProcessor::kSubMixerCount);
    EXPECT_EQ(duringBurst, added);

    context.bringGraphUpToDate();
    EXPECT_EQ(unpreparedNodes(graph), 0);
}

// Starting the transport and removing a track both leave the graph rebuilt.
TEST(AudioContextGraphRebuild, StartingAndRemovingTakeInPendingAdds)
{
    qov::AudioContext context;
    const juce::AudioProcessorGraph &graph = *context.getAudioProcessorGraph();
    std::int64_t first = 0;
    qov::EngineMessageThread::call([&] {
        first = context.addTrack();
        context.addTrack();
    });
    ASSERT_TRUE(context.startBeat());
    EXPECT_EQ(unpreparedNodes(graph), 0);
    context.stopBeat();

    qov::EngineMessageThread::call([&] {
        context.addTrack();
        EXPECT_GT(unpreparedNodes(graph), 0);
        EXPECT_TRUE(context.removeTrack(first));
        EXPECT_EQ(unpreparedNodes(graph), 0);
    });
}

// A caller that finds the pending rebuild already awaited by another caller does not take
// it as done: here the message thread asks while a plug-in-like thread waits for it.
TEST(AudioContextGraphRebuild, EveryCallerWaitsForThePendingRebuild)
{
    qov::AudioContext context;
    const juce::AudioProcessorGraph &graph = *context.getAudioProcessorGraph();
    std::thread waiter;
    std::atomic<bool> asking {false};
    int unprepared = -1;
    qov::EngineMessageThread::call([&] {
        ASSERT_NE(context.addTrack(), 0); // its rebuild is queued behind this message
        waiter = std::thread([&] {
            asking = true;
            context.bringGraphUpToDate(); // returns once this message and the rebuild ran
        });
        while (!asking)
            std::this_thread::yield();
        for (int i = 0; i < 10000; ++i) // lets the waiter reach its wait; either order holds
            std::this_thread::yield();
        context.bringGraphUpToDate();
        unprepared = unpreparedNodes(graph);
    });
    if (waiter.joinable())
        waiter.join();
    EXPECT_EQ(unprepared, 0);
}

} // namespace
