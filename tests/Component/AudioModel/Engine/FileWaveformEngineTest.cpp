// The waveform of a file, decoded by the real engine's AudioTool.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include "Component/AudioModel/FileWaveform.h"
#include "support/LogCapture.h"
#include "support/WavWriter.h"

namespace {

// Float samples survive a float WAV unchanged: exact peaks.
std::vector<float> channelSamples(int frames, float scale, int spikeAt, float spike)
{
    std::vector<float> samples(frames);
    // Since 37 and 101 share no factor, the values from -50 to 50 come in scattered order and
    // repeat after 101 frames. At scale 0.5 they stay within 0.5 * 50 / 64 = 0.390625, so a spike
    // of 0.99 stands out as the single largest sample.
    for (int i = 0; i < frames; ++i)
        samples[i] = scale * float((i * 37) % 101 - 50) / 64.0f;
    // The index is unchecked, so spikeAt must be below frames.
    samples[spikeAt] = spike;
    return samples;
}

class FileWaveformEngineTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QTemporaryDir m_dir;
};

TEST_F(FileWaveformEngineTest, ADecodedFileGivesItsFormatSamplesAndPeaks)
{
    const std::vector<float> left = channelSamples(1000, 0.5f, 700, 0.99f);
    const std::vector<float> right = channelSamples(1000, -0.25f, 300, -0.97f);
    const QString path = m_dir.filePath("take.wav");
    ASSERT_TRUE(writeWav(path, {left, right}, 44100, WavFormat::Float32));

    const FileWaveform wave(path, 64);
    ASSERT_TRUE(wave.isValid());
    EXPECT_EQ(wave.channelCount(), 2);
    EXPECT_EQ(wave.sampleRate(), 44100);
    EXPECT_EQ(wave.samplesPerChannel(), 1000);
    // 1000 frames round up to a multiple of the 64 passed above: 15 * 64 = 960 is too short, 16 *
    // 64 = 1024 fits.
    EXPECT_EQ(wave.cachedLength(), 1024);

    std::vector<float> readLeft(10);
    std::vector<float> readRight(10);
    float *dst[] = {readLeft.data(), readRight.data()};
    // The read runs past the end on purpose: frames 995 to 999 exist, and the five after them must
    // come out as zeros.
    ASSERT_TRUE(wave.read(dst, 995, 10));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(readLeft[i], i < 5 ? left[995 + i] : 0.0f) << i;
        EXPECT_EQ(readRight[i], i < 5 ? right[995 + i] : 0.0f) << i;
    }

    // Three bounds give two ranges per channel. The split at 500 is no multiple of 64, so the
    // peaks must be exact there too. Left has its spike in the second range and right in the
    // first, so swapped ranges or channels would show.
    const QList<WaveformPeak> peaks = wave.getPeak(QList<int> {0, 500, 1000});
    ASSERT_EQ(peaks.size(), 2);
    for (int c = 0; c < 2; ++c) {
        const std::vector<float> &s = c == 0 ? left : right;
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(peaks[c].minimums,
            (QList<float> {*std::min_element(s.begin(), s.begin() + 500),
                *std::min_element(s.begin() + 500, s.end())}))
            << c;
        EXPECT_EQ(peaks[c].maximums,
            (QList<float> {*std::max_element(s.begin(), s.begin() + 500),
                *std::max_element(s.begin() + 500, s.end())}))
            << c;
    }
}

// The first two channels have spikes of opposite sign, so a down-mix or a swap would change the
// peaks.
TEST_F(FileWaveformEngineTest, MonoAndManyChannelFilesReadOnlyTheArraysTheToolHolds)
{
    const std::vector<float> first = channelSamples(300, 0.5f, 10, 0.9f);
    const std::vector<float> second = channelSamples(300, -0.5f, 20, -0.9f);
    const std::vector<float> other = channelSamples(300, 0.1f, 30, 0.3f);
    const struct
    {
        const char *name;
        std::vector<std::vector<float>> channels;
        int expectedChannels;
    } cases[] = {
        {"mono", {first}, 1},
        // The tool keeps the first two channels of a larger layout.
        {"six channels", {first, second, other, other, other, other}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_dir.filePath(QString::fromLatin1(c.name) + ".wav");
        ASSERT_TRUE(writeWav(path, c.channels, 48000, WavFormat::Float32));
        const FileWaveform wave(path, 64);
        ASSERT_TRUE(wave.isValid());
        ASSERT_EQ(wave.channelCount(), c.expectedChannels);
        const QList<WaveformPeak> peaks = wave.getPeak(QList<int> {0, 300});
        // Fatal on a mismatch, because the loop below indexes peaks by channel.
        ASSERT_EQ(peaks.size(), c.expectedChannels);
        for (int ch = 0; ch < c.expectedChannels; ++ch) {
            const std::vector<float> &s = c.channels[ch];
            EXPECT_EQ(peaks[ch].maximums, (QList<float> {*std::max_element(s.begin(), s.end())}));
            EXPECT_EQ(peaks[ch].minimums, (QList<float> {*std::min_element(s.begin(), s.end())}));
        }
    }
}

TEST_F(FileWaveformEngineTest, AnUndecodableFileIsInvalid)
{
    const QString garbage = m_dir.filePath("broken.wav");
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    // Closing flushes QFile's buffer, so the bytes are on disk before the decoder opens the file.
    file.close();
    // Three ways to fail: a file without a WAV header, a path with no file, and an empty path.
    const QString paths[] = {garbage, m_dir.filePath("missing.wav"), QString()};
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        // A new capture for each path, made before the constructor that logs the failure.
        LogCapture log;
        const FileWaveform wave(path, 64);
        EXPECT_FALSE(wave.isValid());
        EXPECT_TRUE(log.contains(QStringLiteral("failed to load audio file:")));
        EXPECT_TRUE(wave.minPeaks().isEmpty());
        // Never drawn; asked all the same, it answers with nothing.
        EXPECT_TRUE(wave.getPeak(QList<int> {0, 64}).isEmpty());
    }
}

} // namespace
