// The real-time path: a block never waits for the studio, takes what has come, plays silence
// for the rest and moves on; a studio that stays silent loses the link once, after the
// limit, measured across blocks; and the audio thread allocates nothing.
#include "AllocationCounter.h"
#include "ConnectedProcessor.h"

#include <thread>

using PluginTestSupport::StudioPeer;
using PluginTestSupport::waitUntil;
using namespace std::chrono_literals;

namespace {

void expectRamp(const juce::AudioBuffer<float> &buffer, std::int64_t position, int from, int to)
{
    for (int i = from; i < to; ++i) {
        ASSERT_FLOAT_EQ(buffer.getSample(0, i), StudioPeer::rampValue(position + i))
            << "sample " << i;
        ASSERT_FLOAT_EQ(buffer.getSample(1, i), -StudioPeer::rampValue(position + i))
            << "sample " << i;
    }
}

void expectSilent(const juce::AudioBuffer<float> &buffer, int from = 0, int to = -1)
{
    to = to < 0 ? buffer.getNumSamples() : to;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        ASSERT_EQ(buffer.getMagnitude(c, from, to - from), 0.0f) << "channel " << c;
}

// Whether the queued audio reaches `end`.
bool queuedUpTo(QOVvstAudioProcessor &processor, std::int64_t end)
{
    const auto queued = processor.queuedAudio();
    return !queued.empty() && queued.back().position + queued.back().count >= end;
}

} // namespace

TEST(RealTimeBlockTest, StalledStudioCostsNoBlockItsBudgetAndLosesTheLinkOnceAfterTheLimit)
{
    PluginTestSupport::DiagnosticRecorder diagnostics;
    constexpr auto kLimit = std::chrono::milliseconds(300);
    ConnectedProcessor fixture(true, {kLimit, 60s, 60s}, Render::RealTime);
    ASSERT_TRUE(fixture.connected);
    // The peer renders nothing: a stopped studio.
    constexpr int kFrames = 4096;
    const auto budget = std::chrono::duration<double>(kFrames / 48000.0);
    juce::AudioBuffer<float> buffer(ConnectedProcessor::kChannels, kFrames);
    juce::MidiBuffer midi;
    std::vector<std::chrono::duration<double>> times;
    const auto runBlock = [&] {
        const auto started = std::chrono::steady_clock::now();
        fixture.processor->processBlock(buffer, midi);
        times.push_back(std::chrono::steady_clock::now() - started);
        fixture.playHead.clear();
    };

    fixture.playHead.set(true, 0);
    const auto started = std::chrono::steady_clock::now();
    while (!fixture.peer.isClosed() && std::chrono::steady_clock::now() - started < 20s) {
        runBlock();
        std::this_thread::sleep_for(10ms);
    }
    const auto dropped = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(fixture.peer.isClosed());
    EXPECT_GE(dropped, kLimit);
    // Blocks go on without the link for as long again: nothing is dropped a second time.
    const auto after = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - after < 2 * kLimit) {
        runBlock();
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(
        waitUntil([&] { return diagnostics.contains("Client timeout! Force reconnect."); }));
    EXPECT_EQ(diagnostics.count("Client timeout! Force reconnect."), 1u);
    EXPECT_TRUE(diagnostics.contains("wait for (0,4096) time out"));
    EXPECT_FALSE(fixture.processor->isConnected());
    EXPECT_GT(fixture.processor->uncoveredBlockCount(), 2u);
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_LT(times[i].count(), budget.count()) << "block " << i;
}

TEST(RealTimeBlockTest, UncoveredBlockPlaysWhatCameAndTheStreamMovesOn)
{
    ConnectedProcessor fixture(true, {2s, 60s, 60s}, Render::RealTime);
    ASSERT_TRUE(fixture.connected);
    fixture.playHead.set(true, 0);
    const auto started = std::chrono::steady_clock::now();
    expectSilent(fixture.runBlock(512));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_EQ(fixture.processor->uncoveredBlockCount(), 1u);
    EXPECT_EQ(fixture.processor->uncoveredSampleCount(), 512u);
    EXPECT_EQ(fixture.processBlockMessage(1).sample_position(), 0);

    // The studio answers late, and short for the next block.
    ASSERT_TRUE(fixture.peer.send(StudioPeer::chunk(1, 0, 512)));
    ASSERT_TRUE(fixture.peer.send(StudioPeer::chunk(1, 512, 100)));
    ASSERT_TRUE(waitUntil([&] { return queuedUpTo(*fixture.processor, 612); }));
    fixture.playHead.clear();
    const juce::AudioBuffer<float> buffer = fixture.runBlock(512);
    expectRamp(buffer, 512, 0, 100);
    expectSilent(buffer, 100);
    EXPECT_EQ(fixture.processor->uncoveredBlockCount(), 2u);
    EXPECT_EQ(fixture.processor->uncoveredSampleCount(), 512u + 412u);
    const qovvst::process_block second = fixture.processBlockMessage(2);
    EXPECT_EQ(second.sample_position(), 512);
    EXPECT_EQ(second.id(), 1);

    expectSilent(fixture.runBlock(512));
    EXPECT_EQ(fixture.processBlockMessage(3).sample_position(), 1024);
    EXPECT_TRUE(fixture.processor->queuedAudio().empty());
    EXPECT_TRUE(fixture.processor->isConnected());
}

// Covered and uncovered blocks, studio calls, a stop and a loss: no block allocates.
TEST(RealTimeBlockTest, TheAudioThreadAllocatesNothing)
{
    ConnectedProcessor fixture(true, {60s, 60s, 60s}, Render::RealTime);
    ASSERT_TRUE(fixture.connected);
    fixture.peer.setStreamAhead(4096);
    juce::AudioBuffer<float> buffer(ConnectedProcessor::kChannels, 512);
    juce::MidiBuffer midi;
    std::size_t allocations = 0;
    const auto runBlock = [&] {
        AllocationScope scope;
        fixture.processor->processBlock(buffer, midi);
        allocations += scope.count();
    };

    fixture.playHead.set(true, 0);
    runBlock();
    for (std::int64_t position = 512; position < 4096; position += 512) {
        ASSERT_TRUE(waitUntil([&] { return queuedUpTo(*fixture.processor, position + 512); }));
        fixture.playHead.clear();
        runBlock();
        expectRamp(buffer, position, 0, 512);
    }
    // Only the stream's first block may lack its audio.
    EXPECT_LE(fixture.processor->uncoveredBlockCount(), 1u);

    // The host stops; the studio plays, seeks and pauses.
    fixture.playHead.set(false, 4096);
    runBlock();
    qovvst::QOVvstMsg play = qovvst::makeMessage("studio_call_play");
    play.mutable_studio_call_play()->set_position(9000);
    fixture.processor->queueStudioCall(play);
    runBlock();
    qovvst::QOVvstMsg seek = qovvst::makeMessage("studio_call_seek");
    seek.mutable_studio_call_seek()->set_position(20000);
    fixture.processor->queueStudioCall(seek);
    runBlock();
    fixture.processor->queueStudioCall(qovvst::makeMessage("studio_call_pause"));
    runBlock();
    EXPECT_EQ(fixture.processor->playState.load(), QOVvstAudioProcessor::PlayState::Stopped);

    // A loss is taken in at the next block: silent, nothing left queued.
    fixture.playHead.set(true, 30000);
    runBlock();
    fixture.peer.close();
    ASSERT_TRUE(waitUntil([&] { return !fixture.processor->isConnected(); }));
    runBlock();
    expectSilent(buffer);
    EXPECT_TRUE(fixture.processor->queuedAudio().empty());
    EXPECT_EQ(allocations, 0u);
}
