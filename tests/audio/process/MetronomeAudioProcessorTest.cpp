/*
 * Renders the metronome block by block and checks the samples, the beat indices handed to its
 * handler and its position counter. Beats are given in seconds with an index, and a click starts
 * at the first sample at or after its beat; index 0 sounds at 880 Hz and index 1 at 440 Hz. A
 * shared metronome runs once it is on, while a project metronome must also be playing. The tests
 * read the clicks straight after rendering, so they rely on the handler having run by then.
 */
#include "process/MetronomeAudioProcessor.h"

#include "ProjectManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Beats = std::vector<qov::MetronomeBeat>;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
// Neither silence nor a value the tests expect from a click, so a block left alone can be told
// from one overwritten with zeros.
constexpr float kUntouched = 0.25f;

class MetronomeAudioProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A current context left behind by another test would give the project metronome something
        // other than its own counter to follow.
        ASSERT_EQ(qov::ProjectManager::shared()->getCurrentAudioContext(), nullptr);
        m_metronome.prepareToPlay(kRate, kBlock);
        m_metronome.registerMetronomeBeatsHandler([this](int index) { m_clicks.push_back(index); });
    }

    // Renders blocks into buffers that start at kUntouched; returns channel 0 of all of them.
    std::vector<float> render(int blocks, int length = kBlock)
    {
        std::vector<float> out;
        for (int b = 0; b < blocks; ++b) {
            juce::AudioBuffer<float> buffer(2, length);
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill(buffer.getWritePointer(c), kUntouched, length);
            m_metronome.processBlock(buffer, m_midi);
            for (int i = 0; i < length; ++i) {
                // Compared exactly for every sample, which is why returning channel 0 is enough.
                EXPECT_EQ(buffer.getSample(1, i), buffer.getSample(0, i)) << "right follows left";
                out.push_back(buffer.getSample(0, i));
            }
        }
        return out;
    }

    // Covers from up to but not including to, cut off at the end of the output. An empty range
    // gives 0, so a check for silence needs a range that was really rendered.
    static float loudest(const std::vector<float> &out, std::size_t from, std::size_t to)
    {
        float peak = 0.0f;
        for (std::size_t i = from; i < to && i < out.size(); ++i)
            peak = std::max(peak, std::abs(out[i]));
        return peak;
    }

    void startShared(const Beats &beats)
    {
        m_metronome.setIsShared(true);
        m_metronome.setMetronomeBeats(beats);
        m_metronome.setIsOn(true);
    }

    qov::MetronomeAudioProcessor m_metronome;
    juce::MidiBuffer m_midi;
    std::vector<int> m_clicks;
};

TEST_F(MetronomeAudioProcessorTest, WhatSoundsWhenItCannotClick)
{
    struct Case
    {
        const char *name;
        bool shared;
        bool on;
        bool playing;
        Beats beats;
        float expected;
    };
    // Only the shared metronome that is off but has beats writes silence; the other cases leave
    // the buffer as it came.
    const std::vector<Case> cases = {
        {"empty list, project", false, true, true, {}, kUntouched},
        {"empty list, shared", true, true, false, {}, kUntouched},
        {"project metronome off", false, false, true, {{0.0, 0}}, kUntouched},
        {"project metronome not playing", false, true, false, {{0.0, 0}}, kUntouched},
        {"shared metronome off", true, false, false, {{0.0, 0}}, 0.0f},
    };
    for (const Case &c : cases) {
        // A new metronome for each case, so no counter or click carries over from the one before.
        qov::MetronomeAudioProcessor metronome;
        metronome.prepareToPlay(kRate, kBlock);
        metronome.setIsShared(c.shared);
        metronome.setIsOn(c.on);
        metronome.setIsPlaying(c.playing);
        metronome.setMetronomeBeats(c.beats);
        int clicks = 0;
        metronome.registerMetronomeBeatsHandler([&](int) { ++clicks; });
        juce::AudioBuffer<float> buffer(2, kBlock);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill(buffer.getWritePointer(ch), kUntouched, kBlock);
        metronome.processBlock(buffer, m_midi);
        // A click from beat 0.0 would be at about -0.83 by sample 100, far from both expected
        // values.
        EXPECT_EQ(buffer.getSample(0, 100), c.expected) << c.name;
        EXPECT_EQ(buffer.getSample(1, 100), c.expected) << c.name;
        EXPECT_EQ(clicks, 0) << c.name;
        EXPECT_EQ(metronome.getPosition(), 0) << c.name; // the counter stands still
    }
}

TEST_F(MetronomeAudioProcessorTest, ABeatAtTheStartClicksAtOnceAtTheBarPitch)
{
    m_metronome.setIsPlaying(true); // the project metronome, without a context: own counter
    m_metronome.setMetronomeBeats({{0.0, 0}, {0.5, 1}});
    m_metronome.setIsOn(true);
    const std::vector<float> out = render(1);
    EXPECT_EQ(m_clicks, std::vector<int> {0});
    // The phase grows by about 0.115 radians a sample while the level falls in a straight line to
    // zero at 2205. At k = 10 that is sin(1.152) * 0.9955, about 0.909.
    const double increment = 880.0 * 6.2831855 / kRate;
    for (int k : {1, 10, 27, 200})
        EXPECT_NEAR(out[k], std::sin(increment * k) * (1.0 - k / 2205.0), 2e-3) << k;
}

TEST_F(MetronomeAudioProcessorTest, ClicksLandOnTheirSample)
{
    // 10000.5 samples: the first sample at or after the beat is 10001.
    startShared({{10000.5 / kRate, 0}, {24000.0 / kRate, 1}});
    // 50 blocks are 25600 samples, enough to take in the second beat at 24000.
    const std::vector<float> out = render(50);
    EXPECT_EQ(m_clicks, (std::vector<int> {0, 1}));

    // Zero, not kUntouched: a shared metronome that is on replaces what the buffer held, also
    // between clicks.
    EXPECT_EQ(loudest(out, 0, 10001), 0.0f);
    EXPECT_EQ(out[10001], 0.0f); // a fresh oscillator starts at phase 0 ...
    EXPECT_GT(out[10002], 0.1f); // ... and rises at 880 Hz from there
    EXPECT_EQ(loudest(out, 10001 + 2205, 24000), 0.0f); // the click has faded
    // A range, because the click's own first sample is at phase 0 and thus silent.
    EXPECT_GT(loudest(out, 24000, 24010), 0.0f);
    EXPECT_EQ(m_metronome.getPosition(), 50 * kBlock);
}

TEST_F(MetronomeAudioProcessorTest, AClickIsASineBurstThatFadesOutIn2205Samples)
{
    startShared({{0.0, 1}});
    const std::vector<float> out = render(6);
    EXPECT_EQ(m_clicks, std::vector<int> {1});
    EXPECT_GT(loudest(out, 0, 100), 0.9f); // 440 Hz reaches its crest within 28 samples
    // At sample 2000 the level is down to 1 - 2000 / 2205, about 0.093.
    EXPECT_LT(loudest(out, 2000, 2205), 0.1f);
    EXPECT_EQ(loudest(out, 2205, out.size()), 0.0f);
}

TEST_F(MetronomeAudioProcessorTest, NoClickBeforeTheFirstBeatAndOneForTheLast)
{
    startShared({{1.0, 0}, {1.5, 1}});
    render(90); // 0.96 s
    EXPECT_TRUE(m_clicks.empty());
    // Ends at sample 148480. The last beat is at 72000 and its click is over by 74205, so the ten
    // blocks rendered next must be silent.
    render(200); // past both beats and on
    EXPECT_EQ(m_clicks, (std::vector<int> {0, 1}));
    const std::vector<float> after = render(10);
    EXPECT_EQ(m_clicks.size(), 2u);
    EXPECT_EQ(loudest(after, 0, after.size()), 0.0f);
}

TEST_F(MetronomeAudioProcessorTest, AJumpClicksOnceForTheLastBeatPassed)
{
    startShared({{0.1, 0}, {0.2, 1}, {0.3, 2}, {0.4, 3}});
    // Sample 16800. The beat at 0.3 s, sample 14400, is the last one passed, and the two before it
    // are dropped.
    m_metronome.setPosition(static_cast<std::int64_t>(0.35 * kRate)); // jumps over three beats
    std::vector<float> out = render(1);
    EXPECT_EQ(m_clicks, std::vector<int> {2});
    EXPECT_GT(loudest(out, 0, 50), 0.0f); // from the block's first sample

    m_clicks.clear();
    // Sample 7200 lies after the beat at 0.1 s and before the one at 0.2 s, so going back clicks
    // for index 0.
    m_metronome.setPosition(static_cast<std::int64_t>(0.15 * kRate)); // and back
    render(1);
    EXPECT_EQ(m_clicks, std::vector<int> {0});
}

TEST_F(MetronomeAudioProcessorTest, ANewListClicksForItsLastBeatPassedInTheNextBlock)
{
    startShared({{0.0, 0}, {0.5, 1}});
    render(30); // 0.32 s
    m_clicks.clear();
    // At 0.32 s the beats at 0.1 and 0.2 have passed and the one at 0.9 has not, so the click is
    // for index 2.
    m_metronome.setMetronomeBeats({{0.1, 3}, {0.2, 2}, {0.9, 1}});
    const std::vector<float> out = render(1);
    EXPECT_EQ(m_clicks, std::vector<int> {2});
    EXPECT_GT(loudest(out, 0, 100), 0.5f);
}

TEST_F(MetronomeAudioProcessorTest, TwoBeatsInsideOneBlockClickEach)
{
    startShared({{100.0 / kRate, 0}, {300.0 / kRate, 0}});
    const std::vector<float> out = render(1, 1024);
    EXPECT_EQ(m_clicks, (std::vector<int> {0, 0}));
    EXPECT_EQ(loudest(out, 0, 100), 0.0f);
    // The second click starts again at full level where the first had faded a little (each
    // window holds a whole period of 880 Hz).
    EXPECT_GT(loudest(out, 300, 360), 0.95f);
    // From 240 on the first click is at least 140 samples old, so its level is at most 1 - 140 /
    // 2205, about 0.937.
    EXPECT_LT(loudest(out, 240, 300), 0.95f);
}

TEST_F(MetronomeAudioProcessorTest, TheSharedCounterMovesOnlyWhileItRendersOrIsSet)
{
    startShared({{10.0, 0}});
    render(2);
    EXPECT_EQ(m_metronome.getPosition(), 2 * kBlock);
    m_metronome.setIsOn(false);
    render(2);
    EXPECT_EQ(m_metronome.getPosition(), 2 * kBlock);
    // Setting the position works while the metronome is off and shows without a block being
    // rendered.
    m_metronome.setPosition(96000);
    EXPECT_EQ(m_metronome.getPosition(), 96000);
}

} // namespace
