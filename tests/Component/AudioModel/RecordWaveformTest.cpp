// The live waveform of a recording, over the fake engine's recorded samples.
#include <gtest/gtest.h>

#include <vector>

#include "Component/AudioModel/RIRAudioEngineFixture.h"
#include "Component/AudioModel/RecordWaveform.h"

namespace {

using RecordWaveformTest = RIRAudioEngineFixture;

void setRecorded(const std::vector<float> &samples)
{
    FakeEngine::configure([&](FakeEngine::Script &s) { s.recordData = samples; });
}

TEST_F(RecordWaveformTest, BeforeAnySampleItHasOneChannelWithoutBlocks)
{
    FakeEngine::configure([](FakeEngine::Script &s) { s.currentDeviceSampleRate = 44100.0; });
    const RecordWaveform wave(64, m_engine.get());
    EXPECT_EQ(wave.channelCount(), 1);
    EXPECT_EQ(wave.sampleRate(), 44100);
    EXPECT_EQ(wave.samplesPerChannel(), 0);
    ASSERT_EQ(wave.minPeaks().size(), 1);
    EXPECT_TRUE(wave.minPeaks()[0].isEmpty());
    // Draws nothing: every interval lies past the (empty) cache.
    const QList<WaveformPeak> peaks = wave.getPeak(QList<int> {0, 64, 128});
    ASSERT_EQ(peaks.size(), 1);
    EXPECT_EQ(peaks[0].maximums, (QList<float> {0.0f, 0.0f}));
}

TEST_F(RecordWaveformTest, GrowsWithTheRecordingAndRecomputesOnlyThePartialBlock)
{
    RecordWaveform wave(64, m_engine.get());
    std::vector<float> samples(100, 0.0f);
    samples[10] = 0.5f;
    samples[70] = -0.25f;
    setRecorded(samples);
    wave.updatePeak();
    EXPECT_EQ(wave.maxPeaks()[0], (QList<float> {0.5f, 0.0f}));
    EXPECT_EQ(wave.minPeaks()[0], (QList<float> {0.0f, -0.25f}));

    // The recorder appends; a finished block is not read again (its changed sample stays
    // unseen), the one that was still filling takes its new samples.
    samples[10] = 0.0f;
    samples.resize(200, 0.0f);
    samples[120] = 0.75f;
    samples[195] = -0.5f;
    setRecorded(samples);
    wave.updatePeak();
    EXPECT_EQ(wave.maxPeaks()[0], (QList<float> {0.5f, 0.75f, 0.0f, 0.0f}));
    EXPECT_EQ(wave.minPeaks()[0], (QList<float> {0.0f, -0.25f, 0.0f, -0.5f}));
    EXPECT_EQ(wave.cachedLength(), 256);

    const QList<WaveformPeak> peaks = wave.getPeak(QList<int> {0, 200});
    ASSERT_EQ(peaks.size(), 1);
    EXPECT_EQ(peaks[0].minimums, (QList<float> {-0.5f}));
    EXPECT_EQ(peaks[0].maximums, (QList<float> {0.75f}));
}

TEST_F(RecordWaveformTest, ReadsOnlyBelowTheCountTheRecorderReports)
{
    setRecorded({0.1f, 0.2f, 0.3f, 0.4f});
    const RecordWaveform wave(2, m_engine.get());
    std::vector<float> buffer(6, 9.0f);
    float *dst[] = {buffer.data()};
    const struct
    {
        const char *name;
        std::vector<float> recorded;
        std::vector<float> expected;
    } cases[] = {
        {"what is there", {0.1f, 0.2f, 0.3f, 0.4f}, {0.2f, 0.3f, 0.4f, 9.0f, 9.0f, 9.0f}},
        // Asked within an older count that is no longer there (a new, shorter take).
        {"a shorter count", {0.1f, 0.2f}, {0.2f, 0.0f, 0.0f, 9.0f, 9.0f, 9.0f}},
        {"no data", {}, {0.0f, 0.0f, 0.0f, 9.0f, 9.0f, 9.0f}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setRecorded(c.recorded);
        std::fill(buffer.begin(), buffer.end(), 9.0f);
        EXPECT_TRUE(wave.readSafely(dst, 1, 3));
        EXPECT_EQ(buffer, c.expected);
    }

    // With the bridge active the recorder is not ours: nothing recorded, silence.
    setRecorded({0.1f, 0.2f, 0.3f, 0.4f});
    QOVBridgeWrapper::instance()->setPluginMode(true);
    EXPECT_EQ(wave.samplesPerChannel(), 0);
    std::fill(buffer.begin(), buffer.end(), 9.0f);
    EXPECT_TRUE(wave.read(dst, 0, 6));
    EXPECT_EQ(buffer, std::vector<float>(6, 0.0f));
    QOVBridgeWrapper::instance()->setPluginMode(false);
}

} // namespace
