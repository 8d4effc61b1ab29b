#include "process/LimiterAudioProcessor.h"

#include "support/DeviceCallbackSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Report
{
    long long trackId;
    float left;
    float right;
};

class LimiterAudioProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_meter.setTracID(17);
        m_meter.registerRMSHandler([this](long long id, float l, float r) {
            m_rms.push_back({id, l, r});
        });
        m_meter.registerPeakHandler([this](long long id, float l, float r) {
            m_peak.push_back({id, l, r});
        });
    }

    // One block: left at level, right at -level/2 (negative samples count by their size).
    void play(float level, int length = 512)
    {
        juce::AudioBuffer<float> buffer(2, length);
        juce::FloatVectorOperations::fill(buffer.getWritePointer(0), level, length);
        juce::FloatVectorOperations::fill(buffer.getWritePointer(1), -level / 2.0f, length);
        m_meter.processBlock(buffer, m_midi);
        EXPECT_EQ(buffer.getSample(0, length - 1), level); // the audio passes unchanged
    }

    qov::LimiterAudioProcessor m_meter;
    juce::MidiBuffer m_midi;
    std::vector<Report> m_rms;
    std::vector<Report> m_peak;
};

TEST_F(LimiterAudioProcessorTest, ReportsRmsThenPeakOfBothChannelsWithItsTrack)
{
    m_meter.prepareToPlay(48000.0, 512);
    play(-0.8f);
    ASSERT_EQ(m_rms.size(), 1u);
    ASSERT_EQ(m_peak.size(), 1u);
    EXPECT_EQ(m_rms[0].trackId, 17);
    EXPECT_FLOAT_EQ(m_rms[0].left, 0.8f);
    EXPECT_FLOAT_EQ(m_rms[0].right, 0.4f);
    EXPECT_FLOAT_EQ(m_peak[0].left, 0.8f);
    EXPECT_FLOAT_EQ(m_peak[0].right, 0.4f);
}

// A 1-second window at 48 kHz holds 93 blocks of 512; the 94th starts it over.
TEST_F(LimiterAudioProcessorTest, AWindowCoversEverythingSinceItStartedOver)
{
    m_meter.prepareToPlay(48000.0, 512);
    for (int block = 1; block <= 92; ++block)
        play(0.0f);
    play(1.0f); // block 93: one loud block among 93
    play(0.25f); // block 94: alone in a new window
    ASSERT_EQ(m_rms.size(), 94u);
    EXPECT_NEAR(m_rms[92].left, 1.0f / std::sqrt(93.0f), 1e-6f);
    EXPECT_EQ(m_peak[92].left, 1.0f);
    EXPECT_FLOAT_EQ(m_rms[93].left, 0.25f);
    EXPECT_FLOAT_EQ(m_peak[93].left, 0.25f);
}

TEST_F(LimiterAudioProcessorTest, AnEmptyOrUnpreparedWindowMeasuresEachBlockAlone)
{
    play(1.0f); // not prepared: windows of length 0
    play(0.5f);
    m_meter.prepareToPlay(48000.0, 512);
    m_meter.setRMSLengthCount(0.0);
    m_meter.setPeakLengthCount(0.0);
    play(1.0f);
    play(0.5f);
    ASSERT_EQ(m_rms.size(), 4u);
    for (std::size_t i : {1u, 3u}) {
        EXPECT_FLOAT_EQ(m_rms[i].left, 0.5f) << i;
        EXPECT_FLOAT_EQ(m_peak[i].left, 0.5f) << i;
    }
}

TEST_F(LimiterAudioProcessorTest, ResetEmptiesTheRmsWindowButKeepsThePeakAndPositions)
{
    m_meter.prepareToPlay(48000.0, 512);
    play(1.0f);
    m_meter.reset();
    play(0.0f);
    ASSERT_EQ(m_rms.size(), 2u);
    EXPECT_EQ(m_rms[1].left, 0.0f); // the loud block is gone, the silent one counts
    EXPECT_EQ(m_peak[1].left, 1.0f); // the peak window still holds the loud block
    play(1.0f);
    // Positions stayed: three blocks in the window, one of them loud since the reset.
    EXPECT_NEAR(m_rms[2].left, std::sqrt(1.0f / 3.0f), 1e-6f);
}

TEST_F(LimiterAudioProcessorTest, ShorterWindowsStartOverSooner)
{
    m_meter.prepareToPlay(48000.0, 512);
    m_meter.setPeakLengthCount(1024.0 / 48000.0); // two blocks
    play(1.0f);
    play(0.5f);
    play(0.25f); // would not fit: starts over
    ASSERT_EQ(m_peak.size(), 3u);
    EXPECT_EQ(m_peak[1].left, 1.0f);
    EXPECT_EQ(m_peak[2].left, 0.25f);
}

TEST_F(LimiterAudioProcessorTest, AbsurdWindowLengthsAreHarmless)
{
    m_meter.prepareToPlay(48000.0, 512);
    m_meter.setRMSLengthCount(-5.0);
    m_meter.setPeakLengthCount(1e300);
    m_meter.setRMSLengthCount(std::nan(""));
    play(0.5f);
    ASSERT_EQ(m_rms.size(), 1u);
    EXPECT_FLOAT_EQ(m_rms[0].left, 0.5f);
}

// The context drops the reports of an export, so the meter need not measure then; the
// first block after the export starts both windows over, as if the export had not been.
TEST_F(LimiterAudioProcessorTest, WhileItsContextExportsItNeitherMeasuresNorReports)
{
    qovtest::FakeRenderContext context;
    m_meter.setRenderContext(&context);
    m_meter.prepareToPlay(48000.0, 512);
    play(0.5f);
    context.exporting.store(true);
    play(1.0f); // the audio still passes unchanged (play checks it)
    play(1.0f);
    ASSERT_EQ(m_rms.size(), 1u);
    ASSERT_EQ(m_peak.size(), 1u);
    context.exporting.store(false);
    play(0.25f);
    play(0.0f);
    ASSERT_EQ(m_rms.size(), 3u);
    EXPECT_FLOAT_EQ(m_rms[1].left, 0.25f);
    EXPECT_FLOAT_EQ(m_peak[1].left, 0.25f);
    EXPECT_FLOAT_EQ(m_rms[2].left, 0.25f / std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(m_peak[2].right, 0.125f);
}

} // namespace
