/*
 * Feeds host blocks to an AudioSender and checks the audio chunks it sends back, with a callback
 * in place of the socket. Most tests run the real engine on a ramp in which each frame has its own
 * value, so a chunk's samples reveal the timeline position they were rendered from. The sender
 * keeps a host position and a render position, and sends 1024-frame chunks until the render
 * position is at least 4096 frames past the end of the block. That rule yields the expected chunk
 * lists in all the tests. Blocks within a test often build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Component/Service/QOVBridge/AudioSender.h"
#include "QOVAudioSDK/ContextBridge.h"
#include "support/EngineRender.h"
#include "support/LogCapture.h"
#include "support/WavWriter.h"

namespace {

constexpr int kRate = 48000;
// About 0.83 s at 48000 Hz. The furthest chunk compared with the ramp ends at frame 26144, well
// inside it.
constexpr std::int64_t kRampFrames = 40000;
// Float WAV keeps every ramp value exact; frame i is (i + 1) steps so that it differs from
// silence, and the steps stay below 1.0 over the whole file.
constexpr double kRampStep = 1.0 / 131072.0;
// A tenth of a step: audio rendered one frame too early or too late is off by a whole step and
// fails.
constexpr float kExact = static_cast<float>(kRampStep / 10.0);

float rampValue(std::int64_t frame)
{
    return static_cast<float>(double(frame + 1) * kRampStep);
}

// Field order matters, since the tests fill blocks by position: position, count, id, state, rate.
// Fields left out keep these defaults, which make a playing block; {512, 0} changes only the
// position and the count.
struct Block
{
    std::int64_t position = 0;
    std::int64_t count = 512;
    std::int64_t id = 7;
    std::int32_t state = 2;
    std::int64_t rate = kRate;
};

qovvst::process_block makeBlock(const Block &b)
{
    qovvst::process_block block;
    block.set_sample_position(b.position);
    block.set_sample_count(b.count);
    block.set_sample_rate(b.rate);
    block.set_id(b.id);
    block.set_play_state(b.state);
    return block;
}

// A copy of what one message held, taken because the message is only lent to the callback. Only
// the first buffer's samples are kept; the number of buffers is recorded so that a test can insist
// on one.
struct Chunk
{
    std::string topic;
    std::int64_t position = 0;
    std::int64_t count = 0;
    std::int64_t id = 0;
    int buffers = 0;
    std::uint64_t bufferId = 0;
    std::vector<float> left;
    std::vector<float> right;
};

std::vector<std::int64_t> positionsOf(const std::vector<Chunk> &chunks)
{
    std::vector<std::int64_t> positions;
    for (const Chunk &chunk : chunks)
        positions.push_back(chunk.position);
    return positions;
}

// A sender whose chunks land in a list instead of a socket.
class RecordingSender
{
public:
    // The callback captures this and writes to m_chunks, which is constructed after m_sender, so
    // it counts on no message being sent from the AudioSender constructor.
    RecordingSender()
        : m_sender([this](const qovvst::QOVvstMsg &message) { record(message); })
    { }

    AudioSender &operator*() { return m_sender; }
    AudioSender *operator->() { return &m_sender; }

    // The chunks one block caused.
    std::vector<Chunk> feed(const Block &block)
    {
        // The list is emptied for each block and returned right after the call, which relies on
        // the sender rendering and sending within onMsgReceive().
        m_chunks.clear();
        m_sender.onMsgReceive(makeBlock(block));
        return m_chunks;
    }

private:
    void record(const qovvst::QOVvstMsg &message)
    {
        const qovvst::return_audio &audio = message.return_audio();
        Chunk chunk;
        chunk.topic = message.topic();
        chunk.position = audio.sample_position();
        chunk.count = audio.sample_count();
        chunk.id = audio.id();
        chunk.buffers = audio.buffers_size();
        if (audio.buffers_size() > 0) {
            const qovvst::audio_buffer &buffer = audio.buffers(0);
            chunk.bufferId = buffer.id();
            chunk.left.assign(buffer.left().begin(), buffer.left().end());
            chunk.right.assign(buffer.right().begin(), buffer.right().end());
        }
        m_chunks.push_back(std::move(chunk));
    }

    AudioSender m_sender;
    std::vector<Chunk> m_chunks;
};

// The real engine playing a mono ramp from the timeline's start: timeline sample t sounds
// as rampValue(t) on both channels, so a chunk's samples tell where it was rendered from.
class AudioSenderRampTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        std::vector<float> ramp(kRampFrames);
        for (std::int64_t i = 0; i < kRampFrames; ++i)
            ramp[std::size_t(i)] = rampValue(i);
        const QString path = m_dir.filePath("ramp.wav");
        ASSERT_TRUE(writeWav(path, {ramp}, kRate, WavFormat::Float32));
        ASSERT_TRUE(m_render.hasContext());
        // Placed at time 0, so that a timeline sample and a file frame have the same number.
        ASSERT_NE(EngineRender::placeFile(path, 0.0, double(kRampFrames) / kRate), 0);
    }

    static ::testing::AssertionResult isRamp(const Chunk &chunk)
    {
        // The sizes are checked first because the loop below indexes both channels up to the
        // count.
        if (std::int64_t(chunk.left.size()) != chunk.count
            || std::int64_t(chunk.right.size()) != chunk.count)
            return ::testing::AssertionFailure()
                << "chunk at " << chunk.position << " holds " << chunk.left.size() << "/"
                << chunk.right.size() << " samples for a count of " << chunk.count;
        for (std::int64_t j = 0; j < chunk.count; ++j) {
            // The expected value follows from the position the chunk claims: the first sample of a
            // chunk at 1024 must be 1025/131072. A chunk with a right label but audio from
            // elsewhere fails.
            const float expected = rampValue(chunk.position + j);
            const auto i = std::size_t(j);
            if (std::fabs(chunk.left[i] - expected) > kExact
                || std::fabs(chunk.right[i] - expected) > kExact)
                return ::testing::AssertionFailure()
                    << "chunk at " << chunk.position << ", sample " << j << ": (" << chunk.left[i]
                    << ", " << chunk.right[i] << "), the ramp holds " << expected;
        }
        return ::testing::AssertionSuccess();
    }

    QTemporaryDir m_dir;
    EngineRender m_render;
};

// One block and what must follow from it. chunkId is looked at only when chunks are expected, and
// hostPosition is the value after the block.
struct EdgeStep
{
    const char *what;
    Block block;
    std::vector<std::int64_t> chunkPositions;
    std::int64_t chunkId;
    std::int64_t hostPosition;
};

// One stream's life, block after block, as the plug-in relies on it.
TEST_F(AudioSenderRampTest, FollowsTheHostBlocksAndStaysAheadInWholeChunks)
{
    // The first block ends at 512, so audio is needed up to 4608; five chunks reach 5120. The
    // second ends at 1024 and needs exactly 5120, so nothing is sent. The third ends at 1536 and
    // needs 5632, which takes one more chunk at 5120. A jump, a new id or a start after a stop
    // drops that lead and begins again at the block's own position. A stopped block leaves the
    // host position at its start, 21024, instead of adding its 512 frames.
    const std::vector<EdgeStep> steps = {
        {"first playing block", {0, 512, 7, 2}, {0, 1024, 2048, 3072, 4096}, 7, 512},
        {"next block: 4096 still ahead", {512, 512, 7, 2}, {}, 7, 1024},
        {"the block after tops up", {1024, 512, 7, 2}, {5120}, 7, 1536},
        {"a jump restarts at the block", {20000, 512, 9, 2}, {20000, 21024, 22048, 23072, 24096}, 9,
            20512},
        {"a new id at the host position restarts too", {20512, 512, 11, 1},
            {20512, 21536, 22560, 23584, 24608}, 11, 21024},
        {"stopped: nothing more", {21024, 512, 11, 0}, {}, 0, 21024},
        {"playing again starts anew", {21024, 256, 11, 2}, {21024, 22048, 23072, 24096, 25120}, 11,
            21280},
    };
    // One sender for all the steps, since each step starts from the positions the one before left
    // behind.
    RecordingSender sender;
    for (const EdgeStep &step : steps) {
        SCOPED_TRACE(step.what);
        const std::vector<Chunk> chunks = sender.feed(step.block);
        EXPECT_EQ(positionsOf(chunks), step.chunkPositions);
        for (const Chunk &chunk : chunks) {
            EXPECT_EQ(chunk.topic, "return_audio");
            EXPECT_EQ(chunk.count, AudioSender::kChunkSize);
            EXPECT_EQ(chunk.id, step.chunkId);
            EXPECT_EQ(chunk.buffers, 1);
            EXPECT_EQ(chunk.bufferId, 0u);
            // After a restart this also shows that the engine really rendered from the new
            // position and did not play on from the old one.
            EXPECT_TRUE(isRamp(chunk));
        }
        EXPECT_EQ(sender->hostPosition(), step.hostPosition);
    }
}

// Values no host sends: the block is dropped whole, and the stream goes on as before.
TEST_F(AudioSenderRampTest, DropsBlocksWithImpossibleValues)
{
    struct Case
    {
        const char *what;
        Block block;
    };
    // Apart from the two position cases, each block starts at 512, where the host stands, so the
    // named value is the only reason to drop it. The accepted ranges are 1 to 65536 frames, 8000
    // to 384000 Hz and states 0 to 2. The last case would stop the stream if its state were looked
    // at before its count.
    const std::vector<Case> cases = {
        {"count 0", {512, 0}},
        {"count -1", {512, -1}},
        {"count 65537", {512, 65537}},
        {"rate 0", {512, 512, 7, 2, 0}},
        {"rate 7999", {512, 512, 7, 2, 7999}},
        {"rate 384001", {512, 512, 7, 2, 384001}},
        {"position -1", {-1}},
        {"position past any timeline", {AudioSender::kMaxPosition + 1}},
        {"state -1", {512, 512, 7, -1}},
        {"state 3", {512, 512, 7, 3}},
        {"stopping with count 0", {512, 0, 7, 0}},
    };
    RecordingSender sender;
    // Leaves the host at 512 and the render position at 5120, the values that each dropped block
    // must leave alone.
    ASSERT_EQ(sender.feed({0, 512, 7, 2}).size(), 5u);
    // The spies are created after the valid block, so the expected counts of 0 concern only the
    // dropped ones.
    QSignalSpy states(&*sender, &AudioSender::playStateUpdateRequested);
    QSignalSpy progress(&*sender, &AudioSender::progressUpdateRequested);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_TRUE(sender.feed(c.block).empty());
        EXPECT_TRUE(log.contains(QStringLiteral("Dropped a host block")));
        EXPECT_TRUE(sender->isSending());
        EXPECT_EQ(sender->hostPosition(), 512);
        EXPECT_EQ(sender->renderPosition(), 5120);
        EXPECT_EQ(sender->sampleRate(), kRate);
        EXPECT_EQ(sender->playState(), 2);
    }
    EXPECT_EQ(states.count(), 0);
    EXPECT_EQ(progress.count(), 0);

    // The stream was not disturbed: the next real block continues it.
    EXPECT_EQ(positionsOf(sender.feed({512, 512, 7, 2})), std::vector<std::int64_t> {});
    EXPECT_EQ(positionsOf(sender.feed({1024, 512, 7, 2})), std::vector<std::int64_t> {5120});
}

// The limits themselves are values a host may send.
TEST_F(AudioSenderRampTest, TakesBlocksAtTheLimits)
{
    struct Case
    {
        const char *what;
        Block block;
        std::size_t chunks;
    };
    const std::vector<Case> cases = {
        {"count 1", {0, 1}, 5},
        {"count 65536", {0, 65536}, (65536 + 4096) / 1024},
        {"rate 8000", {0, 512, 7, 2, 8000}, 5},
        {"rate 384000", {0, 512, 7, 2, 384000}, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new sender for each case, so that every block starts a stream and the number of chunks
        // does not depend on the case before.
        RecordingSender sender;
        EXPECT_EQ(sender.feed(c.block).size(), c.chunks);
        EXPECT_EQ(sender->sampleRate(), c.block.rate);
    }
}

TEST_F(AudioSenderRampTest, ReportsEveryBlocksStateAndPosition)
{
    RecordingSender sender;
    QSignalSpy states(&*sender, &AudioSender::playStateUpdateRequested);
    QSignalSpy progress(&*sender, &AudioSender::progressUpdateRequested);

    EXPECT_EQ(sender.feed({96000, 512, 3, 2}).size(), 5u);
    EXPECT_TRUE(sender.feed({96512, 512, 3, 0}).empty()) << "stopped renders nothing";
    // A repeated stop at the same position is reported again: four blocks must give four signals
    // of each kind, even when nothing has changed.
    EXPECT_TRUE(sender.feed({96512, 512, 3, 0}).empty());
    EXPECT_TRUE(sender.feed({66150, 512, 3, 0, 44100}).empty());

    ASSERT_EQ(states.count(), 4);
    EXPECT_EQ(states.at(0).at(0).toInt(), 2);
    EXPECT_EQ(states.at(1).at(0).toInt(), 0);
    ASSERT_EQ(progress.count(), 4);
    // Progress is the block's start in seconds, not its end: 96000 / 48000 = 2.0.
    EXPECT_DOUBLE_EQ(progress.at(0).at(0).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(progress.at(1).at(0).toDouble(), 96512.0 / 48000.0);
    // Converted with the rate of the block itself: 66150 / 44100 = 1.5. The rate of the earlier
    // blocks would give about 1.38.
    EXPECT_DOUBLE_EQ(progress.at(3).at(0).toDouble(), 1.5);
    EXPECT_EQ(sender->sampleRate(), 44100);
}

// The link went: the next playing block starts a stream of its own, even where the old
// one would have continued.
TEST_F(AudioSenderRampTest, ExitEndsTheStream)
{
    RecordingSender sender;
    ASSERT_EQ(sender.feed({0, 512, 7, 2}).size(), 5u);
    sender->exit();
    EXPECT_FALSE(sender->isSending());
    EXPECT_EQ(sender->playState(), 0);
    // Without the exit, this block would continue the stream and send nothing, as 5120 is already
    // rendered. Now it starts at 512 and needs audio up to 5120, which takes five chunks.
    const std::vector<Chunk> chunks = sender.feed({512, 512, 7, 2});
    EXPECT_EQ(positionsOf(chunks), (std::vector<std::int64_t> {512, 1536, 2560, 3584, 4608}));
    for (const Chunk &chunk : chunks)
        EXPECT_TRUE(isRamp(chunk));
}

// Without an audio context the chunks still go, silent, also after audible ones.
TEST(AudioSenderTest, SendsSilenceWithoutAnAudioContext)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("sine.wav");
    ASSERT_TRUE(writeSineWav(path, SineSpec {440.0, 0.5, 1.0, kRate, 1, WavFormat::Float32}));

    // Lives outside the scope below, so its stream and whatever it rendered there are still around
    // when the context is gone.
    RecordingSender sender;
    {
        EngineRender render;
        ASSERT_TRUE(render.hasContext());
        ASSERT_NE(EngineRender::placeFile(path, 0.0, 1.0), 0);
        const std::vector<Chunk> audible = sender.feed({0, 512, 7, 2});
        ASSERT_FALSE(audible.empty());
        // Frame 4196 of the timeline, about 38.46 periods into the 440 Hz sine and so away from a
        // zero crossing. It shows that the sender had real audio before the context went.
        EXPECT_GT(std::fabs(audible.back().left[100]), 0.0f);
    }
    // The engine's context must have ended with the scope above; otherwise the silence below would
    // prove nothing.
    ASSERT_FALSE(qov::ContextBridge::existsAudioContext());
    LogCapture log;
    // 1024 frames and not the usual 512: the block ends at 1536 and needs audio up to 5632, so one
    // chunk is due at 5120. With 512 frames none would be sent and there would be nothing to
    // check.
    const std::vector<Chunk> silent = sender.feed({512, 1024, 7, 2});
    ASSERT_EQ(positionsOf(silent), std::vector<std::int64_t> {5120});
    // Exact zeros over the whole chunk, so no samples of the audible chunks may be left in it.
    EXPECT_EQ(silent[0].left, std::vector<float>(1024, 0.0f));
    EXPECT_EQ(silent[0].right, std::vector<float>(1024, 0.0f));
    EXPECT_TRUE(log.contains(QStringLiteral("Audio context missing! It will be no-op.")));
}

} // namespace
