// The output callback on a stepped virtual device of its own, with a test graph and a stand-in
// for the audio context.
#include "device/OutputAudioCallback.h"
#include "EngineNotifier.h"
#include "device/AudioDeviceManager.h"
#include "device/PluginAudioCallback.h"
#include "support/AllocationCounter.h"
#include "support/AudioFixtures.h"
#include "support/DeviceCallbackSupport.h"
#include "support/DeviceTestSupport.h"
#include "support/TestNodes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

using qovtest::FakeRenderContext;
using qovtest::isSilent;
using qovtest::SteppedDevice;

constexpr int kBlock = 512;

// Real-time resampling is a setting of the shared device manager; back on after each test.
struct ScopedRealTimeResampling
{
    explicit ScopedRealTimeResampling(bool on)
    {
        qov::AudioDeviceManager::sharedManager()->setIsRealTimeResampling(on);
    }
    ~ScopedRealTimeResampling()
    {
        qov::AudioDeviceManager::sharedManager()->setIsRealTimeResampling(true);
    }
};

class OutputAudioCallbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qov::EngineNotifier::start();
        qovtest::silencePianoPreview();
    }

    void TearDown() override { callback.setAudioProcessorGraph(nullptr); }

    // A graph at graphRate holding one source, handed to the callback.
    template <typename Source>
    Source *useGraph(std::unique_ptr<Source> source, double graphRate, int blockSize = kBlock)
    {
        Source *raw = source.get();
        auto node = graph.add(std::move(source));
        graph.connectToOutput(node.get());
        graph.prepare(graphRate, blockSize);
        context.projectRate.store(graphRate);
        callback.setAudioProcessorGraph(&graph.graph);
        return raw;
    }

    // A 48 kHz ramp graph that the context's seeks move, as the transport would.
    qovtest::RampSource *useSeekableRamp()
    {
        qovtest::RampSource *ramp = useGraph(std::make_unique<qovtest::RampSource>(), 48000.0);
        context.onSeek
            = [ramp](double seconds) { ramp->setPosition(std::llround(seconds * 48000.0)); };
        return ramp;
    }

    qovtest::TestGraph graph;
    FakeRenderContext context;
    qovtest::ScopedRenderContext installed {&context};
    qov::OutputAudioCallback callback;
};

// --- the device path ---------------------------------------------------------------------

struct ChannelCase
{
    int outputs;
    bool carriesGraph;
};

class OutputChannelTest : public OutputAudioCallbackTest,
                          public ::testing::WithParamInterface<ChannelCase>
{
};

TEST_P(OutputChannelTest, onlyTheFirstTwoChannelsCarryTheGraph)
{
    const ChannelCase param = GetParam();
    useGraph(std::make_unique<qovtest::ConstantSource>(0.25f, -0.5f), 48000.0);
    SteppedDevice device(&callback, param.outputs, 0, 48000.0, kBlock);
    ASSERT_EQ(device.openError, "");

    const auto out = device.run(4, param.outputs);
    for (int c = 0; c < param.outputs; ++c) {
        ASSERT_EQ(out[c].size(), 4u * kBlock);
        const float expected = !param.carriesGraph || c > 1 ? 0.0f : (c == 0 ? 0.25f : -0.5f);
        for (float value : out[c])
            ASSERT_EQ(value, expected) << "channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, OutputChannelTest,
    ::testing::Values(ChannelCase {1, false}, ChannelCase {2, true}, ChannelCase {4, true}));

TEST_F(OutputAudioCallbackTest, conditionsThatSilenceTheDeviceLastOnlyWhileTheyHold)
{
    useGraph(std::make_unique<qovtest::ConstantSource>(0.25f, 0.25f), 48000.0);
    SteppedDevice device(&callback, 2, 0, 48000.0, kBlock);
    ASSERT_EQ(device.openError, "");

    struct Case
    {
        const char *name;
        std::function<void()> on;
        std::function<void()> off;
    };
    const std::vector<Case> cases = {
        {"export running", [&] { context.exporting.store(true); },
            [&] { context.exporting.store(false); }},
        {"stop flag", [&] { callback.stopDeviceCallback(); },
            [&] { callback.resumeDeviceCallback(); }},
        {"plug-in mode", [&] { callback.setIsPluginMode(true); },
            [&] { callback.setIsPluginMode(false); }},
        {"no graph", [&] { callback.setAudioProcessorGraph(nullptr); },
            [&] { callback.setAudioProcessorGraph(&graph.graph); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.on();
        EXPECT_TRUE(isSilent(device.run(2, 2)[0]));
        c.off();
        const auto out = device.run(2, 2);
        EXPECT_EQ(out[0].back(), 0.25f);
    }
}

// A source that plays `level` and counts the blocks it was asked for.
class CountingSource : public qov::BaseAudioProcessor
{
public:
    void processBlock(juce::AudioBuffer<float> &buffer, juce::MidiBuffer &) override
    {
        ++blocks;
        buffer.clear();
        for (int channel = 0; channel < std::min(2, buffer.getNumChannels()); ++channel)
            juce::FloatVectorOperations::fill(
                buffer.getWritePointer(channel), level.load(), buffer.getNumSamples());
    }

    std::atomic<int> blocks {0};
    std::atomic<float> level {0.0f};
};

// A stopped transport with a graph gone quiet: once the meters' window and a second more have
// passed in silence, the graph is no longer rendered; starting the transport renders it from
// the next block on, and sound it makes then keeps it rendered after a stop until it has
// been silent that long again.
TEST_F(OutputAudioCallbackTest, aStoppedGraphThatStaysSilentIsNoLongerRendered)
{
    CountingSource *source = useGraph(std::make_unique<CountingSource>(), 48000.0);
    SteppedDevice device(&callback, 2, 0, 48000.0, kBlock);
    ASSERT_EQ(device.openError, "");
    // The meters' window (1 s) and a second: 187.5 blocks of 512 at 48 kHz.
    const int quietBlocks = 188;

    device.run(quietBlocks - 8, 2);
    const int whileQuieting = source->blocks.load();
    EXPECT_GE(whileQuieting, quietBlocks - 8) << "rendered before the quiet was long enough";
    device.run(10, 2);
    const int quiet = source->blocks.load();
    device.run(50, 2);
    EXPECT_EQ(source->blocks.load(), quiet) << "a silent stopped graph still renders";

    context.beatStarted.store(true);
    source->level.store(0.25f);
    const auto playing = device.run(4, 2);
    EXPECT_GE(source->blocks.load(), quiet + 4);
    EXPECT_EQ(playing[0].back(), 0.25f);

    // Stopped with sound still coming (a tail): it renders on while it sounds, then goes
    // quiet again.
    context.beatStarted.store(false);
    int before = source->blocks.load();
    device.run(10, 2);
    EXPECT_GE(source->blocks.load(), before + 10);
    source->level.store(0.0f);
    device.run(quietBlocks + 4, 2);
    before = source->blocks.load();
    device.run(20, 2);
    EXPECT_EQ(source->blocks.load(), before);
}

TEST_F(OutputAudioCallbackTest, exportRendersWhileTheDeviceIsStopped)
{
    useGraph(std::make_unique<qovtest::ConstantSource>(0.25f, -0.25f), 48000.0);
    callback.stopDeviceCallback();
    std::vector<float> left(300, 1.0f), right(300, 1.0f);
    callback.audioPlaybackCallback(300, 48000.0, left.data(), right.data());
    callback.resumeDeviceCallback();
    EXPECT_EQ(left.front(), 0.25f);
    EXPECT_EQ(right.back(), -0.25f);

    // A rate that cuts to 0 renders nothing, and the buffers are cleared.
    callback.audioPlaybackCallback(300, 0.5, left.data(), right.data());
    EXPECT_TRUE(isSilent(left));
    EXPECT_TRUE(isSilent(right));

    // Nor does a ratio beyond every buffer (48000 graph samples per output sample), which
    // would have the resampler grow its buffer on the render thread.
    left.assign(300, 1.0f);
    {
        qovtest::ScopedAllocationCount count;
        callback.audioPlaybackCallback(300, 1.0, left.data(), right.data());
        if (qovtest::AllocationCounter::isAvailable()) {
            EXPECT_EQ(count.allocations(), 0);
        }
    }
    EXPECT_TRUE(isSilent(left));
}

TEST_F(OutputAudioCallbackTest, blocksLongerThanTheScratchRenderInPiecesWithoutAGap)
{
    useGraph(std::make_unique<qovtest::RampSource>(), 48000.0);
    const int length = 5000; // several scratch lengths and graph blocks, not a multiple of either
    std::vector<float> left(length), right(length);
    callback.audioPlaybackCallback(length, 48000.0, left.data(), right.data());
    for (int i = 0; i < length; ++i) {
        ASSERT_EQ(left[i], static_cast<float>(i));
        ASSERT_EQ(right[i], -static_cast<float>(i));
    }
    // The next call continues where this one ended.
    callback.audioPlaybackCallback(100, 48000.0, left.data(), right.data());
    EXPECT_EQ(left[0], static_cast<float>(length));
}

TEST_F(OutputAudioCallbackTest, anExportStartsAndTheDeviceResumesAtTheGraphsPosition)
{
    // Graph blocks twice the device's: each device block leaves half a graph block over.
    qovtest::RampSource *ramp
        = useGraph(std::make_unique<qovtest::RampSource>(), 48000.0, 2 * kBlock);
    SteppedDevice device(&callback, 2, 0, 48000.0, kBlock);
    ASSERT_EQ(device.openError, "");
    ASSERT_EQ(device.run(1, 2)[0].back(), static_cast<float>(kBlock - 1));

    callback.stopDeviceCallback();
    ramp->setPosition(10000); // the export's start
    std::vector<float> left(100), right(100);
    callback.audioPlaybackCallback(100, 48000.0, left.data(), right.data());
    EXPECT_EQ(left[0], 10000.0f);

    ramp->setPosition(2000); // the export puts the transport back
    callback.resumeDeviceCallback();
    EXPECT_EQ(device.run(1, 2)[0][0], 2000.0f);
}

TEST_F(OutputAudioCallbackTest, handingOverTheSameGraphAgainKeepsTheStream)
{
    // Graph blocks twice the device's: each device block leaves half a graph block over.
    useGraph(std::make_unique<qovtest::RampSource>(), 48000.0, 2 * kBlock);
    SteppedDevice device(&callback, 2, 0, 48000.0, kBlock);
    ASSERT_EQ(device.openError, "");
    ASSERT_EQ(device.run(1, 2)[0].back(), static_cast<float>(kBlock - 1));

    callback.setAudioProcessorGraph(&graph.graph); // e.g. input listening switched
    EXPECT_EQ(device.run(1, 2)[0][0], static_cast<float>(kBlock));
}

// --- sample rates ---------------------------------------------------------------------------

struct RateCase
{
    double projectRate;
    double deviceRate;
};

class OutputRateTest : public OutputAudioCallbackTest,
                       public ::testing::WithParamInterface<RateCase>
{
};

TEST_P(OutputRateTest, aSineKeepsItsPitchAtTheDeviceRate)
{
    const RateCase param = GetParam();
    useGraph(std::make_unique<qovtest::SineSource>(1000.0), param.projectRate);
    SteppedDevice device(&callback, 2, 0, param.deviceRate, kBlock);
    ASSERT_EQ(device.openError, "");

    device.run(4, 2); // past the resampler's start
    const int blocks = 200;
    const auto out = device.run(blocks, 2);
    const double seconds = blocks * kBlock / param.deviceRate;
    // Two crossings per period; a played-through sine at the wrong rate would be off by the
    // rate ratio (over 8 %).
    EXPECT_NEAR(qovtest::countZeroCrossings(out[0]), 2.0 * 1000.0 * seconds, 4.0);
    EXPECT_NEAR(qovtest::estimateFrequency(out[0], param.deviceRate, 1000.0), 1000.0, 2.0);
    EXPECT_EQ(out[0], out[1]);
}

INSTANTIATE_TEST_SUITE_P(Rates, OutputRateTest,
    ::testing::Values(RateCase {48000.0, 48000.0}, RateCase {48000.0, 44100.0},
        RateCase {44100.0, 48000.0}, RateCase {48000.0, 96000.0}));

TEST_F(OutputAudioCallbackTest, withoutRealTimeResamplingAMismatchIsSilentAndAsksOnce)
{
    ScopedRealTimeResampling off(false);
    useGraph(std::make_unique<qovtest::ConstantSource>(0.25f, 0.25f), 44100.0);
    {
        SteppedDevice device(&callback, 2, 0, 48000.0, kBlock);
        ASSERT_EQ(device.openError, "");
        EXPECT_TRUE(isSilent(device.run(50, 2)[0]));
        ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());
        const auto updates = context.getRateUpdates();
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_EQ(updates[0].first, 44100.0);
        EXPECT_EQ(updates[0].second, 48000.0);
    }
    // A device at the graph's rate plays it directly.
    SteppedDevice device(&callback, 2, 0, 44100.0, kBlock);
    ASSERT_EQ(device.openError, "");
    EXPECT_EQ(device.run(2, 2)[0].back(), 0.25f);
    ASSERT_TRUE(qov::EngineNotifier::waitUntilDelivered());
    EXPECT_EQ(context.getRateUpdates().size(), 1u);
}

// --- plug-in render -------------------------------------------------------------------------

TEST_F(OutputAudioCallbackTest, pluginBlocksFollowTheHostPosition)
{
    qovtest::RampSource *ramp = useGraph(std::make_unique<qovtest::RampSource>(), 48000.0);
    const double rate = 48000.0;
    context.onSeek
        = [ramp, rate](double seconds) { ramp->setPosition(std::llround(seconds * rate)); };
    callback.setIsPluginMode(true);
    SteppedDevice device(&callback, 2, 0, 48000.0, kBlock);
    ASSERT_EQ(device.openError, "");

    struct Block
    {
        std::int64_t start;
        std::int64_t count;
        std::int64_t delay;
        bool seeks;
        float firstValue; // the ramp's position at the block's first sample
    };
    const std::vector<Block> blocks = {
        {1000, 256, 0, true, 1000.0f}, // the first block always seeks
        {1256, 256, 0, false, 1256.0f}, // contiguous
        {1512, 700, 0, false, 1512.0f}, // contiguous, longer than the graph block
        {48000, 256, 0, true, 48000.0f}, // jump forward
        {100, 128, 64, true, 164.0f}, // jump back: the delay is rendered and dropped
        {228, 128, 64, false, 292.0f}, // contiguous: no second drop
    };
    for (const Block &block : blocks) {
        SCOPED_TRACE(block.start);
        context.delaySamples.store(block.delay);
        std::vector<float> left(block.count, 9.0f), right(block.count, 9.0f);
        callback.pluginAudioPlaybackCallback(
            block.start, block.count, rate, left.data(), right.data());
        const std::vector<double> seeks = context.takeSeeks();
        if (block.seeks) {
            ASSERT_EQ(seeks.size(), 1u);
            EXPECT_DOUBLE_EQ(seeks[0], block.start / rate);
        } else {
            EXPECT_TRUE(seeks.empty());
        }
        for (std::int64_t i = 0; i < block.count; ++i) {
            ASSERT_EQ(left[i], block.firstValue + i);
            ASSERT_EQ(right[i], -(block.firstValue + i));
        }
        // The device stays silent meanwhile.
        EXPECT_TRUE(isSilent(device.run(1, 2)[0]));
    }
    EXPECT_EQ(context.startBeatCalls.load(), 1);
}

TEST_F(OutputAudioCallbackTest, aPluginBlockSilencedByAHeldRenderLockMakesTheNextOneSeek)
{
    auto gate = std::make_unique<qovtest::GateSource>(0.0f); // adds nothing to the ramp
    qovtest::GateSource *rawGate = gate.get();
    auto gateNode = graph.add(std::move(gate));
    graph.connectToOutput(gateNode.get());
    useSeekableRamp();
    callback.setIsPluginMode(true);

    std::vector<float> left(256), right(256);
    callback.pluginAudioPlaybackCallback(0, 256, 48000.0, left.data(), right.data());
    ASSERT_EQ(left[255], 255.0f);

    // An export render holds the render lock, stopped inside the graph, while the host's
    // next block arrives.
    rawGate->arm();
    std::thread exporter([this] {
        std::vector<float> exportLeft(kBlock), exportRight(kBlock);
        callback.audioPlaybackCallback(kBlock, 48000.0, exportLeft.data(), exportRight.data());
    });
    const bool entered = rawGate->waitUntilEntered();
    left.assign(256, 9.0f);
    callback.pluginAudioPlaybackCallback(256, 256, 48000.0, left.data(), right.data());
    rawGate->release();
    exporter.join();
    ASSERT_TRUE(entered);
    EXPECT_TRUE(isSilent(left));
    context.takeSeeks();

    // The graph did not render that block: the host's next one finds its place by seeking.
    callback.pluginAudioPlaybackCallback(512, 256, 48000.0, left.data(), right.data());
    const std::vector<double> seeks = context.takeSeeks();
    ASSERT_EQ(seeks.size(), 1u);
    EXPECT_DOUBLE_EQ(seeks[0], 512 / 48000.0);
    EXPECT_EQ(left[0], 512.0f);
    EXPECT_EQ(left[255], 767.0f);
}

// A change waiting for the graph's rebuild (a track just added) is heard in the host's very
// next block, also while the transport runs.
TEST_F(OutputAudioCallbackTest, aPluginBlockRendersTheGraphBroughtUpToDate)
{
    qovtest::RampSource *ramp = useSeekableRamp();
    callback.setIsPluginMode(true);
    // Whole graph blocks: nothing rendered ahead is left over for the next one.
    std::vector<float> left(kBlock), right(kBlock);
    callback.pluginAudioPlaybackCallback(0, kBlock, 48000.0, left.data(), right.data());
    ASSERT_EQ(left[kBlock - 1], kBlock - 1.0f);
    ASSERT_TRUE(context.getIsBeatStarted());
    context.takeSeeks();

    context.onBringUpToDate = [ramp] { ramp->setPosition(5000); };
    callback.pluginAudioPlaybackCallback(kBlock, kBlock, 48000.0, left.data(), right.data());
    EXPECT_TRUE(context.takeSeeks().empty()); // contiguous: nothing else moved the ramp
    EXPECT_EQ(left[0], 5000.0f);
    EXPECT_EQ(context.bringUpToDateCalls.load(), 2);
}

TEST_F(OutputAudioCallbackTest, pluginBlocksDuringAnExportAreSilentAndTheNextOneSeeks)
{
    useSeekableRamp();
    callback.setIsPluginMode(true);

    std::vector<float> left(256), right(256);
    callback.pluginAudioPlaybackCallback(0, 256, 48000.0, left.data(), right.data());
    ASSERT_EQ(left[255], 255.0f);
    context.takeSeeks();

    // The export owns the graph's position: a bridge block must not move it.
    context.exporting = true;
    left.assign(256, 9.0f);
    callback.pluginAudioPlaybackCallback(256, 256, 48000.0, left.data(), right.data());
    EXPECT_TRUE(isSilent(left));
    EXPECT_TRUE(context.takeSeeks().empty());
    context.exporting = false;

    callback.pluginAudioPlaybackCallback(512, 256, 48000.0, left.data(), right.data());
    const std::vector<double> seeks = context.takeSeeks();
    ASSERT_EQ(seeks.size(), 1u);
    EXPECT_DOUBLE_EQ(seeks[0], 512 / 48000.0);
    EXPECT_EQ(left[0], 512.0f);
}

TEST_F(OutputAudioCallbackTest, aPluginBlockAfterAPrepareSeeksToItsOwnStart)
{
    useSeekableRamp();
    callback.setIsPluginMode(true);
    std::vector<float> left(256), right(256);
    callback.pluginAudioPlaybackCallback(0, 256, 48000.0, left.data(), right.data());
    ASSERT_EQ(left[255], 255.0f);
    context.takeSeeks();

    // The context prepares again (a reload at the host's rate): the rest of the graph block
    // already rendered is gone, so the contiguous next block cannot just play on.
    callback.prepareToPlay();
    callback.pluginAudioPlaybackCallback(256, 256, 48000.0, left.data(), right.data());
    EXPECT_EQ(context.takeSeeks().size(), 1u);
    EXPECT_EQ(left[0], 256.0f);
    EXPECT_EQ(left[255], 511.0f);
}

TEST_F(OutputAudioCallbackTest, theFirstPluginBlockOfAPluginSessionAlwaysSeeks)
{
    useSeekableRamp();
    SteppedDevice device(&callback, 2, 0, 48000.0, kBlock);
    ASSERT_EQ(device.openError, "");
    callback.setIsPluginMode(true);
    std::vector<float> left(256), right(256);

    // A host in pre-roll may start at -1, the "no block yet" mark.
    callback.pluginAudioPlaybackCallback(-1, 256, 48000.0, left.data(), right.data());
    EXPECT_EQ(context.takeSeeks().size(), 1u);
    EXPECT_EQ(left[0], -1.0f);

    // Played on the device meanwhile: the host picking up where it stopped still seeks.
    callback.setIsPluginMode(false);
    device.run(3, 2);
    callback.setIsPluginMode(true);
    callback.pluginAudioPlaybackCallback(255, 256, 48000.0, left.data(), right.data());
    EXPECT_EQ(context.takeSeeks().size(), 1u);
    EXPECT_EQ(left[0], 255.0f);
}

class PluginEntryTest : public qov::DeviceTest
{
};

TEST_F(PluginEntryTest, forwardsToTheManagersCallbackOnlyInPluginMode)
{
    qov::EngineNotifier::start();
    FakeRenderContext context;
    qovtest::ScopedRenderContext installed(&context);
    qovtest::TestGraph graph;
    auto node = graph.add(std::make_unique<qovtest::ConstantSource>(0.5f, -0.5f));
    graph.connectToOutput(node.get());
    graph.prepare(48000.0, kBlock);
    qov::OutputAudioCallback *output
        = qov::AudioDeviceManager::sharedManager()->getOutputAudioCallback();
    ASSERT_NE(output, nullptr);
    output->setAudioProcessorGraph(&graph.graph);

    std::vector<float> left(256, 7.0f), right(256, 7.0f);
    qov::PluginAudioCallback::pluginAudioCallBack(0, 256, 48000.0, left.data(), right.data());
    EXPECT_EQ(left[0], 7.0f); // not in plug-in mode: left as it was

    output->setIsPluginMode(true);
    qov::PluginAudioCallback::pluginAudioCallBack(0, 256, 48000.0, left.data(), right.data());
    output->setIsPluginMode(false);
    output->setAudioProcessorGraph(nullptr);
    EXPECT_EQ(left[255], 0.5f);
    EXPECT_EQ(right[0], -0.5f);
}

TEST_F(OutputAudioCallbackTest, pluginBlocksWithoutAContextDoNothing)
{
    useGraph(std::make_unique<qovtest::ConstantSource>(0.5f, 0.5f), 48000.0);
    qov::OutputAudioCallback::setRenderContextForTests(nullptr); // and no project is open
    std::vector<float> left(64, 7.0f), right(64, 7.0f);
    callback.pluginAudioPlaybackCallback(0, 64, 48000.0, left.data(), right.data());
    qov::OutputAudioCallback::setRenderContextForTests(&context);
    EXPECT_EQ(left[0], 7.0f);
    EXPECT_EQ(context.startBeatCalls.load(), 0);
}

// --- locks ----------------------------------------------------------------------------------

TEST_F(OutputAudioCallbackTest, aBlockArrivingWhileTheRenderLockIsHeldIsSilentInsteadOfWaiting)
{
    auto *gate = useGraph(std::make_unique<qovtest::GateSource>(0.25f), 48000.0);
    SteppedDevice device(&callback, 2, 0, 48000.0, kBlock);
    ASSERT_EQ(device.openError, "");
    EXPECT_EQ(device.run(1, 2)[0].back(), 0.25f);

    // An export render holds the lock, stopped inside the graph.
    gate->arm();
    std::thread exporter([this] {
        std::vector<float> left(kBlock), right(kBlock);
        callback.audioPlaybackCallback(kBlock, 48000.0, left.data(), right.data());
    });
    ASSERT_TRUE(gate->waitUntilEntered());
    const auto out = device.run(3, 2); // returns at once: a wait would stall here
    gate->release();
    exporter.join();
    EXPECT_TRUE(isSilent(out[0]));
    EXPECT_EQ(device.run(1, 2)[0].back(), 0.25f);
}

TEST_F(OutputAudioCallbackTest, stopDeviceCallbackReturnsOnlyOnceNoBlockRenders)
{
    auto *gate = useGraph(std::make_unique<qovtest::GateSource>(0.25f), 48000.0);
    SteppedDevice device(&callback, 2, 0, 48000.0, kBlock);
    ASSERT_EQ(device.openError, "");

    std::atomic<bool> stopCalled {false};
    std::atomic<bool> stopReturned {false};
    std::atomic<bool> returnedBeforeBlockEnded {true};
    gate->arm([&] { returnedBeforeBlockEnded.store(stopReturned.load()); });
    std::thread deviceThread([&] { device.device->step(1); });
    ASSERT_TRUE(gate->waitUntilEntered());
    std::thread stopper([&] {
        stopCalled.store(true);
        callback.stopDeviceCallback();
        stopReturned.store(true);
    });
    while (!stopCalled.load())
        std::this_thread::yield();
    // Gives the stopper time to reach the lock; the outcome is the same either way.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(stopReturned.load());
    gate->release();
    deviceThread.join();
    stopper.join();
    EXPECT_FALSE(returnedBeforeBlockEnded.load());
    EXPECT_TRUE(isSilent(device.run(2, 2)[0]));
    callback.resumeDeviceCallback();
    EXPECT_EQ(device.run(1, 2)[0].back(), 0.25f);
}

// --- steady state -----------------------------------------------------------------------

class OutputAllocationTest : public OutputAudioCallbackTest,
                             public ::testing::WithParamInterface<RateCase>
{
};

TEST_P(OutputAllocationTest, theRenderPathsDoNotAllocateOnceRunning)
{
    if (!qovtest::AllocationCounter::isAvailable())
        GTEST_SKIP() << "no allocation counter in sanitizer builds";
    const RateCase param = GetParam();
    useGraph(std::make_unique<qovtest::SineSource>(1000.0), param.projectRate);
    SteppedDevice device(&callback, 2, 0, param.deviceRate, kBlock);
    ASSERT_EQ(device.openError, "");
    device.device->step(20); // warm-up

    std::vector<float> left(300), right(300);
    long long allocations = 0;
    {
        // The counter sees JUCE's buffers, which allocate with malloc.
        qovtest::ScopedAllocationCount count;
        juce::AudioBuffer<float> probe(2, 64);
        ASSERT_GT(count.allocations(), 0);
    }
    {
        qovtest::ScopedAllocationCount count;
        device.device->step(300);
        allocations = count.allocations();
    }
    EXPECT_EQ(allocations, 0) << "device blocks";

    // Export blocks longer than every buffer render in pieces.
    std::vector<float> longLeft(5000), longRight(5000);
    {
        qovtest::ScopedAllocationCount count;
        for (int i = 0; i < 4; ++i)
            callback.audioPlaybackCallback(
                5000, param.deviceRate, longLeft.data(), longRight.data());
        allocations = count.allocations();
    }
    EXPECT_EQ(allocations, 0) << "long export blocks";
    EXPECT_NEAR(qovtest::estimateFrequency(longLeft, param.deviceRate, 1000.0), 1000.0, 2.0);

    callback.setIsPluginMode(true);
    context.reserveSeeks(64);
    callback.pluginAudioPlaybackCallback(0, 300, param.deviceRate, left.data(), right.data());
    {
        qovtest::ScopedAllocationCount count;
        for (int i = 1; i <= 200; ++i) // contiguous and jumping blocks
            callback.pluginAudioPlaybackCallback(
                i % 50 == 0 ? 0 : i * 300, 300, param.deviceRate, left.data(), right.data());
        allocations = count.allocations();
    }
    callback.setIsPluginMode(false);
    EXPECT_EQ(allocations, 0) << "plug-in blocks";
}

INSTANTIATE_TEST_SUITE_P(Paths, OutputAllocationTest,
    ::testing::Values(
        RateCase {48000.0, 48000.0}, RateCase {48000.0, 44100.0}, RateCase {192000.0, 44100.0}));

} // namespace
