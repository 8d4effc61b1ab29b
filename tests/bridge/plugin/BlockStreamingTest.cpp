/*
 * Drives the plug-in's processor one block at a time, with a StudioPeer as the studio at the other
 * end of the link. A typical test sets the host's play head, supplies audio chunks through the
 * peer or straight to the processor, runs a block and compares its buffer with a ramp. The ramp's
 * value depends on the timeline position, so a misplaced sample shows. The transport table also
 * checks the request sent for each block; later tests lose, time out and replace the studio. The
 * level tests at the end need no studio and feed the meters directly.
 */
#include "ConnectedProcessor.h"

#include <cmath>

using PluginTestSupport::StudioPeer;
using PluginTestSupport::waitUntil;
using namespace std::chrono_literals;

namespace {

// Stopped and Playing both give the processor a position; NoPosition clears the play head, so the
// step's hostPosition is not used.
enum class Host { Stopped, Playing, NoPosition };

// One call from the studio, queued before a block. The position is passed on for play and seek;
// any other topic goes out bare.
struct Call
{
    std::string topic;
    std::int64_t position = 0;
};

// One block: the host's state, the studio calls and the block size go in, the remaining fields are
// the request expected out. In the rows play state 2 goes with a stream the host started, 1 with
// one the studio started and 0 with a stopped transport.
struct Step
{
    Host host;
    std::int64_t hostPosition;
    std::vector<Call> calls;
    int n;
    // What the block's process_block carries.
    int playState;
    std::int64_t position;
    std::int64_t id; // the block number that started the stream, 0 for none yet
};

// Steps run in order on one processor, so each one starts from the position and stream number the
// step before it left.
struct TransportCase
{
    const char *name;
    std::vector<Step> steps;
};

// A topic without a payload here still makes a message, which is how the pause and unknown-call
// rows reach the processor.
qovvst::QOVvstMsg studioCall(const Call &call)
{
    qovvst::QOVvstMsg msg = qovvst::makeMessage(call.topic);
    if (call.topic == "studio_call_play")
        msg.mutable_studio_call_play()->set_position(call.position);
    if (call.topic == "studio_call_seek")
        msg.mutable_studio_call_seek()->set_position(call.position);
    return msg;
}

// Pair 0 holds the ramp of [position, position + n), every other channel is silent.
void expectRamp(const juce::AudioBuffer<float> &buffer, std::int64_t position, int from = 0,
    int to = -1)
{
    // The end is exclusive, and a negative one stands for the end of the buffer.
    to = to < 0 ? buffer.getNumSamples() : to;
    // A failed ASSERT leaves this helper only; the calling test goes on to its next line.
    for (int i = from; i < to; ++i) {
        ASSERT_FLOAT_EQ(buffer.getSample(0, i), StudioPeer::rampValue(position + i)) << "sample " << i;
        // The right channel carries the negated ramp, so swapped or duplicated channels fail.
        ASSERT_FLOAT_EQ(buffer.getSample(1, i), -StudioPeer::rampValue(position + i)) << "sample " << i;
    }
    // The range limits the check of pair 0 alone: the other channels must be silent over the whole
    // buffer.
    for (int c = 2; c < buffer.getNumChannels(); ++c)
        ASSERT_EQ(buffer.getMagnitude(c, 0, buffer.getNumSamples()), 0.0f) << "channel " << c;
}

// Checks every channel, pair 0 included, from the first index up to but not including the last.
void expectSilent(const juce::AudioBuffer<float> &buffer, int from = 0, int to = -1)
{
    to = to < 0 ? buffer.getNumSamples() : to;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        ASSERT_EQ(buffer.getMagnitude(c, from, to - from), 0.0f) << "channel " << c;
}

class TransportTable : public ::testing::TestWithParam<TransportCase>
{
};

} // namespace

// One row per course of the host's transport and the studio's calls; every block's request
// and, for a running stream, the audio that reaches the host.
TEST_P(TransportTable, RequestsAndAudioFollowTheTransport)
{
    // A new processor for each row, so that block and stream numbers start afresh.
    ConnectedProcessor fixture;
    ASSERT_TRUE(fixture.connected);
    // The test sends no chunks itself; the peer supplies the audio for the running streams.
    fixture.peer.setAutoStream(true);
    std::size_t block = 0;
    for (const Step &step : GetParam().steps) {
        // Counted from 1, because the expected stream ids are block numbers and the request is
        // looked up by the same number.
        ++block;
        SCOPED_TRACE("block " + std::to_string(block));
        if (step.host == Host::NoPosition)
            fixture.playHead.clear();
        else
            fixture.playHead.set(step.host == Host::Playing, step.hostPosition);
        // Queued before the block runs: the row expects the calls to take effect in this very
        // block.
        for (const Call &call : step.calls)
            fixture.processor->queueStudioCall(studioCall(call));

        const juce::AudioBuffer<float> buffer = fixture.runBlock(step.n);
        // Stopped blocks send a request too, so the block number also finds the right message
        // after a pause.
        const qovvst::process_block sent = fixture.processBlockMessage(block);
        EXPECT_EQ(sent.play_state(), step.playState);
        EXPECT_EQ(sent.sample_position(), step.position);
        EXPECT_EQ(sent.id(), step.id);
        EXPECT_EQ(sent.sample_count(), step.n);
        EXPECT_EQ(sent.sample_rate(), 48000);
        if (step.playState == 0)
            expectSilent(buffer);
        else
            expectRamp(buffer, step.position);
    }
}

// A running stream advances by the block size, and a restart takes the number of its block as id.
// In HostStopsThenIdlePositionFollows the stream has reached 1000 + 512 = 1512, so the stopping
// block reports 1512 and not the host's 9999; the next one follows the host to 700, still with id
// 1. In HostTakesOverStudioStreamWithNewIdAtSamePosition 3000 + 512 = 3512 continues without a
// gap, yet the id becomes 2 because the host now leads. In SeveralCallsInOneBlockShareItsNumber
// play at 100 and seek to 200 in block 2 make one request: position 200, id 2.
INSTANTIATE_TEST_SUITE_P(Rows, TransportTable,
    ::testing::Values(
        TransportCase {"HostStartsPlaying", {{Host::Playing, 1000, {}, 512, 2, 1000, 1}}},
        TransportCase {"HostPlaysOnWithChangingBlockSizes",
            {{Host::Playing, 1000, {}, 512, 2, 1000, 1}, {Host::Playing, 1512, {}, 256, 2, 1512, 1},
                {Host::Playing, 1768, {}, 1000, 2, 1768, 1}}},
        TransportCase {"HostJumpRestartsWithTheBlockNumber",
            {{Host::Playing, 1000, {}, 512, 2, 1000, 1}, {Host::Playing, 5000, {}, 512, 2, 5000, 2}}},
        TransportCase {"HostStopsThenIdlePositionFollows",
            {{Host::Playing, 1000, {}, 512, 2, 1000, 1}, {Host::Stopped, 9999, {}, 512, 0, 1512, 1},
                {Host::Stopped, 700, {}, 512, 0, 700, 1}}},
        TransportCase {"BlocksWithoutPositionRunOnWhilePlaying",
            {{Host::Playing, 1000, {}, 512, 2, 1000, 1}, {Host::NoPosition, 0, {}, 256, 2, 1512, 1},
                {Host::NoPosition, 0, {}, 512, 2, 1768, 1}}},
        TransportCase {"NoPositionEverIsStoppedAtZero", {{Host::NoPosition, 0, {}, 512, 0, 0, 0}}},
        TransportCase {"StudioPlayWhileHostStandsStill",
            {{Host::Stopped, 0, {{"studio_call_play", 3000}}, 512, 1, 3000, 1},
                {Host::Stopped, 0, {}, 512, 1, 3512, 1}}},
        TransportCase {"StudioPauseStops",
            {{Host::Stopped, 0, {{"studio_call_play", 3000}}, 512, 1, 3000, 1},
                {Host::Stopped, 0, {{"studio_call_pause"}}, 512, 0, 3512, 1},
                {Host::Stopped, 40, {}, 512, 0, 40, 1}}},
        TransportCase {"StudioSeekWhilePlayingRestarts",
            {{Host::Stopped, 0, {{"studio_call_play", 3000}}, 512, 1, 3000, 1},
                {Host::Stopped, 0, {{"studio_call_seek", 9000}}, 512, 1, 9000, 2}}},
        TransportCase {"StudioSeekWhileStoppedMovesOnlyThisBlock",
            {{Host::Stopped, 100, {{"studio_call_seek", 9000}}, 512, 0, 9000, 0},
                {Host::Stopped, 100, {}, 512, 0, 100, 0}}},
        TransportCase {"StudioCallsIgnoredWhileHostPlays",
            {{Host::Playing, 1000,
                {{"studio_call_play", 5}, {"studio_call_seek", 6}, {"studio_call_pause"}}, 512, 2,
                1000, 1}}},
        TransportCase {"HostTakesOverStudioStreamWithNewIdAtSamePosition",
            {{Host::Stopped, 0, {{"studio_call_play", 3000}}, 512, 1, 3000, 1},
                {Host::Playing, 3512, {}, 512, 2, 3512, 2}}},
        TransportCase {"SeveralCallsInOneBlockShareItsNumber",
            {{Host::Stopped, 0, {}, 512, 0, 0, 0},
                {Host::Stopped, 0, {{"studio_call_play", 100}, {"studio_call_seek", 200}}, 512, 1, 200, 2}}},
        TransportCase {"UnknownCallIgnored", {{Host::Stopped, 50, {{"studio_call_other"}}, 512, 0, 50, 0}}}),
    [](const ::testing::TestParamInfo<TransportCase> &info) { return std::string(info.param.name); });

namespace {

struct AcceptanceCase
{
    const char *name;
    // Sent in order while the first block (host at 0, 512 samples, stream 1) waits; the
    // flagged ones carry the ramp, the others an offset that must not reach the host.
    std::vector<std::pair<qovvst::QOVvstMsg, bool>> chunks;
};

class AcceptanceTable : public ::testing::TestWithParam<AcceptanceCase>
{
};

} // namespace

// A chunk counts only if it has the running stream's id, a valid size and starts where the last
// accepted one ended.
TEST_P(AcceptanceTable, OnlyContinuingChunksOfTheStreamReachTheHost)
{
    ConnectedProcessor fixture;
    ASSERT_TRUE(fixture.connected);
    fixture.playHead.set(true, 0);
    // Runs the block on the side, since it has to be waiting for audio while the chunks are sent
    // from here.
    auto pending = fixture.runBlockAsync(512);
    // The chunks in the table are addressed to stream 1, so the block must have started that one
    // before they go out.
    ASSERT_EQ(fixture.processBlockMessage(1).id(), 1);
    for (const auto &chunk : GetParam().chunks)
        ASSERT_TRUE(fixture.peer.send(chunk.first));
    // Returns once the block has its 512 samples. A wrongly accepted chunk would leave its 0.5
    // offset in the buffer, or shift the position from which the good ones continue.
    const juce::AudioBuffer<float> buffer = pending.get();
    expectRamp(buffer, 0);
}

// The chunk arguments are stream id, start, sample count, pair, array length limit and offset. In
// GapAfterLastChunk the first chunk ends at 256, so the one at 300 is refused and the one at 256
// completes the block; in OverlapWithLastChunk 200 is refused for lying before 256.
// SplitIntoSmallChunks brings 100 + 100 + 400 = 600 samples, 88 more than the block takes. 65537
// is the first count above the limit.
INSTANTIATE_TEST_SUITE_P(Rows, AcceptanceTable,
    ::testing::Values(
        AcceptanceCase {"OldStreamId",
            {{StudioPeer::chunk(99, 0, 512, 0, SIZE_MAX, 0.5f), false}, {StudioPeer::chunk(1, 0, 512), true}}},
        AcceptanceCase {"GapAfterLastChunk",
            {{StudioPeer::chunk(1, 0, 256), true}, {StudioPeer::chunk(1, 300, 212, 0, SIZE_MAX, 0.5f), false},
                {StudioPeer::chunk(1, 256, 256), true}}},
        AcceptanceCase {"OverlapWithLastChunk",
            {{StudioPeer::chunk(1, 0, 256), true}, {StudioPeer::chunk(1, 200, 312, 0, SIZE_MAX, 0.5f), false},
                {StudioPeer::chunk(1, 256, 256), true}}},
        AcceptanceCase {"ZeroSamples",
            {{StudioPeer::chunk(1, 0, 0), false}, {StudioPeer::chunk(1, 0, 512), true}}},
        // One chunk claiming every later block would never let a block wait again.
        AcceptanceCase {"MoreThan65536Samples",
            {{StudioPeer::chunk(1, 0, 65537, 0, SIZE_MAX, 0.5f), false}, {StudioPeer::chunk(1, 0, 512), true}}},
        AcceptanceCase {"SplitIntoSmallChunks",
            {{StudioPeer::chunk(1, 0, 100), true}, {StudioPeer::chunk(1, 100, 100), true},
                {StudioPeer::chunk(1, 200, 400), true}}}),
    [](const ::testing::TestParamInfo<AcceptanceCase> &info) { return std::string(info.param.name); });

TEST(BlockStreamingTest, ShortArraysAndForeignPairsWriteOnlyWhatExists)
{
    ConnectedProcessor fixture;
    ASSERT_TRUE(fixture.connected);
    // Leaves stream 1 running with 512 as the next position, which is where the chunk below
    // starts.
    fixture.startStream();
    // Count says 512, the arrays hold 100; pair 17 does not exist; pair 16 is the last send.
    qovvst::QOVvstMsg chunk = StudioPeer::chunk(1, 512, 512, 0, 100);
    *chunk.mutable_return_audio()->add_buffers() = StudioPeer::chunk(1, 512, 512, 17).return_audio().buffers(0);
    *chunk.mutable_return_audio()->add_buffers() = StudioPeer::chunk(1, 512, 512, 16).return_audio().buffers(0);
    // Handed over on the test's own thread instead of through the link, so the chunk is in place
    // before the block runs.
    fixture.processor->handleConcreteQOVvstMsg(chunk);
    const juce::AudioBuffer<float> buffer = fixture.runBlock(512);
    // Samples 100 to 511 of pair 0 were announced but not delivered: they read as silence, and the
    // block still completes.
    for (int i = 0; i < 512; ++i) {
        ASSERT_FLOAT_EQ(buffer.getSample(0, i), i < 100 ? StudioPeer::rampValue(512 + i) : 0.0f);
        // Pair p fills channels 2p and 2p + 1, so pair 16 lands on 32 and 33, while pair 17 would
        // need 34 and 35.
        ASSERT_FLOAT_EQ(buffer.getSample(32, i), StudioPeer::rampValue(512 + i));
        ASSERT_FLOAT_EQ(buffer.getSample(33, i), -StudioPeer::rampValue(512 + i));
    }
    // These channels belong to pairs 1 to 15, for which the chunk holds nothing.
    for (int c = 2; c < 32; ++c)
        EXPECT_EQ(buffer.getMagnitude(c, 0, 512), 0.0f) << c;
}

TEST(BlockStreamingTest, PairBeyondTheActiveChannelsIsSkipped)
{
    ConnectedProcessor fixture;
    ASSERT_TRUE(fixture.connected);
    fixture.startStream();
    // The pair without channels comes first and pair 0 after it, so skipping the one must not end
    // the walk through the chunk's buffers.
    qovvst::QOVvstMsg chunk = StudioPeer::chunk(1, 512, 512, 1);
    *chunk.mutable_return_audio()->add_buffers() = StudioPeer::chunk(1, 512, 512, 0).return_audio().buffers(0);
    fixture.processor->handleConcreteQOVvstMsg(chunk);
    // Only the main bus is active: two channels.
    const juce::AudioBuffer<float> buffer = fixture.runBlock(512, 2);
    expectRamp(buffer, 512);
}

TEST(BlockStreamingTest, ChunksReachingIntoTheNextBlockStayForIt)
{
    ConnectedProcessor fixture;
    ASSERT_TRUE(fixture.connected);
    fixture.startStream();
    // 700 samples from 512 reach to 1212: the first block takes 512 of them, up to 1024, and 188
    // remain for the next.
    fixture.processor->handleConcreteQOVvstMsg(StudioPeer::chunk(1, 512, 700));
    expectRamp(fixture.runBlock(512), 512);
    // Continues at 1212, and 1212 + 324 = 1536 is exactly the end of the block at 1024.
    fixture.processor->handleConcreteQOVvstMsg(StudioPeer::chunk(1, 1212, 324));
    fixture.playHead.set(true, 1024);
    expectRamp(fixture.runBlock(512), 1024);
    // Both chunks are used up to their last sample, so neither may stay in the queue.
    EXPECT_TRUE(fixture.processor->queuedAudio().empty());
}

TEST(BlockStreamingTest, NotPreparedBlocksAreSilentAndSendNothing)
{
    ConnectedProcessor fixture(false, {60s, 60s, 60s}, Render::RealTime);
    ASSERT_TRUE(fixture.connected);
    // The host is playing, so it is not a stopped transport that keeps the block silent.
    fixture.playHead.set(true, 0);
    expectSilent(fixture.runBlock(512));
    // A later message proves the link is read: nothing went out before it.
    fixture.processor->sendQOVvstMsg(qovvst::makeMessage("show_window"));
    ASSERT_TRUE(fixture.peer.waitForCount("show_window", 1));
    EXPECT_TRUE(fixture.peer.messages("process_block").empty());
    EXPECT_EQ(fixture.processor->playState.load(), QOVvstAudioProcessor::PlayState::Stopped);
    EXPECT_EQ(fixture.processor->rmsLeft.load(), 0.0f);
}

TEST(BlockStreamingTest, LossWhileWaitingEndsTheBlockAtOnceAndResetsTheStream)
{
    PluginTestSupport::DiagnosticRecorder diagnostics;
    ConnectedProcessor fixture;
    ASSERT_TRUE(fixture.connected);
    fixture.playHead.set(true, 0);
    auto pending = fixture.runBlockAsync(512);
    // The request is out, so the stream has started and the chunk and the loss both fall into this
    // block.
    ASSERT_TRUE(fixture.peer.waitForCount("process_block", 1));
    // 200 of the 512 samples, so the block still lacks audio when the link closes.
    ASSERT_TRUE(fixture.peer.send(StudioPeer::chunk(1, 0, 200)));
    fixture.peer.close();
    // The wait limit is a minute: only the loss can end the block within the test's time.
    ASSERT_EQ(pending.wait_for(30s), std::future_status::ready);
    const juce::AudioBuffer<float> buffer = pending.get();
    // Neither time-out message may appear: the lost link, not a limit, has to be what ended the
    // wait.
    EXPECT_FALSE(diagnostics.contains("time out"));
    EXPECT_FALSE(diagnostics.contains("Client timeout"));
    // The reset follows on the reader thread once the block has let go of the stream.
    EXPECT_TRUE(waitUntil([&] {
        return fixture.processor->playState.load() == QOVvstAudioProcessor::PlayState::Stopped;
    }));
    EXPECT_FALSE(fixture.processor->isConnected());
    // Whatever arrived before the loss plays; the rest stays silent.
    expectRamp(buffer, 0, 0, 200);
    expectSilent(buffer, 200);
}

TEST(BlockStreamingTest, OfflineTimeOutDropsTheLinkOnceAndMarksTheRenderIncomplete)
{
    PluginTestSupport::DiagnosticRecorder diagnostics;
    // The first limit, for a block's audio, is cut to 50 ms so that it runs out here; the others
    // stay at a minute.
    ConnectedProcessor fixture(true, {std::chrono::milliseconds(50), 60s, 60s});
    ASSERT_TRUE(fixture.connected);
    fixture.startStream();
    // The stream's start got its audio, so the render counts as complete up to here.
    EXPECT_FALSE(fixture.processor->offlineRenderIncomplete());

    fixture.playHead.set(true, 512);
    // 100 of 512 samples: the block waits for the other 412 until the limit, then plays what it
    // has.
    fixture.processor->handleConcreteQOVvstMsg(StudioPeer::chunk(1, 512, 100));
    const juce::AudioBuffer<float> buffer = fixture.runBlock(512);
    // The link writer drops the link and says why.
    EXPECT_TRUE(fixture.peer.waitForClosed());
    EXPECT_TRUE(waitUntil([&] { return diagnostics.contains("Client timeout! Force reconnect."); }));
    EXPECT_TRUE(diagnostics.contains("wait for (512,512) time out"));
    EXPECT_EQ(diagnostics.count("Client timeout! Force reconnect."), 1u);
    EXPECT_FALSE(fixture.processor->isConnected());
    expectRamp(buffer, 512, 0, 100);
    expectSilent(buffer, 100);
    EXPECT_TRUE(fixture.processor->offlineRenderIncomplete());
    // The count is in blocks, so the partly filled one adds one, not its 412 missing samples.
    EXPECT_EQ(fixture.processor->offlineIncompleteBlockCount(), 1u);
    EXPECT_EQ(fixture.processor->offlineRenderGap(), QOVvstAudioProcessor::OfflineGap::NoAudio);
    // The loss is taken in on the dropping thread, after the socket closed.
    EXPECT_TRUE(waitUntil([&] {
        return fixture.processor->playState.load() == QOVvstAudioProcessor::PlayState::Stopped;
    }));

    // The server still listens: a new studio connects and streams again once prepared. The
    // render gave up waiting meanwhile: the block before the new studio prepared is silent
    // at once.
    PluginTestSupport::StudioPeer again;
    ASSERT_TRUE(again.connectAndGreet(fixture.processor->port));
    ASSERT_TRUE(waitUntil([&] { return fixture.processor->isConnected(); }));
    fixture.playHead.set(true, 1024);
    expectSilent(fixture.runBlock(512));
    ASSERT_TRUE(again.sendTopic("studio_prepared"));
    // The project goes out in answer to studio_prepared, so its arrival shows that the processor
    // has handled the topic.
    ASSERT_TRUE(again.waitForCount("send_project_data", 1));
    ASSERT_TRUE(waitUntil([&] { return fixture.processor->studioPrepared.load(); }));
    again.setAutoStream(true);
    fixture.playHead.set(true, 1536);
    // The silent block at 1024 is not made up for: the new stream starts at the host's current
    // position, 1024 + 512 = 1536.
    expectRamp(fixture.runBlock(512), 1536);
    // Still one: neither the block without a prepared studio nor the new link caused a second
    // drop.
    EXPECT_EQ(diagnostics.count("Client timeout! Force reconnect."), 1u);
}

TEST(BlockStreamingTest, SecondClientReplacesTheFirstAndResetsTheStream)
{
    // The block after the change waits for the new studio only briefly.
    ConnectedProcessor fixture(true, {60s, 60s, std::chrono::milliseconds(200)});
    ASSERT_TRUE(fixture.connected);
    fixture.peer.setAutoStream(true);
    fixture.playHead.set(true, 0);
    // Shows that the first studio's stream was really running, so the stopped state below comes
    // from the change.
    expectRamp(fixture.runBlock(512), 0);

    PluginTestSupport::StudioPeer second;
    // Connects to the same port while the first studio is still linked; the newer client wins and
    // the older sees its link close.
    ASSERT_TRUE(second.connectAndGreet(fixture.processor->port));
    EXPECT_TRUE(fixture.peer.waitForClosed());
    ASSERT_TRUE(waitUntil([&] { return fixture.processor->isConnected(); }));
    EXPECT_EQ(fixture.processor->playState.load(), QOVvstAudioProcessor::PlayState::Stopped);
    {
        std::lock_guard<std::mutex> lock(fixture.processor->preparedLock);
        EXPECT_FALSE(fixture.processor->studioPrepared);
    }
    fixture.playHead.set(true, 512);
    // The second studio has connected but never sends studio_prepared, so the block gives up after
    // its 200 ms and stays silent.
    expectSilent(fixture.runBlock(512));
}

// --- the level feed ---------------------------------------------------------------------

namespace {

// The history length expected at a sample rate, counted in blocks.
struct HistoryCase
{
    double sampleRate;
    std::size_t length;
};

class LevelHistory : public ::testing::TestWithParam<HistoryCase>
{
};

} // namespace

TEST_P(LevelHistory, HoldsAFixedNumberOfBlocksWhateverTheBlockSize)
{
    // Declared before the processors, so it is destroyed after them.
    PluginTestSupport::ScopedHome home;
    for (const int blockSize : {64, 2048}) {
        // A new processor for each block size, so that no history carries over from the other.
        QOVvstAudioProcessor processor;
        processor.setRateAndBufferSizeDetails(GetParam().sampleRate, blockSize);
        juce::AudioBuffer<float> buffer(2, blockSize);
        buffer.clear();
        // 40 updates are more than the longest expected history, 14, so the old entries have to be
        // dropped for the sizes to match.
        for (int i = 0; i < 40; ++i)
            processor.updateMeterLevels(buffer);
        EXPECT_EQ(processor.leftHistory.size(), GetParam().length) << blockSize;
        EXPECT_EQ(processor.rightHistory.size(), GetParam().length) << blockSize;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, LevelHistory,
    ::testing::Values(HistoryCase {48000.0, 14}, HistoryCase {44100.0, 12}, HistoryCase {8000.0, 4}));

TEST(LevelFeedTest, SineReadsItsRmsOnEveryChannelLayout)
{
    PluginTestSupport::ScopedHome home;
    QOVvstAudioProcessor processor;
    processor.setRateAndBufferSizeDetails(48000.0, 512);
    // 1 kHz at 48 kHz: one block holds 10.67 periods, so a single sample per block could
    // read anything from 0 to 0.5.
    std::int64_t t = 0;
    // The sample counter runs on across the blocks, so the sine has no jump at their borders.
    for (int block = 0; block < 20; ++block) {
        juce::AudioBuffer<float> mono(1, 512);
        for (int i = 0; i < 512; ++i, ++t)
            mono.setSample(0, i, 0.5f * float(std::sin(2.0 * juce::MathConstants<double>::pi * 1000.0 * double(t) / 48000.0)));
        processor.updateMeterLevels(mono);
    }
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2) = 0.354, while its peak stays 0.5.
    EXPECT_NEAR(processor.rmsLeft.load(), 0.354f, 0.002f);
    EXPECT_NEAR(processor.peakLeft.load(), 0.5f, 0.001f);
    // One channel: the right side shows the left.
    EXPECT_EQ(processor.rmsRight.load(), processor.rmsLeft.load());
    EXPECT_EQ(processor.peakRight.load(), processor.peakLeft.load());
    // The right level is shown from the left one, but mono input adds nothing to the right
    // history.
    EXPECT_TRUE(processor.rightHistory.empty());

    // A block of no samples must leave the last reading as it is instead of pulling it to zero.
    juce::AudioBuffer<float> empty(2, 0);
    processor.updateMeterLevels(empty);
    EXPECT_NEAR(processor.rmsLeft.load(), 0.354f, 0.002f);
}
