/*
 * Renders a track node block by block and checks exact samples for clipping, gain, mutes, summing,
 * input listening and calls from two threads. The fixture publishes a render state made of
 * patterns and segments, seeks the context's transport and calls processBlock. Ranges and
 * automation travel in the published state, while mutes and volume are read from the records it
 * points to, so they take effect without publishing again. Since the source is a ramp, a sample's
 * value tells which frame of the file it came from.
 */
#include "process/TrackAudioProcessor.h"

#include "AudioData.h"
#include "AudioPattern.h"
#include "AudioResource.h"
#include "AudioSegment.h"
#include "AudioTrack.h"
#include "device/AudioDeviceManager.h"
#include "device/InputAudioCallback.h"
#include "process/AudioContext.h"
#include "support/AllocationCounter.h"
#include "support/DeviceCallbackSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

// Seconds of an exact sample position.
double at(std::int64_t samples)
{
    return static_cast<double>(samples) / kRate;
}

// A mono resource whose sample i is i + 1 (so its first sample is not silence).
std::unique_ptr<qov::AudioResource> rampResource(int frames)
{
    auto data = std::make_unique<qov::AudioData>();
    data->channels.assign(1, std::vector<float>(static_cast<std::size_t>(frames)));
    for (int i = 0; i < frames; ++i)
        data->channels[0][static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
    data->frameCount = static_cast<std::uint64_t>(frames);
    data->channelCount = 1;
    data->sampleRate = kRate;
    auto resource = std::make_unique<qov::AudioResource>();
    resource->setAudioData(std::move(data));
    resource->setSampleRate(kRate);
    return resource;
}

// One track node with one pattern and one segment on a ramp, rendered against a real
// context's transport (no device runs, so the position stays where the test puts it).
class TrackRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_node.setContext(&m_context);
        m_node.prepareToPlay(kRate, kBlock);
        m_resource = rampResource(48000);
    }

    void TearDown() override
    {
        // The published state holds raw pointers to the fixture's track, pattern, segment and
        // resource, so it is withdrawn before those members are destroyed.
        m_node.publishRenderState(nullptr);
        m_context.stopBeat();
    }

    // Pattern plays [playStart, playEnd) from real start 0; the segment spans [start, end).
    void publish(double playStart, double playEnd, double segmentStart, double segmentEnd,
        std::function<float(double)> automation = {}, const qov::AudioResource *resource = nullptr)
    {
        auto state = std::make_unique<qov::TrackRenderState>();
        state->track = &m_track;
        qov::TrackRenderState::Pattern pattern;
        pattern.record = &m_pattern;
        pattern.playStartSec = playStart;
        pattern.playEndSec = playEnd;
        qov::TrackRenderState::Segment segment;
        segment.record = &m_segment;
        segment.resource = resource ? resource : m_resource.get();
        segment.rangeStartSec = segmentStart;
        segment.rangeEndSec = segmentEnd;
        segment.automation = std::move(automation);
        pattern.segments.push_back(std::move(segment));
        state->patterns.push_back(std::move(pattern));
        m_node.publishRenderState(std::move(state));
    }

    // One block from position pos, transport playing; the left channel.
    std::vector<float> render(std::int64_t pos, int samples = kBlock)
    {
        m_context.seekPosition(pos);
        if (!m_context.getIsBeatStarted())
            m_context.startBeat();
        juce::AudioBuffer<float> buffer(2, samples);
        buffer.clear();
        juce::MidiBuffer midi;
        m_node.processBlock(buffer, midi);
        // The source is mono, so both channels must match bit for bit; this check lets the tests
        // look at the left one only.
        EXPECT_EQ(0,
            std::memcmp(buffer.getReadPointer(0), buffer.getReadPointer(1),
                sizeof(float) * static_cast<std::size_t>(samples)));
        return std::vector<float>(buffer.getReadPointer(0), buffer.getReadPointer(0) + samples);
    }

    // Covers [from, to); an empty range counts as silent.
    static bool silent(const std::vector<float> &samples, int from, int to)
    {
        for (int i = from; i < to; ++i)
            if (samples[static_cast<std::size_t>(i)] != 0.0f)
                return false;
        return true;
    }

    // The context is declared before the node, so it is destroyed after it and the node's pointer
    // to it stays valid.
    qov::AudioContext m_context;
    qov::TrackAudioProcessor m_node;
    qov::AudioTrack m_track;
    qov::AudioPattern m_pattern;
    qov::AudioSegment m_segment;
    std::unique_ptr<qov::AudioResource> m_resource;
};

TEST_F(TrackRender, SegmentStartingInsideABlockContinuesIntoTheNextWithoutGap)
{
    publish(0.0, 10.0, at(100), 10.0);

    const std::vector<float> first = render(0);
    EXPECT_TRUE(silent(first, 0, 100));
    EXPECT_EQ(first[100], 1.0f);
    // Block sample 511 is the segment's 412th, and the next block must open with 413. A lost or
    // repeated frame at the boundary would break this sequence.
    EXPECT_EQ(first[kBlock - 1], static_cast<float>(kBlock - 100));
    const std::vector<float> second = render(kBlock);
    EXPECT_EQ(second[0], static_cast<float>(kBlock - 100 + 1));
}

TEST_F(TrackRender, PlayRangeClipsTheBlock)
{
    struct Case
    {
        const char *name;
        std::int64_t playStart, playEnd;
        int silentFrom, silentTo; // within the block at position 0
        int soundingAt;
    };
    // The play range clips and does not shift: with a start at 30, block sample 30 has the value
    // 31, not 1. The end is exclusive, so with an end at 482 sample 481 still sounds and 482 is
    // silent.
    const Case cases[] = {
        {"ends 30 before the block's end", 0, kBlock - 30, kBlock - 30, kBlock, kBlock - 31},
        {"starts 30 after the block's start", 30, 48000, 0, 30, 30},
        {"both inside the block", 100, 200, 200, kBlock, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        publish(at(c.playStart), at(c.playEnd), 0.0, 10.0);
        const std::vector<float> out = render(0);
        EXPECT_TRUE(silent(out, c.silentFrom, c.silentTo));
        EXPECT_EQ(
            out[static_cast<std::size_t>(c.soundingAt)], static_cast<float>(c.soundingAt + 1));
        // The table names one silent stretch, so a range that also starts late has its front
        // checked here.
        if (c.playStart > 0) {
            EXPECT_TRUE(silent(out, 0, static_cast<int>(c.playStart)));
        }
    }
}

TEST_F(TrackRender, AutomationAndVolumeScaleTheSamples)
{
    struct Case
    {
        const char *name;
        float automation;
        float volume;
        float factor;
    };
    // The factor is the automation, floored at zero, times the volume. The factors are exact in
    // binary, so 1001 × 0.25 = 250.25 can be compared without a tolerance.
    const Case cases[] = {
        {"negative automation silences", -0.5f, 1.0f, 0.0f},
        {"automation 2.0 doubles", 2.0f, 1.0f, 2.0f},
        {"volume 0.5 with automation 0.5 quarters", 0.5f, 0.5f, 0.25f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const float gain = c.automation;
        publish(0.0, 10.0, 0.0, 10.0, [gain](double) { return gain; });
        // Set after publishing, to show that the node reads the volume from the segment record
        // while rendering.
        m_segment.setVolume(c.volume);
        const std::vector<float> out = render(1000);
        EXPECT_EQ(out[0], 1001.0f * c.factor);
        EXPECT_EQ(out[10], 1011.0f * c.factor);
    }
}

TEST_F(TrackRender, AutomationReceivesSecondsFromTheSegmentsOwnStart)
{
    std::vector<double> times;
    times.reserve(4 * kBlock);
    publish(0.0, 10.0, at(100), 10.0, [&times](double seconds) {
        times.push_back(seconds);
        return 1.0f;
    });
    render(0);
    // Automation is asked once per sounding sample, not once per channel: 512 - 100 = 412 calls.
    // The last receives 411 / 48000 seconds, counted from the segment's start at sample 100.
    ASSERT_EQ(times.size(), static_cast<std::size_t>(kBlock - 100));
    EXPECT_EQ(times.front(), 0.0);
    EXPECT_DOUBLE_EQ(times.back(), at(kBlock - 101));
}

TEST_F(TrackRender, MutesSilenceTheirPart)
{
    publish(0.0, 10.0, 0.0, 10.0);
    const std::vector<std::function<void(bool)>> switches {
        [this](bool on) { m_segment.setMute(on); },
        [this](bool on) { m_pattern.setMute(on); },
        [this](bool on) { m_track.setMute(on); },
    };
    for (std::size_t i = 0; i < switches.size(); ++i) {
        SCOPED_TRACE(i);
        switches[i](true);
        EXPECT_TRUE(silent(render(0), 0, kBlock));
        // Each switch is turned off before the next is tried, so the silence can come only from
        // the one under test.
        switches[i](false);
        EXPECT_EQ(render(0)[0], 1.0f);
    }
}

// A muted track reads none of its segments, yet writes silence over whatever the block held;
// unmuted, it goes on at the transport's position, not where it was muted.
TEST_F(TrackRender, AMutedTrackSkipsItsSegmentsAndResumesAtThePosition)
{
    int reads = 0;
    // The automation function doubles as a probe: it runs when a segment's samples are rendered,
    // so a count of zero shows that the segment was not read.
    publish(0.0, 10.0, 0.0, 10.0, [&reads](double) {
        ++reads;
        return 1.0f;
    });
    m_track.setMute(true);
    m_context.seekPosition(0);
    m_context.startBeat();
    juce::AudioBuffer<float> buffer(2, 3 * kBlock + 5); // longer than the mixes: in pieces
    juce::MidiBuffer midi;
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(c), 7.0f, buffer.getNumSamples());
    m_node.processBlock(buffer, midi);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(buffer.getMagnitude(0, buffer.getNumSamples()), 0.0f);

    m_track.setMute(false);
    const std::vector<float> out = render(3 * kBlock + 5);
    // The position is 3 × 512 + 5 = 1541, and the ramp is one ahead of its index, hence 1542.
    // Resuming where the mute began would give 1.
    EXPECT_EQ(out[0], static_cast<float>(3 * kBlock + 6));
    EXPECT_EQ(out[kBlock - 1], static_cast<float>(4 * kBlock + 5));
}

// The node writes every sample of its block (the graph hands it whatever the buffer held),
// and patterns sum as wholes: two segments of one, a second one clipped by its play range.
TEST_F(TrackRender, PatternsAndSegmentsSumOverWhateverTheBlockHeld)
{
    qov::AudioPattern second;
    // Each segment plays the ramp from its own start, so the value at block sample j is j minus
    // that start, plus 1.
    const auto segment = [this](double rangeStart) {
        qov::TrackRenderState::Segment s;
        s.resource = m_resource.get();
        s.rangeStartSec = rangeStart;
        s.rangeEndSec = 10.0;
        return s;
    };
    auto state = std::make_unique<qov::TrackRenderState>();
    state->track = &m_track;
    qov::TrackRenderState::Pattern first;
    first.record = &m_pattern;
    first.playEndSec = at(300);
    first.segments.push_back(segment(0.0));
    first.segments.push_back(segment(at(100)));
    state->patterns.push_back(first);
    qov::TrackRenderState::Pattern later;
    later.record = &second;
    later.playStartSec = at(200);
    later.playEndSec = 10.0;
    later.segments.push_back(segment(0.0));
    state->patterns.push_back(later);
    m_node.publishRenderState(std::move(state));

    struct Case
    {
        const char *name;
        bool firstMuted, trackMuted;
        std::function<float(int)> expected;
    };
    const Case cases[] = {
        {"both sound", false, false,
            [](int j) {
                if (j >= 300)
                    return static_cast<float>(j + 1); // the later pattern alone
                float v = static_cast<float>(j + 1);
                if (j >= 100)
                    v += static_cast<float>(j - 99);
                if (j >= 200)
                    v += static_cast<float>(j + 1);
                return v;
            }},
        {"first muted", true, false,
            [](int j) { return j >= 200 ? static_cast<float>(j + 1) : 0.0f; }},
        {"track muted", false, true, [](int) { return 0.0f; }},
    };
    m_context.seekPosition(0);
    m_context.startBeat();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_pattern.setMute(c.firstMuted);
        m_track.setMute(c.trackMuted);
        juce::AudioBuffer<float> buffer(2, kBlock);
        // The value 99 lies in the buffer beforehand, so a node that added to the block, or
        // skipped its silent parts, would fail.
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(ch), 99.0f, kBlock);
        juce::MidiBuffer midi;
        m_node.processBlock(buffer, midi);
        for (int j = 0; j < kBlock; ++j) {
            ASSERT_EQ(buffer.getSample(0, j), c.expected(j)) << "sample " << j;
            ASSERT_EQ(buffer.getSample(1, j), c.expected(j)) << "sample " << j;
        }
    }
    m_pattern.setMute(false);
    m_track.setMute(false);
}

TEST_F(TrackRender, TheFilesLastSampleSoundsAndNothingAfterIt)
{
    // The segment's range runs to 10 seconds but the file holds only 200 frames, so the file's end
    // decides where the sound stops.
    const std::unique_ptr<qov::AudioResource> shortFile = rampResource(200);
    publish(0.0, 10.0, 0.0, 10.0, {}, shortFile.get());
    const std::vector<float> out = render(0);
    EXPECT_EQ(out[199], 200.0f);
    EXPECT_TRUE(silent(out, 200, kBlock));
}

TEST_F(TrackRender, SilentWhenStoppedUnpreparedOrWithoutState)
{
    publish(0.0, 10.0, 0.0, 10.0);
    juce::AudioBuffer<float> buffer(2, kBlock);
    juce::MidiBuffer midi;

    m_context.seekPosition(0);
    m_context.stopBeat();
    buffer.clear();
    m_node.processBlock(buffer, midi);
    EXPECT_EQ(buffer.getMagnitude(0, kBlock), 0.0f);

    // The transport runs again from here on, so the silence of the next two checks comes from the
    // missing preparation and then from the missing state.
    m_context.startBeat();
    qov::TrackAudioProcessor unprepared;
    unprepared.setContext(&m_context);
    buffer.clear();
    unprepared.processBlock(buffer, midi);
    EXPECT_EQ(buffer.getMagnitude(0, kBlock), 0.0f);

    m_node.publishRenderState(nullptr); // a track the context no longer holds
    buffer.clear();
    m_node.processBlock(buffer, midi);
    EXPECT_EQ(buffer.getMagnitude(0, kBlock), 0.0f);
}

TEST_F(TrackRender, LongerBlocksRenderInPiecesWithoutAllocating)
{
    publish(0.0, 10.0, 0.0, 10.0, [](double) { return 1.0f; });
    m_context.seekPosition(0);
    m_context.startBeat();
    juce::AudioBuffer<float> buffer(2, 4 * kBlock + 17);
    juce::MidiBuffer midi;
    // Starts at -1, so the expected 0 can only come from the thread having stored its count.
    long long allocations = -1;
    std::thread render([&] {
        // Buffer and MIDI storage are made before the count begins, so it covers only the
        // rendering and the view below.
        const qovtest::ScopedAllocationCount count;
        m_node.processBlock(buffer, midi);
        // Refers to the first 512 frames of the same memory without copying samples, which tests a
        // short block after one longer than the prepared size.
        juce::AudioBuffer<float> shorter(buffer.getArrayOfWritePointers(), 2, 0, kBlock);
        m_node.processBlock(shorter, midi);
        allocations = count.allocations();
    });
    render.join();
    EXPECT_EQ(allocations, 0);
    // The second call overwrote the first block with the same samples.
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        ASSERT_EQ(buffer.getSample(0, i), static_cast<float>(i + 1)) << i;
}

TEST_F(TrackRender, ListeningMixesTheInputInUntilSwitchedOff)
{
    // The ramp is published but the transport is stopped, so anything heard comes from the input.
    publish(0.0, 10.0, 0.0, 10.0);
    qov::InputAudioCallback *input
        = qov::AudioDeviceManager::sharedManager()->getInputAudioCallback();
    qovtest::SteppedDevice device(input, 2, 1, kRate, kBlock);
    ASSERT_EQ(device.openError, "");
    m_context.stopBeat();
    juce::AudioBuffer<float> buffer(2, kBlock);
    juce::MidiBuffer midi;
    // Each round supplies four blocks of input and renders two, keeping the second. The sample is
    // taken from the middle of the block, on both sides, as the input's single channel must reach
    // left and right.
    const auto feedAndRender = [&] {
        device.device->injectInput(0, std::vector<float>(4 * kBlock, 0.25f));
        device.device->step(4);
        buffer.clear();
        m_node.processBlock(buffer, midi); // the stream's first block is its latency
        buffer.clear();
        m_node.processBlock(buffer, midi);
        return std::make_pair(buffer.getSample(0, kBlock / 2), buffer.getSample(1, kBlock / 2));
    };

    m_node.setInputListeningIsOn(true);
    EXPECT_TRUE(m_node.getInputListeningIsOn());
    std::pair<float, float> heard = feedAndRender(); // transport stopped: the input alone
    EXPECT_NEAR(heard.first, 0.25f, 1e-3f);
    EXPECT_NEAR(heard.second, 0.25f, 1e-3f);

    m_pattern.setMute(true); // a muted pattern leaves the input audible
    EXPECT_NEAR(feedAndRender().first, 0.25f, 1e-3f);
    m_pattern.setMute(false);
    m_track.setMute(true); // a muted track silences it
    EXPECT_EQ(feedAndRender().first, 0.0f);
    m_track.setMute(false);

    m_node.setInputListeningIsOn(false);
    // Input is still being fed here, so silence shows that the switch, and not a lack of samples,
    // cuts it off.
    heard = feedAndRender();
    EXPECT_EQ(heard.first, 0.0f);
    EXPECT_EQ(heard.second, 0.0f);
}

TEST_F(TrackRender, ListeningSwitchedWhileTheGraphPreparesKeepsOneLiveStream)
{
    // The context switches listening on an application thread while the message thread
    // prepares the graph; both make and register the node's stream. A stream freed while
    // the input still fed it would be written by the device thread.
    publish(0.0, 10.0, 0.0, 10.0);
    qov::InputAudioCallback *input
        = qov::AudioDeviceManager::sharedManager()->getInputAudioCallback();
    qovtest::SteppedDevice device(input, 2, 1, kRate, kBlock);
    ASSERT_EQ(device.openError, "");
    m_context.stopBeat();
    std::thread prepare([&] {
        for (int i = 0; i < 200; ++i)
            m_node.prepareToPlay(kRate, kBlock);
    });
    // The last pass has i = 199 and switches listening off. The test therefore switches it on once
    // more after the join, to start the check from a known state.
    for (int i = 0; i < 200; ++i)
        m_node.setInputListeningIsOn(i % 2 == 0);
    prepare.join();
    m_node.setInputListeningIsOn(true);

    juce::AudioBuffer<float> buffer(2, kBlock);
    juce::MidiBuffer midi;
    // Input is heard only if the stream the node reads is the one the callback feeds, so a
    // leftover or lost registration would leave silence here.
    for (int round = 0; round < 2; ++round) { // the stream's first block is its latency
        device.device->injectInput(0, std::vector<float>(4 * kBlock, 0.25f));
        device.device->step(4);
        buffer.clear();
        m_node.processBlock(buffer, midi);
    }
    EXPECT_NEAR(buffer.getSample(0, kBlock / 2), 0.25f, 1e-3f);
    m_node.setInputListeningIsOn(false);
}

TEST_F(TrackRender, PreparingAgainWhileABlockRendersNeverTearsTheMixes)
{
    // The context prepares the graph on its message thread while the device may be inside
    // a block; a new block size replaces the node's mixes.
    publish(0.0, 10.0, 0.0, 10.0);
    m_context.seekPosition(0);
    m_context.startBeat();
    std::atomic<bool> done {false};
    std::thread render([&] {
        // 2048 frames need several pieces when the node is prepared for 512 and fit in one when it
        // is prepared for 2065, so the alternating sizes change the way the same block is
        // rendered.
        juce::AudioBuffer<float> buffer(2, 4 * kBlock);
        juce::MidiBuffer midi;
        while (!done.load())
            m_node.processBlock(buffer, midi);
    });
    for (int i = 0; i < 2000; ++i)
        m_node.prepareToPlay(kRate, i % 2 == 0 ? kBlock : 4 * kBlock + 17);
    done.store(true);
    render.join();
    // The last pass of the loop prepared for the larger size; this returns to the normal one, and
    // the block below shows that the node still renders correctly after all the replacements.
    m_node.prepareToPlay(kRate, kBlock);
    juce::AudioBuffer<float> buffer(2, kBlock);
    juce::MidiBuffer midi;
    m_context.seekPosition(0);
    m_node.processBlock(buffer, midi);
    EXPECT_EQ(buffer.getSample(0, 0), 1.0f);
}

} // namespace
